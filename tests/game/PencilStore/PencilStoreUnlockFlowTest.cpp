// The pencil store's unlock: the story's custom commands and what each forces to run
// next, the observer's conditions (tested in order, kept listening on a failed test,
// running at most once), and the whole flow from the bubble to the store on its daily
// page with every hold released.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "Core/Exceptions.h"
#include "CoreScene/CameraRegistry.h"
#include "Framework/InterruptionLock.h"
#include "FrameworkScene/Audio/BgmPlayer.h"
#include "FrameworkScene/CameraOwnership.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/GameObjectRegistry.h"
#include "FrameworkScene/PointerGuideFactory.h"
#include "FrameworkScene/PopupExits.h"
#include "GameFeature.PencilStore/PencilStoreWidget.h"
#include "engine/Scene/Ref.h"
#include "FrameworkScene/TapHandler.h"
#include "FrameworkScene/TouchLock.h"
#include "GameBase/GameFlagContainer.h"
#include "GameBase/HUDWidgetHideFlag.h"
#include "App/SceneReloader.h"
#include "GameFeature.PencilStore/PencilStore.h"
#include "GameFeature.PencilStore/PencilStoreEntranceController.h"
#include "GameFeature.PencilStore/PencilStoreUnlockFlow.h"
#include "GameModels/FlagList.h"
#include "GameServices/GameEventBus.h"
#include "GameUtils/LongtakeFlag.h"
#include "PencilStoreFixture.h"
#include "ScenarioPlayer/CommandControl.h"
#include "ScenarioPlayer/IScenarioPlayer.h"
#include "ScenarioPlayer/ScenarioCommand.h"
#include "engine/Animation/Animator.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Canvas.h"

