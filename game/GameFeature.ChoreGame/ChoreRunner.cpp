/*
 * Runs a chore as one long coroutine: it opens the transaction, takes its holds on the screen and
 * input, starts the game and its activity, waits for the activity to finish, then shows the thanks
 * and the reward. Each hold is a local object whose destructor gives it back, so an exception at
 * any step unwinds them in reverse order of declaration. On success they are released by hand, in
 * an order that suits the ending. The game and the activity share one ChoreGameContext. Services
 * fetched through TryGet are optional, and their steps are skipped or replaced when they are
 * missing.
 */
#include "GameFeature.ChoreGame/ChoreRunner.h"

#include <functional>
#include <optional>
#include <utility>

#include "CameraHandlers/TransitionCameraHandler.h"
#include "Core/Chrono.h"
#include "Core/Exceptions.h"
#include "CoreScene/AddressableUtils.h"
#include "CoreScene/CameraRegistry.h"
#include "CoreScene/LayerIndex.h"
#include "Framework/InterruptionLock.h"
#include "FrameworkScene/ActivityStarter.h"
#include "FrameworkScene/CameraOwnership.h"
#include "FrameworkScene/GlobalTapGestureMask.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/SfxPlayer.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/HUDWidgetHideFlag.h"
#include "GameData/Tables.h"
#include "GameData/Texts.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "GameFeature.ChoreGame/ChoreGame.h"
#include "GameFeature.ChoreGame/ChoreGameActivity.h"
#include "GameModels/CatRepo.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameServices/Transactor.h"
#include "GameServicesScene/MoneyEarnEffect.h"
#include "GameUtils/VisibilityFlags.h"
#include "WorldObjects/TowerActor.h"
#include "engine/DI/DiContainer.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/FrameWaits.h"

