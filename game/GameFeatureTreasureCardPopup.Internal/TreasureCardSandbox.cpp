/*
 * Supplies fixed answers to the treasure cards so they can be tried without a player's record. The
 * installer's fields are the configuration: they are set first, the shard set may be filled from
 * the chosen treasure, and installing copies them into a servant. Changes to the fields after that
 * do not reach the servant already bound.
 */
#include "GameFeatureTreasureCardPopup.Internal/TreasureCardSandbox.h"

#include "Core/Exceptions.h"
#include "GameData/Tables.h"
#include "GameData/TreasureTable.h"
#include "engine/Assets/Addressables.h"
#include "engine/DI/DiContainer.h"

MockTreasureCardPopupServant::MockTreasureCardPopupServant(std::shared_ptr<const GameData::TreasureTable> treasureTable,
                                                           GameBase::CatType cat, GameBase::TreasureIndex treasureInProgress,
                                                           Core::BitField32 owningShards)
    : _treasureTable(std::move(treasureTable)), _cat(cat), _treasureInProgress(treasureInProgress), _owningShards(owningShards) {}

// The rows point into the table, which the servant shares, so they must not outlive it. The cat
// asked for is used here, not the configured one.
std::vector<const GameData::TreasureInfo*> MockTreasureCardPopupServant::GetTreasuresToPresent(GameBase::CatType cat) {
    if (!_treasureTable) throw Core::InvalidOperationException("The treasure cards have no treasure table.");
    std::vector<const GameData::TreasureInfo*> rows;
    for (int i = 0; i < GameBase::TreasureIndexUtils::TreasureCount; ++i)
        rows.push_back(&(*_treasureTable)[GameBase::TreasureKey(cat, static_cast<GameBase::TreasureIndex>(i))]);
    return rows;
}

// Set the treasure in progress first, as it decides the count: index 1 gives 3 x 3 shards, bits 0
// to 8. Clearing first keeps bits of a larger puzzle from staying behind.
void MockTreasureCardPopupInstaller::CompleteOwningShardList() {
    _owningShards = Core::BitField32{};
    for (int i = 0; i < GameBase::TreasureIndexUtils::GetShardCount(_treasureInProgress); ++i) _owningShards.Set(i);
}

void MockTreasureCardPopupInstaller::InstallBindings(Engine::DiContainer& container) {
    std::shared_ptr<const GameData::TreasureTable> table = _treasureTable;
    if (!table) {
        // The address must be registered before it can be loaded. The load then blocks until the
        // table is there.
        GameData::Tables::RegisterAssets();
        table = Engine::Addressables::LoadAssetAsync<GameData::TreasureTable>(GameData::Tables::TreasureTableAddress).WaitForCompletion();
    }
    container.BindInstance(std::make_shared<GameBase::CatType>(_catType));
    // The cast makes the interface the bound type, so those who ask for the servant interface find
    // this one.
    container.BindInstance(std::static_pointer_cast<ITreasureCardPopupServant>(
        std::make_shared<MockTreasureCardPopupServant>(std::move(table), _catType, _treasureInProgress, _owningShards)));
}
