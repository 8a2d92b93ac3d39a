#pragma once
// Stand-ins for test scenes of the treasure cards: a servant with a fixed treasure in
// progress and a fixed set of owned shards, and the installer that binds it with its
// cat in place of the tower's servant.
#include <memory>
#include <optional>
#include <vector>

#include "Core/BitField32.h"
#include "Core/DebugLogger.h"
#include "GameBase/CatType.h"
#include "GameBase/TreasureKey.h"
#include "GameFeatureTreasureCardPopup.Internal/TreasureCards.h"
#include "engine/DI/Installer.h"

namespace GameData {
class TreasureTable;
}

// The cat's three rows of the table, the configured treasure and shards, and the
// configured treasure's key on completion; the acquire does nothing.
class MockTreasureCardPopupServant final : public ITreasureCardPopupServant {
public:
    static inline const Core::DebugLogger Logger{"TreasureCardPopupServant"};
    MockTreasureCardPopupServant(std::shared_ptr<const GameData::TreasureTable> treasureTable, GameBase::CatType cat,
                                 GameBase::TreasureIndex treasureInProgress, Core::BitField32 owningShards);

    std::vector<const GameData::TreasureInfo*> GetTreasuresToPresent(GameBase::CatType cat) override;
    std::optional<GameBase::TreasureIndex> GetTreasureInProgress(GameBase::CatType) override { return _treasureInProgress; }
    Core::BitField32 GetOwningShardList(const GameBase::TreasureKey&) override { return _owningShards; }
    GameBase::TreasureKey CompleteShardPuzzle(GameBase::CatType) override { return {_cat, _treasureInProgress}; }
    void RunTreasureAcquire(const GameBase::TreasureKey&) override {}

private:
    std::shared_ptr<const GameData::TreasureTable> _treasureTable;
    GameBase::CatType _cat;
    GameBase::TreasureIndex _treasureInProgress;
    Core::BitField32 _owningShards;
};

// Binds the configured cat and the stand-in servant (over the table set here, or the
// shipped one).
class MockTreasureCardPopupInstaller final : public Engine::Installer {
public:
    GameBase::CatType _catType = GameBase::CatType::Normal;
    GameBase::TreasureIndex _treasureInProgress{};
    Core::BitField32 _owningShards{};
    std::shared_ptr<const GameData::TreasureTable> _treasureTable;

    // Every shard of the treasure in progress: 0 to (index + 2)^2 - 1.
    void CompleteOwningShardList();
    void InstallBindings(Engine::DiContainer& container) override;
};
