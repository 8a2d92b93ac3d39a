#pragma once
// The tower's side of the dormant treasure cards: the cards' servant over the record
// (nested in the installer that would bind it) and the acquire runner that shows a
// won treasure on its cat's floor. Nothing in the running game installs them; tests do.
#include <memory>
#include <optional>
#include <vector>

#include "Core/DebugLogger.h"
#include "GameFeatureTreasureCardPopup.Internal/TreasureCards.h"
#include "engine/DI/Installer.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class InjectContext;
}
namespace Framework {
class CameraOwnership;
}
namespace GameData {
class TreasureTable;
}
namespace GameModels {
class CatRepo;
class ShardRepo;
}
namespace GameServices {
class Transactor;
}
namespace WorldObjects {
class TowerActor;
}
class ShardPuzzlePieceFactory;

namespace TowerScene {

// Glides the camera to the cat's floor, then tells of the treasure and shows it there.
// The camera is taken only for the glide and given back also when the run ends early.
class TreasureAcquireRunner final : public ITreasureAcquireRunner {
public:
    static inline const Core::DebugLogger Logger{"TreasureAcquireRunner"};
    static constexpr float CameraSeconds = 0.6f;
    static constexpr double ToastGapSeconds = 1.0;
    // Developer texts of a flow that has no art yet.
    static constexpr const char* PlayingToast = "보물획득 연출";
    static constexpr const char* AcquiredToast = "보물을 획득하였다!";

    TreasureAcquireRunner(WorldObjects::TowerActor* tower, std::shared_ptr<Framework::CameraOwnership> cameraOwnership);
    explicit TreasureAcquireRunner(Engine::InjectContext& context);

    // A cat without a floor throws KeyNotFoundException before the camera is taken.
    Engine::Task<void> RunAsync(GameBase::TreasureKey key) override;

private:
    Engine::Ref<WorldObjects::TowerActor> _tower;
    std::shared_ptr<Framework::CameraOwnership> _cameraOwnership;
};

class TreasureCardPopupInstaller final : public Engine::Installer {
public:
    class TreasureCardPopupServant final : public ITreasureCardPopupServant {
    public:
        TreasureCardPopupServant(std::shared_ptr<const GameData::TreasureTable> treasureTable, std::shared_ptr<GameModels::CatRepo> cats,
                                 std::shared_ptr<GameModels::ShardRepo> shards, std::shared_ptr<GameServices::Transactor> transactor,
                                 std::shared_ptr<ITreasureAcquireRunner> acquireRunner);

        // The table's rows (cat, 0), (cat, 1) and (cat, 2); a missing row throws.
        std::vector<const GameData::TreasureInfo*> GetTreasuresToPresent(GameBase::CatType cat) override;
        std::optional<GameBase::TreasureIndex> GetTreasureInProgress(GameBase::CatType cat) override;
        Core::BitField32 GetOwningShardList(const GameBase::TreasureKey& key) override;
        // The key of the cat's treasure in progress. Its transaction records nothing in
        // this build. Throws when the cat has none or the transactor refuses.
        GameBase::TreasureKey CompleteShardPuzzle(GameBase::CatType cat) override;
        // Starts the acquire runner without awaiting it; its failures reach the handler
        // of unobserved task failures.
        void RunTreasureAcquire(const GameBase::TreasureKey& key) override;

    private:
        std::shared_ptr<const GameData::TreasureTable> _treasureTable;
        std::shared_ptr<GameModels::CatRepo> _cats;
        std::shared_ptr<GameModels::ShardRepo> _shards;
        std::shared_ptr<GameServices::Transactor> _transactor;
        std::shared_ptr<ITreasureAcquireRunner> _acquireRunner;
    };

    // Set on the installer: the pieces' factory (bound when set).
    std::shared_ptr<ShardPuzzlePieceFactory> _pieceFactory;
    bool shouldBindServant = true;

    // Binds the factory and, when shouldBindServant is set, the servant over the
    // record's cats, the shards (an empty in-memory set when none is bound), the
    // treasure table, the transactor and the acquire runner (bound when none is).
    void InstallBindings(Engine::DiContainer& container) override;
};

}  // namespace TowerScene
