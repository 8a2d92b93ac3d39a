// The Otherland in the tower entered from the title: the entrance's stages and their
// advance (and its refusal), the new mark, entering and leaving the area behind its
// veil with every hold given back, and the totem's rewards paid once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../NonogramStart/TowerFixture.h"
#include "Framework/BackKeyLock.h"
#include "Framework/CameraUpdateLock.h"
#include "Framework/Command.h"
#include "Framework/InterruptionLock.h"
#include "FrameworkScene/CameraOwnership.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/TouchLock.h"
#include "FrameworkScene/Noticer.h"
#include "FrameworkScene/SystemContainer.h"
#include "FrameworkScene/TapHandler.h"
#include "GameBase/Config.h"
#include "GameBase/HUDWidgetHideFlag.h"
#include "GameData/Texts.h"
#include "GameFeature.Otherland/OtherlandActivity.h"
#include "GameFeature.Otherland/OtherlandEntranceController.h"
#include "GameFeature.Otherland/OtherlandEntranceStageManager.h"
#include "GameFeature.Otherland/OtherlandTotemZone.h"
#include "GameFeature.Otherland/OtherlandUtils.h"
#include "GameModels/CatRepo.h"
#include "GameModels/FlagList.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/TotemState.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "GameModels/Wallet.h"
#include "GameServices/Transactor.h"
#include "Localization/TextKeys.h"
#include "ScenarioPlayer.Impl/DivineMessage.h"
#include "WorldObjects/OtherlandEntrance.h"
#include "WorldObjects/TowerWorldObjects.h"
#include "engine/Animation/ParticleSystem.h"
#include "engine/Core/Random.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"

namespace {

using GameBase::CatType;
using GameBase::OtherlandEntranceStage;
using GameBase::Relationship;
using namespace GameFeature::Otherland;

// Base fixture for the entrance and totem tests. Googletest builds a new fixture object for each
// test, so Seen and MessageCount start empty, and the services are fetched again in SetUp rather
// than shared between tests.
class OtherlandTest : public TowerFixture {
protected:
    // The order matters: the tower must be entered and given a second to settle before the
    // services are fetched and the interruption count is read.
    void SetUp() override {
        TowerFixture::SetUp();
        EnterTowerFromTitle();
        StepSeconds(1);
        User = Get<GameModels::UserData>();
        System = Get<Framework::SystemContainer>();
        Transactor = Get<GameServices::Transactor>();
        // The settled tower may hold interruptions of its own, so this count, not zero, is what
        // ExpectHoldsReleased compares with later.
        BaseInterruption = System->InterruptionLock->Count();
    }

