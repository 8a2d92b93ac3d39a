/*
 * Serves the treasure cards from the treasure table, the cat and shard repositories and the
 * transactor, and plays the scene's answer to a won treasure. InstallBindings registers a factory
 * for the servant, and that factory loads the table and resolves every collaborator.
 * CompleteShardPuzzle returns a key in the form that RunTreasureAcquire takes, and the latter
 * starts the runner's coroutine without waiting for it. The servant stores no progress itself, so
 * each call reads the shared repositories anew.
 */
#include "TowerScene/TowerTreasureAdapters.h"

#include <stdexcept>

#include "CameraHandlers/TransitionCameraHandler.h"
#include "Core/Exceptions.h"
#include "FrameworkScene/CameraOwnership.h"
#include "FrameworkScene/Noticer.h"
#include "GameData/Tables.h"
#include "GameData/TreasureTable.h"
#include "GameFeatureTreasureCardPopup.Internal/TreasureCardViews.h"
#include "GameModels/CatRepo.h"
#include "GameModels/ShardRepo.h"
#include "GameModels/UserData.h"
#include "GameServices/Transactor.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Assets/Addressables.h"
#include "engine/DI/DiContainer.h"
#include "engine/Tasks/FrameWaits.h"

namespace TowerScene {

// --- acquire runner ---

TreasureAcquireRunner::TreasureAcquireRunner(WorldObjects::TowerActor* tower, std::shared_ptr<Framework::CameraOwnership> cameraOwnership)
    : _tower(tower), _cameraOwnership(std::move(cameraOwnership)) {}

// The tower reaches the runner as a plain pointer that is kept as a Ref, so the runner takes no
// share in its ownership. The camera ownership is a shared_ptr and stays alive as long as the
// runner does.
TreasureAcquireRunner::TreasureAcquireRunner(Engine::InjectContext& context)
    : TreasureAcquireRunner(context.TryResolve<WorldObjects::TowerActor>().get(), context.TryResolve<Framework::CameraOwnership>()) {}

// Nothing of this object is used after the first wait: the runner may go with its
// scene while a run is still under way.
Engine::Task<void> TreasureAcquireRunner::RunAsync(GameBase::TreasureKey key) {
    WorldObjects::BoxActor* box = nullptr;
    if (!_tower || !_tower->TryGet(key.Owner, box) || !box)
        throw Core::KeyNotFoundException("No floor for " + GameBase::CatTypeUtils::ToStringFast(key.Owner));
    // The floor can be destroyed during the glide or the pause after it. The Ref is tested again
    // before ShowTreasure, where the raw pointer would dangle.
    const Engine::Ref<WorldObjects::BoxActor> floor(box);
    // The glide takes the camera and gives it back when it ends, or when this run is
    // dropped with the scene.
    const CameraHandlers::TransitionCameraOptions options = CameraHandlers::TransitionCameraOptions(CameraSeconds).WithY(box->Position().y);
    // This is the last read of a member. The key is a by-value parameter and the floor a local, so
    // both live in the coroutine's frame, and the logger and the constants used further down are
    // static.
    Engine::Task<void> glide = CameraHandlers::TransitionCameraHandler::PlayAsync(_cameraOwnership, options);
    co_await glide;
    Framework::Noticer::Show(PlayingToast);
    // With a glide of 0.6 seconds and a gap of 1.0, the second toast and the treasure itself
    // appear about 1.6 seconds after the start.
    co_await Engine::Delay(ToastGapSeconds);
    Framework::Noticer::Show(AcquiredToast);
    if (floor) floor->ShowTreasure(key.Index);
    else Logger.Warning("The cat's floor went before its treasure could be shown.");
}

// --- servant ---

using Servant = TreasureCardPopupInstaller::TreasureCardPopupServant;

Servant::TreasureCardPopupServant(std::shared_ptr<const GameData::TreasureTable> treasureTable,
                                  std::shared_ptr<GameModels::CatRepo> cats, std::shared_ptr<GameModels::ShardRepo> shards,
                                  std::shared_ptr<GameServices::Transactor> transactor,
                                  std::shared_ptr<ITreasureAcquireRunner> acquireRunner)
    : _treasureTable(std::move(treasureTable)),
      _cats(std::move(cats)),
      _shards(std::move(shards)),
      _transactor(std::move(transactor)),
      _acquireRunner(std::move(acquireRunner)) {}

std::vector<const GameData::TreasureInfo*> Servant::GetTreasuresToPresent(GameBase::CatType cat) {
    if (!_treasureTable) throw Core::InvalidOperationException("The treasure cards have no treasure table.");
    std::vector<const GameData::TreasureInfo*> rows;
    // The loop number serves as the treasure index, so element 1 of the result is the row of
    // TreasureKey(cat, 1). The pointers lead into the table rather than to copies, so they must
    // not be used after the table is gone; the servant's shared_ptr keeps it alive meanwhile.
    for (int i = 0; i < GameBase::TreasureIndexUtils::TreasureCount; ++i)
        rows.push_back(&(*_treasureTable)[GameBase::TreasureKey(cat, static_cast<GameBase::TreasureIndex>(i))]);
    return rows;
}

std::optional<GameBase::TreasureIndex> Servant::GetTreasureInProgress(GameBase::CatType cat) {
    const GameModels::CatModel* model = nullptr;
    // An unknown cat and an absent repository both read as "nothing in progress".
    // CompleteShardPuzzle is the one that turns this empty result into an exception.
    if (!_cats || !_cats->TryGet(cat, model) || !model) return std::nullopt;
    return model->TreasureInven.GetTreasureToCollect();
}

Core::BitField32 Servant::GetOwningShardList(const GameBase::TreasureKey& key) {
    // An absent shard repository gives a value-initialised bit field instead of an exception,
    // unlike an absent treasure table.
    return _shards ? _shards->GetProgress(key).Shards : Core::BitField32{};
}

// The caller names only the cat; the index comes from the record at the moment of the call. If
// index 1 is in progress, the transactor is given TreasureKey(cat, 1) and the same key is
// returned.
GameBase::TreasureKey Servant::CompleteShardPuzzle(GameBase::CatType cat) {
    const std::optional<GameBase::TreasureIndex> index = GetTreasureInProgress(cat);
    if (!index) throw Core::InvalidOperationException("No treasure is left to complete.");
    const GameBase::TreasureKey key(cat, *index);
    // Its begin opens no transaction in this build, so there is nothing to end.
    if (!_transactor || !_transactor->BeginShardPuzzleComplete(key)) throw Core::InvalidOperationException("Transaction failed.");
    return key;
}

void Servant::RunTreasureAcquire(const GameBase::TreasureKey& key) {
    if (!_acquireRunner) throw Core::InvalidOperationException("The treasure cards have no acquire runner.");
    // RunAsync takes its key by value, so the caller's reference need not outlive this call even
    // though the run goes on.
    _acquireRunner->RunAsync(key).Forget();
}

// --- installer ---

void TreasureCardPopupInstaller::InstallBindings(Engine::DiContainer& container) {
    if (_pieceFactory) container.BindInstance(_pieceFactory);
    if (!shouldBindServant) return;
    // A shard repository or runner that is already bound is kept, so a replacement has to be bound
    // before this installer runs.
    if (!container.HasBinding<GameModels::ShardRepo>()) container.BindInstance(std::make_shared<GameModels::ShardRepo>());
    if (!container.HasBinding<ITreasureAcquireRunner>())
        container.BindInterfacesTo<TreasureAcquireRunner, ITreasureAcquireRunner>();
    // The table is loaded inside the factory, not during installation, and whoever triggers the
    // factory waits for that load. RegisterAssets comes first because the load looks the table up
    // by its address.
    container.BindInterfacesTo<TreasureCardPopupServant, ITreasureCardPopupServant>().FromFactory([](Engine::DiContainer& c) {
        GameData::Tables::RegisterAssets();
        auto table = Engine::Addressables::LoadAssetAsync<GameData::TreasureTable>(GameData::Tables::TreasureTableAddress)
                         .WaitForCompletion();
        return std::make_shared<TreasureCardPopupServant>(std::move(table), c.Resolve<GameModels::UserData>()->CatRepo,
                                                          c.Resolve<GameModels::ShardRepo>(), c.Resolve<GameServices::Transactor>(),
                                                          c.Resolve<ITreasureAcquireRunner>());
    });
}

}  // namespace TowerScene