namespace GameFeature::ChoreGame {

namespace {

using GameFeature::CatBubble::CatBubbleManager;
using GameFeature::CatBubble::CatBubbleType;

// Gives null both for a missing container and for a service that is not bound, so callers need a
// single check.
template <class T>
std::shared_ptr<T> TryGet(const std::shared_ptr<Engine::DiContainer>& container) {
    return container ? container->TryResolve<T>() : nullptr;
}

// Runs the undo once, when released or left.
class [[nodiscard]] Undo {
public:
    Undo() = default;
    explicit Undo(std::function<void()> undo) : _undo(std::move(undo)) {}
    Undo(const Undo&) = delete;
    Undo& operator=(const Undo&) = delete;
    // Runs the undo already held before taking over the new one, so assigning to a live hold does
    // not lose it. The source is left empty and its destructor does nothing.
    Undo& operator=(Undo&& other) noexcept {
        Release();
        _undo = std::exchange(other._undo, nullptr);
        return *this;
    }
    ~Undo() { Release(); }
    void Release() {
        // The function is taken out before it is called, so a second Release, or one made from
        // inside the undo, finds nothing to run. An undo must not throw: from the destructor that
        // would end the program.
        if (auto undo = std::exchange(_undo, nullptr)) undo();
    }

private:
    std::function<void()> _undo;
};

// The cats switched off while no cat-hide flag is bound.
class TowerCatHide final : public ICatActorHideFlag {
public:
    explicit TowerCatHide(WorldObjects::TowerActor* tower) : _tower(tower) {}
    void Set() override {
        // Holds are counted: only the step from 0 to 1 switches the cats off, and only the step
        // back to 0 switches them on. Once the tower is gone only the count changes.
        if (++_count != 1 || !_tower) return;
        for (WorldObjects::BoxActor* box : *_tower)
            if (auto* cat = box->GetCatActor()) cat->SetActive(false);
    }
    void Unset() override {
        if (--_count != 0 || !_tower) return;
        for (WorldObjects::BoxActor* box : *_tower)
            if (auto* cat = box->GetCatActor()) cat->SetActive(true);
    }

private:
    Engine::Ref<WorldObjects::TowerActor> _tower;
    int _count = 0;
};

// Uses the HUD camera's mapping when both cameras exist. With the world camera alone, the viewport
// point is scaled to 1080 x 1920, so (0.5, 0.25) becomes (540, 480). With no world camera the
// answer is the middle, (540, 960).
Engine::Vector2 HudPointOf(Engine::Vector2 world) {
    if (Core::CameraRegistry::World() && Core::CameraRegistry::HUD()) {
        const Engine::Vector3 p = Core::CameraRegistry::WorldToHUD(world);
        return {p.x, p.y};
    }
    Engine::Camera* camera = Core::CameraRegistry::World();
    if (!camera) return {540, 960};
    const Engine::Vector3 v = camera->WorldToViewportPoint({world.x, world.y, 0});
    return {v.x * 1080, v.y * 1920};
}

}  // namespace

// Weak, because the container that binds the runner must not be kept alive by it. Container()
// therefore gives null once it is gone.
ChoreRunner::ChoreRunner(Engine::InjectContext& context) : _container(context.Container().weak_from_this()) {}

std::shared_ptr<Engine::DiContainer> ChoreRunner::Container() const { return _container.lock(); }

WorldObjects::TowerActor* ChoreRunner::Tower() const {
    if (auto tower = TryGet<WorldObjects::TowerActor>(Container())) return tower.get();
    return Engine::FindObjectOfType<WorldObjects::TowerActor>(true);
}

Engine::Task<bool> ChoreRunner::RunAsync(GameBase::CatType suggester) {
    // The coroutine keeps the runner alive across its waits, as the undos and later steps still
    // use this.
    auto self = shared_from_this();
    auto container = Container();
    if (!container) throw Core::InvalidOperationException("The tower is gone.");
    auto system = TryGet<Framework::SystemContainer>(container);
    std::optional<Framework::InterruptionLockScope> interruption;
    if (system && system->InterruptionLock) interruption.emplace(system->InterruptionLock->Lock());

    // _choreGame doubles as the busy mark. It is set further down with no wait in between, so on
    // one thread a second run cannot slip in between the check and the assignment.
    if (_choreGame) throw Core::InvalidOperationException("There's already ongoing quest: " + GameBase::CatTypeUtils::ToStringFast(suggester));
    auto transactor = container->Resolve<GameServices::Transactor>();
    auto userData = container->Resolve<GameModels::UserData>();
    // Asks for the pencil reward only while pencils are below the maximum. A refusal throws before
    // the undo below exists, as there is no transaction to end.
    if (!transactor->BeginChoreComplete(!userData->PencilState->IsMax())) throw Core::InvalidOperationException("Transaction failed.");
    Undo transaction([transactor] {
        if (transactor->IsRunning()) {
            ChoreRunner::Logger.Error("집안일이 실패했습니다. 거래를 마칩니다.");
            transactor->End();
        }
    });

    // The template is requested now but awaited only after the cat has asked, so loading can
    // overlap the 1.2 s pause.
    auto templateLoad = Framework::ActivityStarter::LoadAsync(ChoreGameActivity::Address);
    Engine::Ref<WorldObjects::TowerActor> tower(Tower());
    auto ownership = TryGet<Framework::CameraOwnership>(container);
    ChoreGameModel model = ChoreGameSampler::Sample(suggester, *userData->CatRepo);
    const GameData::ChoreInfo& info = GameData::Tables::Chore().Get(model.ChoreType, static_cast<std::uint8_t>(model.ChoreSubKey));
    // The same context goes to the game here and to the activity as an injection argument below;
    // it is what the two have in common.
    auto context = std::make_shared<ChoreGameContext>(model, info, tower.get(), ownership);
    _choreGame = ChoreGameFactory::Create(context);
    Undo clearGame([this] { _choreGame = nullptr; });

    auto bubbles = TryGet<CatBubbleManager>(container);
    Undo bubbleMask;
    if (bubbles) {
        bubbles->SetHideMask(static_cast<CatBubbleType>(254));
        bubbleMask = Undo([bubbles] { bubbles->SetHideMask(CatBubbleType::None); });
    }
    auto earnEffect = TryGet<GameServices::MoneyEarnEffect>(container);
    std::optional<GameBase::PencilUpdatePauseScope> pencilPause;
    if (earnEffect) pencilPause.emplace(earnEffect->PausePencilUpdate());
    Undo hud;
    if (auto flag = TryGet<GameBase::HUDWidgetHideFlag>(container)) {
        flag->SetAll();
        hud = Undo([flag] { flag->UnsetAll(); });
    }
    Undo aui;
    if (auto flag = TryGet<GameUtils::AUIDisableFlag>(container)) {
        const ChoreRunner* key = this;
        // The flag is held under a key, and the undo must pass the same one, hence the runner's
        // own address.
        flag->Set(key);
        aui = Undo([flag, key] { flag->Unset(key); });
    }
    Undo tapMask;
    if (system && system->GlobalTapGestureMask) {
        auto mask = system->GlobalTapGestureMask;
        mask->Set(Core::LayerMask::ChoreItem);
        tapMask = Undo([mask] { mask->Restore(); });
    }
    std::optional<Framework::InputLock::LockScope> inputLock;
    if (system && system->InputLock) inputLock.emplace(system->InputLock->Lock());

    if (bubbles) bubbles->ShowSpeechBubbleImmediate(suggester, GameData::Texts::GetCatSpeechBubbleAskHelp(suggester), 1.5);
    Framework::SfxPlayer::SafePlay(AskSound);
    co_await Engine::Delay(1.2);

    std::shared_ptr<ICatActorHideFlag> hideFlag = TryGet<ICatActorHideFlag>(container);
    if (!hideFlag) hideFlag = std::make_shared<TowerCatHide>(tower.get());
    Undo catsHidden;
    // Hiding waits until the cat has asked, since the flag covers the asking cat too. A clean-room
    // chore leaves the cats visible.
    if (model.ChoreType == GameData::ChoreType::CollectThings) {
        hideFlag->Set();
        catsHidden = Undo([hideFlag] { hideFlag->Unset(); });
    }

    std::shared_ptr<Engine::Prefab> activityTemplate = co_await templateLoad;
    // Input comes back just before the activity starts, so that the player can tap; it is locked
    // again for the ending.
    inputLock.reset();
    auto starter = container->Resolve<Framework::ActivityStarter>();
    Engine::Ref<Engine::GameObject> activityObject(starter->Start(*activityTemplate, Engine::InjectArgs::Of(context)));
    Undo activityGone([activityObject] {
        // The reference turns false if something else destroyed the activity first, which avoids a
        // second Destroy.
        if (activityObject) Engine::Destroy(activityObject.get());
    });
    Engine::Ref<ChoreGameActivity> activity(activityObject->GetComponentInChildren<ChoreGameActivity>(true));
    if (!activity) throw Core::InvalidOperationException("The chore activity has no ChoreGameActivity.");

    // The game runs detached, and its own end is not awaited: the activity's Finished decides when
    // the chore is over.
    _choreGame->RunAsync().Forget();
    // A destroyed activity also ends the wait, which would otherwise never finish. The check after
    // it tells the two cases apart and throws, so the undo of the transaction closes it.
    std::function<bool()> finished = [activity] { return !activity || activity->Finished(); };
    co_await Engine::WaitUntil(finished);
    if (!activity) throw Core::InvalidOperationException("The chore activity was destroyed before it finished.");

    activityGone.Release();
    GameBase::Money reward;
    GameBase::Pencil pencils{0};
    // The reward is read from the transaction's commands while it is still open, so this has to
    // stay before End. Without a pencil command it is the gold one.
    if (GameServices::TransactorCommandGetter::TryGetCommand_PencilPlus(*transactor, pencils))
        reward = GameBase::Money(pencils);
    else
        reward = GameBase::Money(GameServices::TransactorCommandGetter::GetCommand_GoldPlus(*transactor));
    transactor->End();
    // The cats return before the camera moves, so the one that says thanks is there to be seen.
    catsHidden.Release();

    if (system && system->InputLock) inputLock.emplace(system->InputLock->Lock());
    WorldObjects::BoxActor* floor = nullptr;
    // The lookup comes before the ownership test, so floor is filled in for the reward below even
    // when the camera cannot be moved.
    if (tower && tower->TryGet(suggester, floor) && floor && ownership) {
        CameraHandlers::TransitionCameraHandler::Play(*ownership,
                                                      CameraHandlers::TransitionCameraOptions(0.3f).WithY(floor->transform()->position().y));
    }
    co_await Engine::Delay(0.3);
    if (bubbles) bubbles->ShowSpeechBubbleImmediate(suggester, GameData::Texts::GetCatSpeechBubbleThanks(suggester), 1.3);
    co_await Engine::Delay(0.6);
    inputLock.reset();

    if (earnEffect) {
        Engine::Vector2 from{0, 0};
        WorldObjects::CatActor* cat = floor ? floor->GetCatActor() : nullptr;
        if (cat) from = cat->Position();
        // The reward starts 0.8 above the cat; without a cat it starts from the world point (0,
        // 0.8).
        from.y += 0.8f;
        auto flying = earnEffect->PlayAsync(reward, HudPointOf(from), 0.2f);
        flying.Forget();
    }
    // The flight has been started but not awaited, so the HUD and the pencil display are let go
    // after it begins. The interruption lock goes last, as it also does when a failure unwinds the
    // holds.
    clearGame.Release();
    hud.Release();
    aui.Release();
    tapMask.Release();
    bubbleMask.Release();
    pencilPause.reset();
    interruption.reset();
    co_return true;
}

}  // namespace GameFeature::ChoreGame