    // Looks the object up by name on each call instead of caching it, so the result belongs to the
    // current scene. It returns null when the object or its component is absent, and callers have
    // to check before using it.
    static OtherlandEntranceController* Controller() {
        auto* go = Engine::GameObject::Find("OtherlandEntrance");
        return go ? go->GetComponent<OtherlandEntranceController>() : nullptr;
    }
    static WorldObjects::OtherlandEntrance* View() {
        auto* go = Engine::GameObject::Find("OtherlandEntrance");
        return go ? go->GetComponent<WorldObjects::OtherlandEntrance>() : nullptr;
    }
    // Calls the handler directly instead of simulating a touch. The assertions return only from
    // this helper: after a failure here the calling test goes on to its next line.
    static void TapBush() {
        auto* controller = Controller();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(controller->Lobby(), nullptr);
        controller->Lobby()->BushRightTapHandler->HandleOnTap();
    }
    // Steps the frames, continuing past every divine message; the lines seen are kept.
    void StepThroughMessages(double seconds) {
        // Counts in frames at 60 to the second, cut to a whole number: 0.5 gives 30 steps and 3
        // gives 180. The time is spent in full even when no message appears.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            // The lookup is repeated in each frame because a message can open or close at any
            // point of a running sequence.
            if (auto* go = Engine::GameObject::Find(ScenarioPlayer::DivineMessagePlayer::Address)) {
                if (auto* view = go->GetComponent<ScenarioPlayer::DivineMessageView>(); view && go->activeInHierarchy()) {
                    // Compares with the last object only, so a message that stays up for many
                    // frames is counted once, while a different object counts as a new one. The
                    // stored pointers are compared and not dereferenced, since the objects may be
                    // gone by then.
                    if (Seen.empty() || Seen.back() != go) {
                        Seen.push_back(go);
                        ++MessageCount;
                    }
                    // Runs in each frame in which the view is still active, not just in the first,
                    // so the message is pressed until it goes away.
                    view->Invoke();
                }
            }
            Step();
        }
    }
    // Brings the record to the state that lets the Hiding stage advance, by going through the
    // transactor as a mission would: own the requesting cat, start the mission, complete it. The
    // cat is added only if it is missing.
    void CompleteHidingMission() {
        const auto key = GameBase::Config::OtherlandEntrance_Huddle_MissionKeyToComplete;
        if (!User->CatRepo->Has(key.Requester)) ASSERT_TRUE(Transactor->ExecuteDebugAddCat(key.Requester));
        ASSERT_TRUE(Transactor->ExecuteMissionStart(key));
        // The mission completes with an empty interior list. A successful call leaves the
        // transaction open, so End has to follow before another one can begin.
        ASSERT_TRUE(Transactor->BeginMissionComplete(GameBase::Config::OtherlandEntrance_Huddle_MissionKeyToComplete,
                                                     std::make_shared<const std::vector<GameBase::InteriorKey>>()));
        Transactor->End();
        ASSERT_TRUE(User->MissionResult->IsCompleted(GameBase::Config::OtherlandEntrance_Huddle_MissionKeyToComplete));
    }
    // The argument is the total wanted, not the number to add: with 2 cats owned and a count of 6,
    // four are added. Owned cats are skipped, and a record already at the count is left alone.
    void AddCatsUpTo(int count) {
        for (CatType cat : GameBase::CatTypeUtils::All) {
            if (User->CatRepo->Count() >= count) break;
            if (!User->CatRepo->Has(cat)) ASSERT_TRUE(Transactor->ExecuteDebugAddCat(cat));
        }
    }
    // Called at the end of a flow to prove that nothing it took is still held. It uses EXPECT
    // throughout, so a single failure still reports the state of the other holds.
    void ExpectHoldsReleased() {
        EXPECT_FALSE(System->BackKeyLock->IsLocked());
        EXPECT_FALSE(Framework::TouchLock::IsLocked());
        EXPECT_FALSE(Get<Framework::CameraUpdateLock>()->IsLocked());
        EXPECT_FALSE(Transactor->IsRunning());
        EXPECT_EQ(System->InterruptionLock->Count(), BaseInterruption);
    }

    std::shared_ptr<GameModels::UserData> User;
    std::shared_ptr<Framework::SystemContainer> System;
    std::shared_ptr<GameServices::Transactor> Transactor;
    // Message objects in the order they were met. They are not owned and may already be destroyed,
    // so use them for comparison only.
    std::vector<Engine::GameObject*> Seen;
    // Runs on through the whole test: a later check of 1 after a second sequence means that the
    // second one showed no message.
    int MessageCount = 0;
    int BaseInterruption = 0;
};

// --- the entrance ---

TEST_F(OtherlandTest, NewPlayerSeesAHiddenEntranceAndOnlyTheHint) {
    // Starts from the record as the fixture leaves it, with the mission not completed, so the tap
    // has nothing to advance and must fall back to the hint.
    auto stages = Get<OtherlandEntranceStageManager>();
    auto mark = Get<OtherlandEntranceNewMark>();
    ASSERT_NE(Controller(), nullptr);
    EXPECT_EQ(stages->Stage(), OtherlandEntranceStage::Hiding);
    EXPECT_FALSE(stages->CanAdvanceAny());
    EXPECT_FALSE(static_cast<bool>(*mark));
    EXPECT_FALSE(View()->_entranceEyes->activeSelf());
    TapBush();
    StepThroughMessages(3);
    EXPECT_EQ(MessageCount, 1);
    EXPECT_EQ(stages->Stage(), OtherlandEntranceStage::Hiding);
    // The stage exists as two enums, one in GameBase for the manager and the view and one in
    // GameModels for the stored preference, so both are checked separately.
    EXPECT_EQ(Get<GameModels::UserPref>()->OtherlandEntranceStage.Value(), GameModels::OtherlandEntranceStage::Hiding);
    ExpectHoldsReleased();
}

