/*
 * Opens the shop for a cat and hands back the activity's object. StartAsync takes the prewarmed
 * template and passes it to Start, which builds a fresh context and starts the activity with it.
 * _isStarting and _tcs are shared between overlapping StartAsync calls: the first does the work,
 * and the others wait on _tcs for its outcome. Start called directly bypasses that guard.
 */
#include "GameFeature.InteriorShop/InteriorShopStarter.h"

#include <exception>
#include <utility>

#include "FrameworkScene/ActivityStarter.h"
#include "FrameworkScene/CameraOwnership.h"
#include "GameFeature.InteriorShop/IInteriorShopServant.h"
#include "GameFeature.InteriorShop/InteriorPurchase.h"
#include "GameFeature.InteriorShop/InteriorShopContext.h"
#include "FrameworkScene/GameObjectRegistry.h"
#include "GameServices/QuestProvider.h"
#include "GameUtils/MissionInfoPopupOpener.h"
#include "GameUtils/VisibilityFlags.h"
#include "ScenarioPlayer/IScenarioPlayer.h"
#include "WorldObjects/TowerActor.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/Prefab.h"

namespace GameFeature::InteriorShop {

namespace {

// Clears the starting flag once, on every way out of a start.
class [[nodiscard]] StartingScope {
public:
    // Keeps a pointer to the caller's flag, which must outlive the scope. Copying is deleted
    // because a copy's destructor would clear the flag while the start still runs.
    explicit StartingScope(bool& flag) : _flag(&flag) { flag = true; }
    StartingScope(const StartingScope&) = delete;
    StartingScope& operator=(const StartingScope&) = delete;
    ~StartingScope() { *_flag = false; }

private:
    bool* _flag;
};

}  // namespace

// Every collaborator here is optional, so making the starter does not fail on a missing activity
// starter; Start throws for it instead.
InteriorShopStarter::InteriorShopStarter(Engine::InjectContext& context)
    : _activityStarter(context.TryResolve<Framework::ActivityStarter>()),
      _cameraOwnership(context.TryResolve<Framework::CameraOwnership>()),
      _towerActor(context.TryResolve<WorldObjects::TowerActor>()),
      _prefabLoadHandle(ActivityAddress),
      _interiorShopServant(context.TryResolve<IInteriorShopServant>()),
      _towerContainer(context.Container().weak_from_this()) {
    _prefabLoadHandle.Prewarm();
}

// Everything is made anew, so an exit request or a bus subscription from one visit cannot reach
// the next. Without a cat no floor is chosen and ChosenBox stays null.
std::shared_ptr<InteriorShopContext> InteriorShopStarter::CreateContext(std::optional<GameBase::CatType> cat) const {
    auto context = std::make_shared<InteriorShopContext>();
    context->InitialCatType = cat;
    context->Exit = std::make_shared<InteriorShopExit>();
    context->EventBus = std::make_shared<GameServices::InteriorShopEventBus>();
    context->BoxChooser = std::make_shared<BoxChooser>(_towerActor);
    if (cat) context->BoxChooser->ChooseBox(*cat);
    context->CameraController = std::make_shared<InteriorShopCameraController>(_cameraOwnership, _towerActor);
    return context;
}

Engine::GameObject* InteriorShopStarter::Start(const Engine::Prefab& activityTemplate, GameBase::CatType cat) {
    if (!_activityStarter) throw std::runtime_error("No activity starter is bound.");
    auto context = CreateContext(cat);
    // The activity starter injects from the game's container; the shop's collaborators
    // live in the tower's, so they travel with the start arguments.
    Engine::InjectArgs args = Engine::InjectArgs::Of(context);
    // If the tower's container is already gone, the context travels alone.
    if (auto tower = _towerContainer.lock()) {
        args.Add(tower->TryResolve<IInteriorShopServant>());
        args.Add(tower->TryResolve<InteriorPurchaseInitiator>());
        args.Add(tower->TryResolve<GameUtils::HideOnInteriorShopFlag>());
        args.Add(tower->TryResolve<GameServices::QuestProvider>());
        args.Add(tower->TryResolve<GameUtils::MissionInfoPopupOpener>());
        args.Add(tower->TryResolve<ScenarioPlayer::IScenarioPlayer>());
        args.Add(tower->TryResolve<Framework::GameObjectRegistry>());
    }
    return _activityStarter->Start(activityTemplate, args);
}

Engine::Task<Engine::GameObject*> InteriorShopStarter::StartAsync(GameBase::CatType cat) {
    // The waiter's own cat is ignored: if a start for cat A is running, a call for cat B gets A's
    // activity. The first waiter creates the completion source and later ones share it. The
    // guarded block below has no co_await, so on one thread this branch is reached only from code
    // that Result or Start runs.
    if (_isStarting) {
        if (!_tcs) _tcs = std::make_shared<Engine::TaskCompletionSource<Engine::GameObject*>>();
        auto waiting = _tcs->Task();
        co_return co_await waiting;
    }
    // Declared outside the scope so the outcome survives it. The exception is stored, not thrown
    // on, because the waiters must be told first.
    Engine::GameObject* started = nullptr;
    std::exception_ptr failure;
    {
        StartingScope starting(_isStarting);
        try {
            std::shared_ptr<Engine::Prefab> prefab = _prefabLoadHandle.Result();
            if (!prefab) throw std::runtime_error("The interior shop's template could not be loaded.");
            started = Start(*prefab, cat);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Whoever waited for this start gets its activity, or its failure.
    if (auto tcs = std::exchange(_tcs, nullptr)) {
        // By now the flag is cleared and _tcs emptied. A waiter that resumes here and asks for the
        // shop again therefore begins a new start and does not join the finished one.
        if (failure) tcs->TrySetException(failure);
        else tcs->TrySetResult(started);
    }
    // The caller that did the work sees the failure last, after the waiters have theirs.
    if (failure) std::rethrow_exception(failure);
    co_return started;
}

}  // namespace GameFeature::InteriorShop