namespace {

using namespace GameFeature::PencilStoreUnlockFlow;
using ScenarioPlayer::CustomScenarioCommand;

// Checks the unlock from its parts up to the whole. First the story's commands are played directly
// on a flow, then the observer is fed closing events with its flow replaced by a counter. The long
// test runs the real flow and plays the player's part, tapping the bubble, skipping the story and
// tapping the guide, until the store is open. Locks and camera handlers are counted before and
// after, so a hold that is not released shows up. A last test covers the lobby entrance before and
// after the store was first opened.
class PencilStoreUnlockFlowTest : public PencilStoreFixture {
protected:
    // Plays one custom command and returns the names of the commands it forces to run next, in
    // order. The list is empty when nothing is forced or when the command did not complete within
    // one step.
    std::vector<std::string> PlayCommand(PencilStoreUnlockFlow& flow, const std::string& name) {
        auto play = flow.PlayCommandAsync(std::make_shared<CustomScenarioCommand>(name), Tower(), {});
        Step();
        EXPECT_TRUE(play.IsCompletedSuccessfully());
        std::vector<std::string> names;
        // Result rethrows the error of a faulted command, so the method leaves here and lets the
        // expectation above report it.
        if (!play.IsCompletedSuccessfully()) return names;
        const auto& next = play.Result().ForceExecuteNext();
        if (next)
            for (const auto& c : *next) names.push_back(c->ToString());
        return names;
    }
    // For tests that play commands without RunAsync and so have no entrance of the flow's own. The
    // caller destroys the instance.
    Engine::GameObject* MakeEntranceForUnlock() {
        return Engine::Instantiate(GameFeature::PencilStore::PencilStoreTemplates::CreateEntranceForUnlockPrefab());
    }
};

TEST_F(PencilStoreUnlockFlowTest, EachCustomCommandForcesItsCommandsAndAnyOtherNameIsAnError) {
    auto flow = Tower().Instantiate<PencilStoreUnlockFlow>();
    auto* entrance = MakeEntranceForUnlock();
    entrance->transform()->SetPosition({0, -5, 0});
    // Set by hand because the flow is not run here. The commands work on this object: SETUP aims
    // the camera at it, and Mousy's commands hide and bring back its sign.
    flow->_entranceForUnlock = Engine::Ref<Engine::GameObject>(entrance);
    // Acceptance goes by the type of the command and not by its name. A custom command with a
    // wrong name is accepted here and fails when it is played, as the end of this test shows.
    EXPECT_TRUE(flow->CanPlayCommand(CustomScenarioCommand("anything")));
    EXPECT_FALSE(flow->CanPlayCommand(ScenarioPlayer::DelayScenarioCommand(1)));

    struct Case {
        const char* Name;
        std::vector<std::string> Next;
    };
    // The order within each list counts, and the checks after the loop pick SETUP's commands by
    // position: 0 is the theme, 1 the camera focus and 3 the dialog. The rows also run in story
    // order, so Mousy is shown before she is hidden.
    const Case cases[] = {
        {"SETUP", {"BgmPlayCatThemeScenarioCommand", "CameraAcquireForFocusScenarioCommand", "DelayScenarioCommand",
                   "DialogShowScenarioCommand", "DelayScenarioCommand"}},
        {"MOUSY_SHOW", {"DelayScenarioCommand", "DialogCharEnterCommand", "DelayScenarioCommand"}},
        {"MOUSY_HIDE", {"DialogCharExitCommand", "DelayScenarioCommand"}},
        {"TEARDOWN", {"DialogHideScenarioCommand", "CameraReleaseScenarioCommand", "BgmPlayTowerScenarioCommand"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PlayCommand(*flow, c.Name), c.Next);
    }

    // The details that matter: the focus on the entrance, the dialog and Mousy's entry.
    auto setup = flow->PlayCommandAsync(std::make_shared<CustomScenarioCommand>("SETUP"), Tower(), {});
    const auto& next = *setup.Result().ForceExecuteNext();
    const auto* theme = dynamic_cast<const ScenarioPlayer::BgmPlayCatThemeScenarioCommand*>(next[0].get());
    EXPECT_EQ(theme->CatType, GameBase::CatType::Scientist);
    const auto* focus = dynamic_cast<const ScenarioPlayer::CameraAcquireForFocusScenarioCommand*>(next[1].get());
    EXPECT_EQ(focus->Key, "FOCUS_PENCILSTORE");
    EXPECT_FLOAT_EQ(focus->Duration, 0.7f);
    // The 0.4 is measured in the entrance's own space, so its scale and position both enter into
    // the expected height.
    EXPECT_FLOAT_EQ(focus->Position.y, entrance->transform()->TransformPoint({0, 0.4f, 0}).y);
    // Dividing by the aspect keeps the visible width the same on every screen. On a 1080 by 1920
    // screen the aspect is 0.5625 and the size comes to 6.
    EXPECT_FLOAT_EQ(focus->CameraSize, 3.375f / Core::CameraRegistry::World()->aspect());
    const auto* dialog = dynamic_cast<const ScenarioPlayer::DialogShowScenarioCommand*>(next[3].get());
    EXPECT_EQ(dialog->Address, "DialogZoom");
    EXPECT_FALSE(dialog->Anchor.has_value());

    // Mousy's entrance hid the sign; it comes back 0.6 s after she leaves.
    auto* animator = entrance->transform()->Find("@Entrance")->gameObject()->GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // Only two frames have been stepped since MOUSY_HIDE was played in the loop, far short of 0.6
    // s, so the sign is still hidden. The 0.7 s below carry it past that point.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hide"));
    StepSeconds(0.7);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    // Names must match in full and in case: setup differs from SETUP, and MOUSY is merely the
    // start of two valid names.
    for (const char* wrong : {"setup", "MOUSY", ""}) {
        SCOPED_TRACE(wrong);
        auto play = flow->PlayCommandAsync(std::make_shared<CustomScenarioCommand>(wrong), Tower(), {});
        // The error arrives through the returned task, not as a throw from the call itself, and
        // surfaces when Result is read.
        ASSERT_TRUE(play.IsFaulted());
        EXPECT_THROW(play.Result(), Core::ArgumentOutOfRangeException);
    }
    Engine::Destroy(entrance);
}

TEST_F(PencilStoreUnlockFlowTest, TheObserverRunsTheFlowOnceWhenEveryConditionHolds) {
    // The lobby entrance's observer, with the flow's start recorded.
    auto controllers = Engine::FindObjectsOfType<GameFeature::PencilStore::PencilStoreEntranceController>(true);
    ASSERT_EQ(controllers.size(), 1u);
    auto observer = controllers.front()->Observer();
    ASSERT_NE(observer, nullptr);
    Engine::GameObject* view = controllers.front()->_view;
    int runs = 0;
    // Replacing RunFlow keeps the real flow from starting, so nothing but the conditions is
    // tested. It also checks that the observer passes on the lobby's own entrance view.
    observer->RunFlow = [&](Engine::GameObject* entrance, Engine::AsyncOperationHandle<Engine::Prefab>) {
        EXPECT_EQ(entrance, view);
        ++runs;
    };
    auto bus = Get<GameServices::GameEventBus>();
    // Raises the closing event directly, without a popup, so that each case chooses freely whether
    // pencils were obtained.
    auto close = [&](bool took) { GameServices::GameEventBus::Raise(bus->OnNotEnoughPencilPopupClosed, took); };
    WaitAdvertLoaded();
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        bool Took;
        bool Runs;
    };
    // Each row builds on the state left by the rows before it. The third leaves 2 pencils, the
    // fourth restores the letter reward but expires the advert, and the fifth merely reloads it,
    // so that every condition holds at last. The last row changes nothing and still must not run.
    // Reordering the rows would change what they test.
    const Case cases[] = {
        {"pencils obtained", [&] { GameModels::FlagListUtils::SetDevelopersLetterRewardClaimed(*User->FlagList); SetPencils(1); }, true, false},
        {"three pencils", [&] { SetPencils(3); }, false, false},
        {"letter reward not taken", [&] { SetPencils(2); User->FlagList->Unset(GameBase::FlagKey::DevelopersLetterRewardClaimed); }, false, false},
        {"no advert ready", [&] { GameModels::FlagListUtils::SetDevelopersLetterRewardClaimed(*User->FlagList); Ads->ExpireLoadedAds(); }, false, false},
        {"every condition", [&] { WaitAdvertLoaded(); }, false, true},
        {"after the run", [] {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Arrange();
        const int before = runs;
        close(c.Took);
        // The difference shows what this one closing did. A failed condition must leave the
        // observer listening, or the fifth row would never run.
        EXPECT_EQ(runs - before, c.Runs ? 1 : 0);
    }
    EXPECT_FALSE(observer->IsListening());
    StepSeconds(3.5);  // a started reload ends before the runtime does
}

TEST_F(PencilStoreUnlockFlowTest, TheFlowTakesTheBubbleTapTheStoryAndTheWidgetTapAndOpensTheStoreReleasingEveryHold) {
    // The player is started for this test because the music volume is followed throughout, and it
    // is disposed of at the end.
    Framework::BgmPlayer::Initialize();
    auto* music = Framework::BgmPlayer::Inst();
    ASSERT_NE(music, nullptr);
    // A plain object takes the place of the lobby entrance, which is enough to see where the
    // camera goes and that it is hidden and shown again.
    auto* view = Engine::GameObject::Create("EntranceView");
    view->transform()->SetPosition({-3, -5, 0});
    auto flow = Tower().Instantiate<PencilStoreUnlockFlow>();
    auto handle = Engine::Addressables::LoadAssetAsync<Engine::Prefab>(PencilStoreUnlockObserver::EntranceForUnlockAddress);
    auto interruption = Get<Framework::SystemContainer>()->InterruptionLock;
    // The counts of holds are remembered and compared later, so holds that the tower itself keeps
    // do not disturb the checks.
    const int interruptionBefore = interruption->Count();
    auto hud = Get<GameBase::GameFlagContainer>()->HUDWidgetHideFlag;
    auto ownership = Get<Framework::CameraOwnership>();
    const int handlersBefore = ownership->Count();
    Engine::Camera* camera = Core::CameraRegistry::World();
    const float orthoSize = camera->orthographicSize();
    auto* widgetController = Engine::FindObjectsOfType<GameFeature::PencilStore::PencilStoreWidgetController>(true).front();
    ASSERT_FALSE(widgetController->ForceGetContainer()->activeSelf());

    // The run is not waited for, since it pauses for taps that the test itself must give. From
    // here on each step of time has to land inside the phase being checked.
    auto run = flow->RunAsync(view, handle);
    StepSeconds(0.5);
    EXPECT_FALSE(view->activeSelf()) << "the real entrance is hidden";
    EXPECT_GT(interruption->Count(), interruptionBefore) << "the long take holds the interruption lock";
    EXPECT_NEAR(music->VolumeMultiplier, 0.6f, 1e-3) << "the music steps back";
    StepSeconds(0.3);
    // The camera stops 6 units above the entrance: the view stands at -5, so the target height is
    // 1.
    EXPECT_NEAR(camera->transform()->position().y, -5 + 6, 0.05) << "the camera went to the entrance through its owner";
    EXPECT_EQ(ownership->Count(), handlersBefore) << "the glide gave the camera back";
    StepSeconds(0.2);
    ASSERT_TRUE(flow->_entranceForUnlock);
    auto* bubble = flow->_entranceForUnlock->transform()->Find("@PencilStoreEntranceBubble");
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    // Calls the tap handler directly, so the test does not depend on screen positions or on touch
    // input.
    bubble->gameObject()->GetComponent<Framework::TapHandler>()->HandleOnTap();
    StepSeconds(0.4);
    EXPECT_NEAR(music->VolumeMultiplier, 1.0f, 1e-3) << "the story plays at full volume";
    auto player = Get<ScenarioPlayer::IScenarioPlayer>();
    EXPECT_TRUE(player->IsPlaying()) << "the story plays after the tap";
    // Skip is asked for again on every frame until the story ends. The limit of 1200 steps turns a
    // story that never ends into a failed assertion below instead of a hang.
    for (int i = 0; i < 60 * 20 && player->IsPlaying(); ++i) {
        player->Skip();
        Step();
    }
    ASSERT_FALSE(player->IsPlaying());

    // Back on the first floor, the widget's container shows and its look flies in.
    for (int i = 0; i < 600 && !widgetController->ForceGetContainer()->activeSelf(); ++i) Step();
    // Counted from the frame in which the container appeared. It leaves the camera time to settle
    // while the look has not yet landed.
    StepSeconds(0.9);
    EXPECT_NEAR(music->VolumeMultiplier, 0.6f, 1e-3);
    EXPECT_NEAR(camera->transform()->position().y, 4.48f, 0.05);
    // The focus changed the size of the view, so the starting value must be back along with the
    // position.
    EXPECT_NEAR(camera->orthographicSize(), orthoSize, 0.05);
    EXPECT_TRUE(widgetController->ForceGetContainer()->activeSelf());
    auto* widget = widgetController->ForceGetContainer()->GetComponentInChildren<GameFeature::PencilStore::PencilStoreWidget>(true);
    ASSERT_NE(widget, nullptr);
    EXPECT_FALSE(widget->gameObject()->activeSelf()) << "the widget waits for its look to land";
    // The bottom widgets are still held hidden at this stage, although the interruption lock is
    // already free. That hold is released by the end of the run.
    EXPECT_TRUE(hud->IsOnBottom().Value());
    EXPECT_EQ(interruption->Count(), interruptionBefore) << "the long take ended";
    auto* fx = Engine::GameObject::Find(GameFeature::PencilStore::PencilStoreTemplates::WidgetDummyAddress);
    ASSERT_NE(fx, nullptr);
    EXPECT_NE(fx->GetComponentInParent<Engine::Canvas>(), nullptr) << "the flying look is drawn on the effect canvas";
    // The flow destroys the flying look later. The reference can still be tested then, whereas the
    // plain pointer may be used only up to the landing check.
    Engine::Ref<Engine::GameObject> fxRef(fx);
    StepSeconds(0.3);
    Shot("pencil_store_widget_fly_in.png");
    // With the earlier waits this makes 3.4 s since the container appeared, enough for the look to
    // land and the guide to come up.
    StepSeconds(2.2);
    auto guide = Engine::FindObjectsOfType<Framework::PointerGuideLayer>(false);
    ASSERT_FALSE(guide.empty()) << "a pointer guide asks for the tap";
    EXPECT_NEAR(fx->transform()->position().x, widget->transform()->position().x, 1) << "the look landed on the widget";
    // The flow must wait for the tap on the widget: until then it is unfinished and no store
    // exists.
    EXPECT_FALSE(run.IsCompleted());
    EXPECT_EQ(Engine::GameObject::Find(GameFeature::PencilStore::PencilStorePopupProvider::Address), nullptr);
    guide.front()->HandleOnClick();
    StepSeconds(1.5);

    ASSERT_TRUE(run.IsCompleted());
    // A faulted run also counts as completed. Reading Result rethrows its error, so the cause is
    // reported and not just the failed checks that follow from it.
    if (run.IsFaulted()) {
        try {
            run.Result();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    auto* store = Engine::GameObject::Find(GameFeature::PencilStore::PencilStorePopupProvider::Address);
    ASSERT_NE(store, nullptr) << "the store opens";
    EXPECT_TRUE(store->GetComponentInChildren<GameFeature::PencilStore::ProductPage_DailyAds>(true) != nullptr);
    EXPECT_TRUE(GameModels::FlagListUtils::HasOpenPencilStore(*User->FlagList));
    EXPECT_TRUE(view->activeSelf()) << "the real entrance is back";
    EXPECT_TRUE(widget->gameObject()->activeSelf()) << "the widget is in place";
    EXPECT_FALSE(fxRef) << "the flying look is gone";
    EXPECT_EQ(interruption->Count(), interruptionBefore);
    // Checked outright and not against an earlier count: touches must be free once the store is
    // open, or the player could not use it.
    EXPECT_FALSE(Framework::TouchLock::IsLocked());
    EXPECT_FALSE(hud->IsOnBottom().Value());
    EXPECT_FALSE(hud->IsOnLeft().Value());
    EXPECT_EQ(ownership->Count(), handlersBefore);
    // The exact list shows that the flow was logged as started once and completed once.
    EXPECT_EQ(EventNames("PencilStoreUnlockFlow_"),
              (std::vector<std::string>{"PencilStoreUnlockFlow_Start", "PencilStoreUnlockFlow_Complete"}));

    // The store lifts the ducking the flow leaves on when it closes.
    Framework::PopupExitUtils::ExitNearestPopup(store->GetComponentInChildren<GameFeature::PencilStore::PencilStorePresenter>(true)->gameObject());
    StepSeconds(1);
    EXPECT_NEAR(music->VolumeMultiplier, 1.0f, 1e-3);
    // The player is reached through static calls, so it is disposed of here and does not stay
    // behind for the next test.
    Framework::BgmPlayer::Dispose();
}

}  // namespace

namespace {

using GameFeature::PencilStore::PencilStoreEntranceController;

class PencilStoreEntranceTest : public PencilStoreFixture {};

// Covers two towers in turn. In the first the store was never opened, so the entrance is hidden
// and its observer waits for the unlock. In the second the flag is set, so the entrance shows and
// needs no observer.
TEST_F(PencilStoreEntranceTest, TheLobbyEntranceShowsOnceTheStoreWasOpenedAndItsBushOpensTheStore) {
    auto controllers = Engine::FindObjectsOfType<PencilStoreEntranceController>(true);
    ASSERT_EQ(controllers.size(), 1u);
    PencilStoreEntranceController* entrance = controllers.front();
    EXPECT_FALSE(entrance->_view->activeSelf()) << "hidden before the first opening";
    ASSERT_NE(entrance->Observer(), nullptr);
    EXPECT_TRUE(entrance->Observer()->IsListening());
    // The handler is called directly, so it is the handler itself that must refuse while the view
    // is hidden.
    entrance->HandleBushTap();
    StepSeconds(0.5);
    EXPECT_EQ(Engine::GameObject::Find(GameFeature::PencilStore::PencilStorePopupProvider::Address), nullptr)
        << "the bush opens nothing while the entrance is hidden";

    // The next tower after the store was opened: the entrance shows, no observer, and
    // the bush opens the store.
    GameModels::FlagListUtils::SetPencilStoreOpen(*User->FlagList);
    // The entrance is checked in a rebuilt tower, not right after the flag is set. The controller
    // is looked up again afterwards, because the earlier pointer belongs to the tower that was
    // replaced.
    auto reloader = Get<App::SceneReloader>();
    auto reload = reloader->ReloadAsync();
    StepSeconds(3);
    controllers = Engine::FindObjectsOfType<PencilStoreEntranceController>(true);
    ASSERT_EQ(controllers.size(), 1u);
    entrance = controllers.front();
    EXPECT_TRUE(entrance->_view->activeSelf());
    EXPECT_EQ(entrance->Observer(), nullptr);
    entrance->HandleBushTap();
    StepSeconds(0.5);
    EXPECT_NE(Engine::GameObject::Find(GameFeature::PencilStore::PencilStorePopupProvider::Address), nullptr);
}

}  // namespace