// Walks the whole path with two taps. The finished mission unlocks the step from Hiding to
// Obstructing, and the number of cats unlocks the step from Obstructing to Open. After each step
// the manager, the view and the preference must agree.
TEST_F(OtherlandTest, StagesAdvanceOneByOneAndThePreferenceFollowsTheFlag) {
    auto stages = Get<OtherlandEntranceStageManager>();
    auto mark = Get<OtherlandEntranceNewMark>();
    auto pref = Get<GameModels::UserPref>();
    Engine::Camera* camera = Get<Framework::CameraOwnership>()->Camera();
    ASSERT_NE(camera, nullptr);
    // Taken before the first tap, so that the checks after the sequence can show that the camera
    // came back to the same height and zoom.
    const float cameraY = camera->transform()->position().y;
    const float cameraSize = camera->orthographicSize();

    CompleteHidingMission();
    EXPECT_TRUE(stages->CanAdvance_Hiding());
    EXPECT_TRUE(static_cast<bool>(*mark)) << "the mark shows as soon as the mission is done";
    EXPECT_TRUE(View()->_entranceEyes->activeSelf());
    Shot("otherland_entrance_hidden.png");

    TapBush();
    // Plain stepping, without pressing messages, stops in the middle of the sequence, where the
    // touch lock and the suppressed mark can be observed. The remaining time is run by
    // StepThroughMessages below.
    StepSeconds(1.2);
    EXPECT_TRUE(Framework::TouchLock::IsLocked()) << "the sequence holds the touches";
    EXPECT_FALSE(static_cast<bool>(*mark)) << "suppressed during the sequence";
    StepThroughMessages(8);
    EXPECT_EQ(stages->Stage(), OtherlandEntranceStage::Obstructing);
    EXPECT_EQ(View()->Stage(), OtherlandEntranceStage::Obstructing);
    EXPECT_EQ(pref->OtherlandEntranceStage.Value(), GameModels::OtherlandEntranceStage::Obstructing);
    EXPECT_EQ(MessageCount, 1) << "fewer than six cats: the sequence plays the come-back hint";
    // The suppression has ended by now, so a clear mark means that there is really nothing to
    // advance: the cats are still too few.
    EXPECT_FALSE(static_cast<bool>(*mark));
    EXPECT_NEAR(camera->transform()->position().y, cameraY, 1e-3);
    EXPECT_NEAR(camera->orthographicSize(), cameraSize, 1e-3);
    ExpectHoldsReleased();

    // Done only after the first stage, because having enough cats earlier would change which
    // message the first sequence plays.
    AddCatsUpTo(GameBase::ConfigConstants::OtherlandEntrance_Huddle_CatCount);
    EXPECT_TRUE(stages->CanAdvance_Obstructing());
    EXPECT_TRUE(static_cast<bool>(*mark));
    Shot("otherland_entrance_obstructing.png");

    TapBush();
    StepThroughMessages(8);
    EXPECT_EQ(stages->Stage(), OtherlandEntranceStage::Open);
    EXPECT_EQ(View()->Stage(), OtherlandEntranceStage::Open);
    // Opening is recorded in two places, the flag and the preference, and both have to change
    // together.
    EXPECT_TRUE(User->FlagList->IsOn(GameBase::FlagKey::OtherlandOpen));
    EXPECT_EQ(pref->OtherlandEntranceStage.Value(), GameModels::OtherlandEntranceStage::Open);
    EXPECT_EQ(MessageCount, 1) << "no hint after opening";
    EXPECT_FALSE(static_cast<bool>(*mark)) << "nothing at the totem yet";
    Shot("otherland_entrance_open.png");
    ExpectHoldsReleased();
}

// Works on managers built by the test itself, without the scene's sequence, to check the opening
// transaction alone: first refused, then repeated from an inconsistent store.
TEST_F(OtherlandTest, RefusedOpeningKeepsTheEntranceObstructingAndReleasesEverything) {
    auto pref = Get<GameModels::UserPref>();
    pref->OtherlandEntranceStage.SetValue(GameModels::OtherlandEntranceStage::Obstructing);
    AddCatsUpTo(GameBase::ConfigConstants::OtherlandEntrance_Huddle_CatCount);
    // Built after the preference is set, because a manager takes its stage from the store when it
    // is made. The scene's own manager would still be at Hiding.
    OtherlandEntranceStageManager stages(User, pref, Transactor, System->TransactionNotifier);
    ASSERT_EQ(stages.Stage(), OtherlandEntranceStage::Obstructing);
    ASSERT_TRUE(stages.CanAdvance_Obstructing());

    // Another transaction is open: the opening is refused.
    ASSERT_TRUE(Transactor->Begin(Framework::TransactionType::AdRewardPencil));
    // The transactor takes one transaction at a time, so the one begun above makes this call
    // return false instead of opening.
    EXPECT_FALSE(stages.TransactEntranceStageToOpen());
    Transactor->End();
    EXPECT_EQ(stages.Stage(), OtherlandEntranceStage::Obstructing);
    EXPECT_TRUE(stages.CanAdvance_Obstructing());
    EXPECT_EQ(pref->OtherlandEntranceStage.Value(), GameModels::OtherlandEntranceStage::Obstructing)
        << "the preference never says open while the flag is clear";
    EXPECT_FALSE(User->FlagList->IsOn(GameBase::FlagKey::OtherlandOpen));

    // A store that says open without the flag (an older refusal) can be opened again.
    pref->OtherlandEntranceStage.SetValue(GameModels::OtherlandEntranceStage::Open);
    // A new manager is needed to read the changed preference. With the preference at Open and the
    // flag clear it settles on Obstructing: the flag decides, and the opening can be tried again.
    OtherlandEntranceStageManager again(User, pref, Transactor, System->TransactionNotifier);
    EXPECT_EQ(again.Stage(), OtherlandEntranceStage::Obstructing);
    EXPECT_TRUE(again.TransactEntranceStageToOpen());
    EXPECT_EQ(again.Stage(), OtherlandEntranceStage::Open);
    EXPECT_TRUE(User->FlagList->IsOn(GameBase::FlagKey::OtherlandOpen));
    ExpectHoldsReleased();
}

// The same refusal as above, but reached through the tap, so the sequence itself has to cope with
// it: it must end, give its holds back and leave the stage where it was.
TEST_F(OtherlandTest, RefusedOpeningInTheSequenceLeavesTheStageAndTheHolds) {
    Get<GameModels::UserPref>()->OtherlandEntranceStage.SetValue(GameModels::OtherlandEntranceStage::Obstructing);
    AddCatsUpTo(GameBase::ConfigConstants::OtherlandEntrance_Huddle_CatCount);
    auto pref = Get<GameModels::UserPref>();
    OtherlandEntranceStageManager& stages = *Get<OtherlandEntranceStageManager>();
    // The scene's manager was made before the preference changed; its stage is the
    // stored one of the scene's start (Hiding). Drive the advance directly instead.
    stages.TransactEntranceStageToObstructing();
    // Guards the setup: if the stage could not advance, the tap would only show a hint and the
    // refusal would never be reached.
    ASSERT_TRUE(stages.CanAdvance_Obstructing());
    ASSERT_TRUE(Transactor->Begin(Framework::TransactionType::AdRewardPencil));
    TapBush();
    StepThroughMessages(8);
    // The blocking transaction stays open for the whole sequence and is closed only now, before
    // ExpectHoldsReleased checks that none is running.
    Transactor->End();
    EXPECT_EQ(stages.Stage(), OtherlandEntranceStage::Obstructing);
    EXPECT_EQ(pref->OtherlandEntranceStage.Value(), GameModels::OtherlandEntranceStage::Obstructing);
    EXPECT_FALSE(User->FlagList->IsOn(GameBase::FlagKey::OtherlandOpen));
    EXPECT_TRUE(static_cast<bool>(*Get<OtherlandEntranceNewMark>())) << "still advanceable";
    ExpectHoldsReleased();
}

TEST_F(OtherlandTest, StageChecksAndBubbleOffsets) {
    auto stages = Get<OtherlandEntranceStageManager>();
    // A value outside the three stages must throw rather than be answered with false, while Open,
    // the last stage, is a valid argument that simply cannot advance.
    EXPECT_THROW(stages->CanAdvance(static_cast<OtherlandEntranceStage>(7)), Core::ArgumentOutOfRangeException);
    EXPECT_FALSE(stages->CanAdvance(OtherlandEntranceStage::Open));
    auto* controller = Controller();
    ASSERT_NE(controller, nullptr);
    auto& bubble = *controller->_bubbleManager;
    ASSERT_NE(bubble.Bubble(), nullptr);
    // The local position expected of the bubble for each stage.
    struct Case {
        OtherlandEntranceStage Stage;
        float X, Y;
    };
    for (const Case& c : {Case{OtherlandEntranceStage::Hiding, 0, 0.6f}, Case{OtherlandEntranceStage::Obstructing, 0, 0},
                          Case{OtherlandEntranceStage::Open, -0.06f, -0.35f}}) {
        // Shown again for the next stage without hiding first. Each call sets the position afresh
        // instead of adding to it: after 0.6 for Hiding, Obstructing must be back at 0.
        bubble.ShowBubble(c.Stage);
        EXPECT_TRUE(bubble.IsShown());
        EXPECT_NEAR(bubble.Bubble()->transform()->localPosition().x, c.X, 1e-4);
        EXPECT_NEAR(bubble.Bubble()->transform()->localPosition().y, c.Y, 1e-4);
    }
    EXPECT_THROW(bubble.ShowBubble(static_cast<OtherlandEntranceStage>(3)), Core::ArgumentOutOfRangeException);
    bubble.HideBubble();
    EXPECT_FALSE(bubble.IsShown());
    // Whether a stage has an entrance hint. Open has none, so callers must test the optional
    // before reading it.
    struct Hint {
        OtherlandEntranceStage Stage;
        bool Has;
    };
    for (const Hint& h : {Hint{OtherlandEntranceStage::Hiding, true}, Hint{OtherlandEntranceStage::Obstructing, true},
                          Hint{OtherlandEntranceStage::Open, false}})
        EXPECT_EQ(OtherlandUtils::ResolveEntranceMessage(h.Stage).has_value(), h.Has);
    EXPECT_EQ(*OtherlandUtils::ResolveEntranceMessage(OtherlandEntranceStage::Obstructing),
              GameData::Texts::Get(Localization::OtherlandEntrance::ComeBackLater));
}

TEST_F(OtherlandTest, NewMarkFollowsSuppressionAndTheTotem) {
    auto stages = Get<OtherlandEntranceStageManager>();
    // A separate mark, so that forcing its value does not disturb the one the scene uses.
    OtherlandEntranceNewMark mark(User, stages, System->TransactionNotifier);
    // Suppression hides the mark without losing its value: Set during suppression reads as false
    // from outside while RealValue is already true, and Unsuppress brings it to light.
    mark.Suppress();
    mark.Set();
    EXPECT_FALSE(static_cast<bool>(mark));
    EXPECT_TRUE(mark.RealValue());
    mark.Unsuppress();
    EXPECT_TRUE(static_cast<bool>(mark));
    // Reset works the value out again from what can be advanced or done at the totem, so it drops
    // the forced true. Set and Unset write the value directly.
    mark.Reset();
    EXPECT_FALSE(static_cast<bool>(mark)) << "nothing to offer";
    mark.Set();
    mark.Unset();
    EXPECT_FALSE(static_cast<bool>(mark));
    EXPECT_FALSE(mark.RealValue());
}

// --- the totem's rules ---

TEST_F(OtherlandTest, TotemProgressAndModelFollowTheRecord) {
    auto& cats = *User->CatRepo;
    AddCatsUpTo(3);
    // Here the repository is indexed by position, while the loop below indexes it by cat type. The
    // types are kept so that the rows can name the same three cats.
    const CatType a = cats[0].Type, b = cats[1].Type, c = cats[2].Type;
    // One row of the totem's rules: the record to set up comes first, from Open to AHappy,
    // followed by the results expected from the progress check and from the model.
    struct Case {
        const char* Name;
        bool Open;
        Relationship A, B, C;
        GameBase::OptionalCatType InProgress;
        bool AHappy;
        bool Progress;
        GameBase::OptionalCatType Target;  // none: any of the candidates
        bool Startable, Completable;
    };
    // The flag gates the progress check but not the model: the closed row still has a as a
    // startable target. A cat at Last comes before one in progress at Fourth, so the final row
    // targets c although a is in progress. When a and b are both at Last, the one in progress
    // wins.
    const Case cases[] = {
        {"closed", false, Relationship::Fourth, Relationship::First, Relationship::First, {}, false, false, a, true, false},
        {"nothing yet", true, Relationship::First, Relationship::First, Relationship::First, {}, false, false, {}, false, false},
        {"one at fourth", true, Relationship::Fourth, Relationship::First, Relationship::First, {}, false, true, a, true, false},
        {"in progress at fourth", true, Relationship::Fourth, Relationship::First, Relationship::First, a, false, false, a, false, false},
        {"in progress reached last", true, Relationship::Last, Relationship::Last, Relationship::First, a, false, true, a, false, true},
        {"last without progress", true, Relationship::First, Relationship::Last, Relationship::First, {}, false, true, b, false, true},
        {"happy stays happy", true, Relationship::Last, Relationship::First, Relationship::First, {}, true, false, {}, false, false},
        {"in progress beside last", true, Relationship::Fourth, Relationship::First, Relationship::Last, a, false, true, c, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        // Both branches write the flag, because the rows share one record and the previous row's
        // value would otherwise remain.
        if (k.Open) User->FlagList->Set(GameBase::FlagKey::OtherlandOpen);
        else User->FlagList->Unset(GameBase::FlagKey::OtherlandOpen);
        cats[a].Relationship = k.A;
        cats[b].Relationship = k.B;
        cats[c].Relationship = k.C;
        User->TotemState->CatInProgress = k.InProgress;
        // Cleared for each row, so a cat made happy by one row cannot drop out of the candidates
        // in the next.
        User->TotemState->HappyCats = {};
        if (k.AHappy) User->TotemState->HappyCats.Set(a);
        EXPECT_EQ(OtherlandUtils::CanMakeProgressOnTotemMission(*User), k.Progress);
        const OtherlandTotemZoneModel model = OtherlandUtils::CreateTotemZoneModel(*User);
        EXPECT_EQ(model.TargetCat.ToNullable(), k.Target.ToNullable());
        EXPECT_EQ(model.IsStartable, k.Startable);
        EXPECT_EQ(model.IsCompletable, k.Completable);
        EXPECT_EQ(model.HappyCats, User->TotemState->HappyCats);
    }
}

// The target is drawn at random among equal candidates, so the test looks at many draws. With an
// even choice, the chance that 64 draws all give the same cat is 2 in 2^64, too small to make the
// test unsteady.
TEST_F(OtherlandTest, TwoCatsAtFourthAreEachChosenSometimes) {
    AddCatsUpTo(2);
    auto& cats = *User->CatRepo;
    cats[0].Relationship = Relationship::Fourth;
    cats[1].Relationship = Relationship::Fourth;
    bool seen[2] = {false, false};
    for (int i = 0; i < 64; ++i) {
        const auto model = OtherlandUtils::CreateTotemZoneModel(*User);
        ASSERT_TRUE(model.IsStartable);
        // Slot 0 stands for the first cat and slot 1 for any other target, which can only be the
        // second cat if the draw keeps to the candidates.
        seen[model.TargetCat.Value() == cats[0].Type ? 0 : 1] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

// --- the area ---

class OtherlandAreaTest : public OtherlandTest {
protected:
    void SetUp() override {
        OtherlandTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // asked for here before the rest relies on a built tower.
        if (HasFatalFailure()) return;
        Framework::Noticer::Initialize();
        // Opens through the transaction, without playing the entrance's sequence, so the area
        // tests start from an opened record.
        ASSERT_TRUE(Transactor->ExecuteOtherlandEntranceOpen());
        // A fresh scene reads the opened record.
        Get<OtherlandEntranceStageManager>();
    }
    static OtherlandActivity* Activity() {
        auto* go = Engine::GameObject::Find(OtherlandActivity::Address);
        return go ? go->GetComponent<OtherlandActivity>() : nullptr;
    }
    // Searches inactive children too, so the zone is found even while part of the activity is
    // hidden. Null means that no activity is open.
    static OtherlandTotemZone* Zone() {
        auto* a = Activity();
        return a ? a->gameObject()->GetComponentInChildren<OtherlandTotemZone>(true) : nullptr;
    }
    void Enter() {
        // The task is not awaited; the two seconds of frames that follow let it run to its end.
        // Change the record before calling Enter, because the totem's model is built on entry.
        Get<OtherlandActivityStarter>()->StartAsync();
        StepSeconds(2);
        ASSERT_NE(Activity(), nullptr);
    }
};

TEST_F(OtherlandAreaTest, EnterAndLeaveBehindTheVeilReleasingEveryHold) {
    auto hud = Get<GameBase::HUDWidgetHideFlag>();
    // Fixes the random sequence, so that whatever is drawn during the entry is the same in each
    // run.
    Engine::Random::InitState(7);
    Get<OtherlandActivityStarter>()->StartAsync();
    // Two frames are enough to catch the entry under way, with the input lock taken and the veil
    // present, before both are gone again.
    Step(2);
    EXPECT_TRUE(System->InputLock->GetBackKeyLock().IsLocked()) << "entering holds the input lock";
    EXPECT_NE(Engine::GameObject::Find(OtherlandTransition::Address), nullptr);
    StepSeconds(2);
    ASSERT_NE(Activity(), nullptr);
    ASSERT_NE(Zone(), nullptr);
    ExpectHoldsReleased();
    EXPECT_EQ(Engine::GameObject::Find(OtherlandTransition::Address), nullptr) << "the veil is gone";
    EXPECT_TRUE(Activity()->_closeButton->activeSelf());
    Shot("otherland_activity.png");

    // Two quick presses leave once.
    BackKey();
    BackKey();
    // Either state is accepted, as the activity may already be destroyed or still be on its way
    // out. What matters is that the second press starts nothing new.
    EXPECT_TRUE(Activity() == nullptr || Activity()->IsExiting());
    EXPECT_TRUE(hud->IsOnTop().Value());
    StepSeconds(2.5);
    EXPECT_EQ(Activity(), nullptr);
    EXPECT_EQ(Engine::GameObject::Find(OtherlandTransition::Address), nullptr);
    EXPECT_FALSE(hud->IsOnTop().Value());
    EXPECT_FALSE(hud->IsOnBottom().Value());
    ExpectHoldsReleased();

    // A second entry reuses the context and rebuilds the model from the record.
    auto context = Get<OtherlandActivityStarter>()->TotemZoneContext();
    // The starter keeps the context after the activity is gone, which is what lets the next visit
    // be compared with it.
    ASSERT_NE(context, nullptr);
    (*User->CatRepo)[0].Relationship = Relationship::Fourth;
    Enter();
    EXPECT_EQ(Get<OtherlandActivityStarter>()->TotemZoneContext(), context);
    // The cat was raised to Fourth between the visits, so a startable model proves that the kept
    // context did not bring the old model along.
    EXPECT_TRUE(context->Model.IsStartable);
    EXPECT_TRUE(Zone()->IsEnergetic());
    Shot("otherland_totem_energetic.png");
}

TEST_F(OtherlandAreaTest, GreetingCompletesOnceAndPaysFiveGoldOnce) {
    const CatType cat = (*User->CatRepo)[0].Type;
    (*User->CatRepo)[0].Relationship = Relationship::Last;
    Enter();
    auto* zone = Zone();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->IsEnergetic());
    EXPECT_FALSE(zone->GetFlowerForCat(cat)->Flower->activeSelf());
    // Read before the greeting, so the checks below compare with the exact sum and a second
    // payment would show.
    const auto gold = User->Wallet->Gold();

    zone->HandleOnClickHelloButton();
    Step();
    EXPECT_TRUE(zone->IsGreeting());
    EXPECT_FALSE(Activity()->_closeButton->activeSelf()) << "the greeting takes the back key";
    zone->HandleOnClickHelloButton();  // the button is hidden: a second press does nothing
    StepThroughMessages(5);
    EXPECT_FALSE(zone->IsGreeting());
    // Exactly one reward, although the button was pressed twice.
    EXPECT_EQ(User->Wallet->Gold(), gold + GameBase::Config::TotemMission_GoldReward);
    EXPECT_TRUE(User->TotemState->HappyCats[cat]);
    EXPECT_TRUE(zone->GetFlowerForCat(cat)->Flower->activeSelf());
    EXPECT_EQ(MessageCount, 1);
    Shot("otherland_totem_bloomed.png");

    // Again in the same visit: silence and the sleeping toast, nothing paid.
    zone->HandleOnClickHelloButton();
    // Waits up to 8 times half a second, 4 seconds in all, but stops once the greeting ends, so
    // that the toast's text is read soon after it appears.
    for (int i = 0; i < 8 && zone->IsGreeting(); ++i) StepThroughMessages(0.5);
    EXPECT_FALSE(zone->IsGreeting());
    EXPECT_EQ(MessageCount, 2);
    EXPECT_EQ(Framework::Noticer::CurrentText(), GameData::Texts::Get(Localization::TotemMessage::TotemSleep));
    EXPECT_EQ(User->Wallet->Gold(), gold + GameBase::Config::TotemMission_GoldReward);
    ExpectHoldsReleased();
    EXPECT_TRUE(Activity()->_closeButton->activeSelf());
}

TEST_F(OtherlandAreaTest, RefusedCompletionPaysNothingAndBloomsNothing) {
    const CatType cat = (*User->CatRepo)[0].Type;
    (*User->CatRepo)[0].Relationship = Relationship::Last;
    Enter();
    auto* zone = Zone();
    ASSERT_NE(zone, nullptr);
    const auto gold = User->Wallet->Gold();
    // Holds a transaction of another kind open, so the totem's completion cannot begin while the
    // greeting plays.
    ASSERT_TRUE(Transactor->Begin(Framework::TransactionType::AdRewardPencil));
    zone->HandleOnClickHelloButton();
    StepThroughMessages(3);
    Transactor->End();
    EXPECT_EQ(User->Wallet->Gold(), gold);
    EXPECT_FALSE(User->TotemState->HappyCats[cat]);
    EXPECT_FALSE(zone->GetFlowerForCat(cat)->Flower->activeSelf());
    // The refusal leaves the model as it was, and this is what makes the second press below
    // complete and pay within the same visit.
    EXPECT_TRUE(zone->Context()->Model.IsCompletable) << "the visit may try again";
    EXPECT_FALSE(zone->IsGreeting());
    // Once nothing else is open, the greeting pays.
    zone->HandleOnClickHelloButton();
    StepThroughMessages(5);
    EXPECT_EQ(User->Wallet->Gold(), gold + GameBase::Config::TotemMission_GoldReward);
    ExpectHoldsReleased();
}

TEST_F(OtherlandAreaTest, GreetingAtFourthStartsTheMissionAndRepeatsItsHint) {
    const CatType cat = (*User->CatRepo)[0].Type;
    (*User->CatRepo)[0].Relationship = Relationship::Fourth;
    Enter();
    auto* zone = Zone();
    ASSERT_NE(zone, nullptr);
    zone->HandleOnClickHelloButton();
    StepThroughMessages(4);
    // Fatal, because the next line reads the value and needs one to be there.
    ASSERT_TRUE(User->TotemState->CatInProgress.HasValue());
    EXPECT_EQ(User->TotemState->CatInProgress.Value(), cat);
    // With the mission started and the cat still at Fourth there is nothing to start or complete,
    // so the totem rests and a further greeting only repeats the hint.
    EXPECT_FALSE(zone->IsEnergetic());
    zone->HandleOnClickHelloButton();
    StepThroughMessages(4);
    EXPECT_EQ(MessageCount, 2);
    EXPECT_EQ(User->TotemState->CatInProgress.Value(), cat);
    // The text is a template with a place for the cat; no bare placeholder may be left in it.
    EXPECT_EQ(OtherlandTotemZone::GetInProgressDivineMessage(cat).find("{0}"), std::string::npos);
    ExpectHoldsReleased();
}

TEST_F(OtherlandAreaTest, TheBluebirdFliesOncePerVisit) {
    Enter();
    auto* zone = Zone();
    ASSERT_NE(zone, nullptr);
    BluebirdActor* bird = zone->_bluebird;
    ASSERT_NE(bird, nullptr);
    // Shown explicitly, because a bird that is not active refuses to fly, as the end of this test
    // checks.
    bird->gameObject()->SetActive(true);
    EXPECT_FALSE(bird->IsFlying());
    zone->HandleOnClickTree();
    EXPECT_TRUE(bird->IsFlying());
    // The leaves fall from the crown, drawn with the activity's canvas.
    ASSERT_NE(zone->_treeLeafParticle, nullptr);
    EXPECT_TRUE(zone->_treeLeafParticle->drawnByCanvas());
    // Checked before any frame is stepped: the click itself must put out the leaves, at least
    // three of them.
    EXPECT_GE(zone->_treeLeafParticle->particleCount(), 3);
    Step(10);
    Shot("otherland_tree_leaves.png");
    // A second call while the bird is in the air must not stop the flight.
    bird->Fly();
    EXPECT_TRUE(bird->IsFlying());
    // A bird that is not shown never flies.
    auto* hidden = Engine::GameObject::CreateUI("HiddenBird")->AddComponent<BluebirdActor>();
    hidden->gameObject()->SetActive(false);
    hidden->Fly();
    EXPECT_FALSE(hidden->IsFlying());
}

}  // namespace
