// The mission runner and the mission information popup in the tower entered from the
// title: the popup's states, accepting and completing through their transactions,
// refusals, and the holds released on every path.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "../NonogramStart/TowerFixture.h"
#include "Framework/Command.h"
#include "Framework/InterruptionLock.h"
#include "FrameworkScene/GlobalTapGestureMask.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/SaveFlag.h"
#include "GameData/Tables.h"
#include "GameFeature.MissionFlow/MissionRunner.h"
#include "GameFeature.MissionFlow/TowerLevelUpContents.h"
#include "GameFeature.MissionPopup/MissionInfoPopup.h"
#include "GameFeature.TowerLevelUpPopup/TowerLevelUpPopup.h"
#include "GameBase/Config.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"
#include "GameModels/CatRepo.h"
#include "GameModels/MissionProgressModel.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/IMissionRunner.h"
#include "GameServices/Transactor.h"
#include "GameUtils/LongtakeFlag.h"
#include "Framework/CameraUpdateLock.h"
#include "FrameworkScene/CameraOwnership.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Render/Camera.h"
#include <cmath>
#include "GameUtils/MissionInfoPopupOpener.h"
#include "ScenarioPlayer/IScenarioPlayer.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"

namespace {

using GameBase::MissionKey;
using GameFeature::MissionFlow::MissionRunner;
using GameFeature::MissionPopup::MissionInfoPopup;

// Enters the tower, records the mission notices and offers the steps the tests share. OpenPopup
// shows the popup by itself, while tests of the whole flow call the runner and look the popup up
// with FindPopup. Nearly every flow test ends in ExpectHoldsReleased, since a hold left behind
// would block the next request or the player's input.
class MissionFlowTest : public TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        EnterTowerFromTitle();
        StepSeconds(1);
        // The service is registered under its interface, but the tests need members of the
        // concrete runner. If the cast gives null, the assertion fails in SetUp and the test body
        // is not run.
        Runner = std::dynamic_pointer_cast<MissionRunner>(Get<GameServices::IMissionRunner>());
        ASSERT_NE(Runner, nullptr);
        System = Get<Framework::SystemContainer>();
        User = Get<GameModels::UserData>();
        Bus = Get<GameServices::GameEventBus>();
        // The keys are kept as text so that a whole list can be compared at once, which catches a
        // missing notice as well as a repeated one.
        Bus->OnMissionStarted = [this](MissionKey key) { Started.push_back(key.ToString()); };
        Bus->OnMissionCompleted = [this](MissionKey key) { Completed.push_back(key.ToString()); };
        // The tower may already hold locks, so a release is judged by the return to this count and
        // not by zero.
        BaseInterruption = System->InterruptionLock->Count();
    }

    // Goes through the opener and not the runner, so no accept or complete flow waits on the
    // answer. The half second lets the popup come up, and the result is null if it did not.
    MissionInfoPopup* OpenPopup(MissionKey key, bool forceSingle = false) {
        auto opening = Get<GameUtils::MissionInfoPopupOpener>()->OpenAsync(key, forceSingle);
        StepSeconds(0.5);
        return FindPopup();
    }
    static MissionInfoPopup* FindPopup() {
        auto* go = Engine::GameObject::Find(MissionInfoPopup::Address);
        return go ? go->GetComponentInChildren<MissionInfoPopup>(true) : nullptr;
    }
    // Steps the frames, skipping any story that plays (the stories wait for taps).
    void StepSkippingStories(double seconds) {
        auto player = Get<ScenarioPlayer::IScenarioPlayer>();
        // Time is counted in frames, 60 to the second, so 0.5 steps 30 frames. The player is asked
        // before each of them, because a story may start at any point of the flow.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (player->IsPlaying()) player->Skip();
            Step();
        }
    }
    // A null object counts as not shown, so a test that expects a button to be visible fails
    // cleanly when the button is missing.
    static bool Shown(Engine::GameObject* go) { return go && go->activeSelf(); }

    // Steps a completion through: stories are skipped and the level-up popup is
    // confirmed once it takes the confirm; the level it showed is kept.
    void StepThroughCompletion(double seconds) {
        using GameFeature::TowerLevelUpPopup::TowerLevelUpPopup;
        auto player = Get<ScenarioPlayer::IScenarioPlayer>();
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (player->IsPlaying()) player->Skip();
            if (auto* go = Engine::GameObject::Find(TowerLevelUpPopup::Address)) {
                auto* popup = go->GetComponentInChildren<TowerLevelUpPopup>(true);
                // All three conditions matter: the button takes no press until it is interactable,
                // and the Confirmed check keeps a popup that lingers for some frames after its
                // press from being counted again. LevelUpsConfirmed therefore counts popups and
                // not frames.
                if (popup && !popup->Confirmed() && popup->_confirmButton->interactable()) {
                    // Read before the press, since the popup may begin to close as soon as it is
                    // confirmed.
                    LevelShown = popup->_levelText->text();
                    ++LevelUpsConfirmed;
                    popup->Submit(popup->_confirmButton->gameObject());
                }
            }
            Step();
        }
    }
    std::string LevelShown;
    int LevelUpsConfirmed = 0;

    // Puts the interiors of the mission's requirement batch straight into the requester's
    // inventory, without a purchase. Those already owned are passed over, so a test may call this
    // again for the same mission.
    void GiveRequiredInteriors(MissionKey key) {
        const auto& tables = GameData::Tables::Instance();
        const auto required = tables.MissionRequirement[tables.Mission[key].RequiredInteriorBatch()];
        auto& cat = (*User->CatRepo)[key.Requester];
        for (auto index : required)
            if (!cat.InteriorInven.Owns(index)) cat.InteriorInven.Put(index);
    }

    // Checks the four things a flow can leave behind: interruption locks, the runner's busy flag,
    // an open transaction and the long-take hold. It must be called after a test has ended any
    // transaction it opened itself.
    void ExpectHoldsReleased() {
        EXPECT_EQ(System->InterruptionLock->Count(), BaseInterruption);
        EXPECT_FALSE(Runner->IsRunning());
        EXPECT_FALSE(Get<GameServices::Transactor>()->IsRunning());
        EXPECT_EQ(LongtakeHolders(), 0);
    }
    static int LongtakeHolders() {
        auto flag = std::dynamic_pointer_cast<GameUtils::LongtakeFlag>(Get<GameUtils::ILongtakeFlag>());
        // The -1 can match neither 0 nor 1, so a flag of another type fails the checks instead of
        // passing for a released hold.
        return flag ? flag->HolderCount() : -1;
    }

    std::shared_ptr<MissionRunner> Runner;
    std::shared_ptr<Framework::SystemContainer> System;
    std::shared_ptr<GameModels::UserData> User;
    std::shared_ptr<GameServices::GameEventBus> Bus;
    std::vector<std::string> Started, Completed;
    int BaseInterruption = 0;
};

// --- popup states ---

TEST_F(MissionFlowTest, PopupShowsTheButtonsOfTheMissionsState) {
    // The first three flags set the mission's state and the way the popup is opened; the last four
    // say which one button should then be visible.
    struct Case {
        const char* Name;
        bool InProgress, Fulfilled, Force;
        bool Accept, Confirm, Complete, Single;
    };
    // The rows run against one player and build on each other, so their order matters: the mission
    // is started in the second row, its interiors are given in the third, and neither is undone.
    // The last row has the same state as the third, and forcing alone swaps the complete button
    // for the single confirm button.
    const Case cases[] = {
        {"pending", false, false, false, true, false, false, false},
        {"running", true, false, false, false, true, false, false},
        {"fulfilled", true, true, false, false, false, true, false},
        {"forced", true, true, true, false, false, false, true},
    };
    auto transactor = Get<GameServices::Transactor>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Three rows ask for a running mission but it can be started once, so the later two find
        // it in progress and skip the start.
        if (c.InProgress && !User->MissionProgress->IsInProgress(MissionKey::First))
            ASSERT_TRUE(transactor->ExecuteMissionStart(MissionKey::First));
        if (c.Fulfilled) GiveRequiredInteriors(MissionKey::First);
        auto* popup = OpenPopup(MissionKey::First, c.Force);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Shown(popup->_acceptButton), c.Accept);
        EXPECT_EQ(Shown(popup->_confirmButtonGroup), c.Confirm);
        EXPECT_EQ(Shown(popup->_completeButton), c.Complete);
        EXPECT_EQ(Shown(popup->_singleConfirmButton), c.Single);
        EXPECT_FALSE(Shown(popup->_completeStamp));
        EXPECT_FALSE(popup->ActionTaken());
        if (std::string(c.Name) == "fulfilled") Shot("mission_info_popup_complete.png");
        if (std::string(c.Name) == "pending") Shot("mission_info_popup_accept.png");
        BackKey();
        StepSeconds(0.5);
        // The pointer is used after the popup has closed, which relies on closing to hide the
        // object and not destroy it.
        EXPECT_FALSE(popup->gameObject()->activeInHierarchy());
    }
}

TEST_F(MissionFlowTest, NewlyOwnedInteriorIsStruckOutOnceThenShownDone) {
    ASSERT_TRUE(Get<GameServices::Transactor>()->ExecuteMissionStart(MissionKey::First));
    GiveRequiredInteriors(MissionKey::First);
    auto* popup = OpenPopup(MissionKey::First);
    ASSERT_NE(popup, nullptr);
    // The cell is read again after the popup has been closed and reopened, so the test depends on
    // both showings using the same popup object.
    auto* cell = popup->_missionRequirementView->_requirementCells[0];
    ASSERT_TRUE(cell->gameObject()->activeSelf());
    // The strike is drawn after the popup has opened, so it needs time before the count and the
    // checkmark can be checked.
    StepSeconds(1.5);
    EXPECT_GE(cell->StrikeCount(), 1);
    EXPECT_TRUE(Shown(cell->_checkmark));
    Shot("mission_info_popup_struck.png");
    BackKey();
    StepSeconds(0.5);
    // Second showing: already seen, so loaded done at once.
    popup = OpenPopup(MissionKey::First);
    EXPECT_TRUE(Shown(cell->_checkmark));
    EXPECT_GE(cell->StrikeCount(), 1);
}

// --- accepting ---

TEST_F(MissionFlowTest, AcceptThroughThePopupStartsTheMission) {
    Runner->RunAcceptMissionAsync(MissionKey::First);
    StepSeconds(0.5);
    auto* popup = FindPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Runner->IsRunning());
    EXPECT_GT(System->InterruptionLock->Count(), BaseInterruption);
    EXPECT_EQ(LongtakeHolders(), 1);  // the tower is in long-take mode while the flow runs
    // A completion asked for while the question is open is refused.
    Runner->RunCompleteMissionAsync(MissionKey::First);
    // A running completion keeps a transaction open, so finding none here shows that the request
    // was turned away.
    EXPECT_FALSE(Get<GameServices::Transactor>()->IsRunning());
    popup->HandleOnClickAccept();
    popup->HandleOnClickAccept();  // a second press does nothing
    StepSeconds(0.5);
    EXPECT_TRUE(User->MissionProgress->IsInProgress(MissionKey::First));
    // The list holds exactly one entry, so the second press raised no second start.
    EXPECT_EQ(Started, std::vector<std::string>{MissionKey::First.ToString()});
    ExpectHoldsReleased();
}

TEST_F(MissionFlowTest, AcceptDeclinedOrRefusedChangesNothing) {
    // Both passes use the same mission, which works because neither may start it: the second pass
    // needs it still pending after the first.
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused transaction" : "closed with back key");
        Runner->RunAcceptMissionAsync(MissionKey::First);
        StepSeconds(0.5);
        auto* popup = FindPopup();
        ASSERT_NE(popup, nullptr);
        auto transactor = Get<GameServices::Transactor>();
        if (refuse) {
            // An unrelated transaction occupies the transactor, so the start that the accept
            // button asks for cannot begin.
            ASSERT_TRUE(transactor->Begin(Framework::TransactionType::AdRewardPencil));
            popup->HandleOnClickAccept();
        } else {
            BackKey();
        }
        StepSeconds(0.5);
        // Ended before the checks, because ExpectHoldsReleased demands that no transaction is
        // running.
        if (refuse) transactor->End();
        EXPECT_FALSE(User->MissionProgress->IsInProgress(MissionKey::First));
        EXPECT_TRUE(Started.empty());
        ExpectHoldsReleased();
    }
}

// --- completing ---

TEST_F(MissionFlowTest, CompleteRunsItsTransactionAndPaysThePencils) {
    auto transactor = Get<GameServices::Transactor>();
    ASSERT_TRUE(transactor->ExecuteMissionStart(MissionKey::First));
    GiveRequiredInteriors(MissionKey::First);
    // Taken after the start transaction, so the later difference comes from the completion alone.
    const auto pencils = User->PencilState->Pencil().Raw();
    const int done = User->MissionResult->TotalCompletedMissionCount();

    Runner->RunCompleteMissionAsync(MissionKey::First);
    EXPECT_TRUE(Runner->IsRunning());
    Runner->RunCompleteMissionAsync(MissionKey::First);  // refused: already running
    StepThroughCompletion(10);
    EXPECT_EQ(LevelUpsConfirmed, 1);
    // Exactly one more, although completion was asked for twice: the second request came while the
    // runner was busy.
    EXPECT_EQ(User->MissionResult->TotalCompletedMissionCount(), done + 1);
    EXPECT_FALSE(User->MissionProgress->IsInProgress(MissionKey::First));
    EXPECT_GT(User->PencilState->Pencil().Raw(), pencils);
    EXPECT_EQ(Completed, std::vector<std::string>{MissionKey::First.ToString()});
    ExpectHoldsReleased();
}

TEST_F(MissionFlowTest, CompleteRefusedByAnOpenTransactionShowsNothing) {
    auto transactor = Get<GameServices::Transactor>();
    ASSERT_TRUE(transactor->ExecuteMissionStart(MissionKey::First));
    GiveRequiredInteriors(MissionKey::First);
    const int done = User->MissionResult->TotalCompletedMissionCount();
    ASSERT_TRUE(transactor->Begin(Framework::TransactionType::AdRewardPencil));
    Runner->RunCompleteMissionAsync(MissionKey::First);
    // Checked before a single frame is stepped: the refusal comes within the call itself, and no
    // lock is left from the attempt.
    EXPECT_FALSE(Runner->IsRunning());
    EXPECT_EQ(System->InterruptionLock->Count(), BaseInterruption);
    transactor->End();
    // The transactor is free again by now, so these five seconds show that a refused request is
    // dropped and not tried again later.
    StepSeconds(5);
    EXPECT_EQ(User->MissionResult->TotalCompletedMissionCount(), done);
    EXPECT_TRUE(Completed.empty());
    ExpectHoldsReleased();
}

// One mission from the request to its reward, against the record: the accept popup,
// the start transaction, the interiors bought, the completion with its level-up popup
// showing the level the completion brings, and the reward paid.
TEST_F(MissionFlowTest, ScriptedMissionFromAcceptToCompletion) {
    auto transactor = Get<GameServices::Transactor>();
    const auto levelBefore = static_cast<int>(User->TowerLevel());
    const auto pencils = User->PencilState->Pencil().Raw();
    const auto& tables = GameData::Tables::Instance();
    // Collected from the tables before the mission runs, to be compared at the end with the
    // unlocks the completion wrote to the record.
    const auto unlocked = MissionRunner::CollectAndSortUnlockedInteriors(tables, MissionKey::First);

    Runner->RunAcceptMissionAsync(MissionKey::First);
    StepSeconds(0.5);
    auto* popup = FindPopup();
    ASSERT_NE(popup, nullptr);
    popup->HandleOnClickAccept();
    StepSeconds(0.5);
    ASSERT_TRUE(User->MissionProgress->IsInProgress(MissionKey::First));
    ExpectHoldsReleased();

    GiveRequiredInteriors(MissionKey::First);
    Runner->RunCompleteMissionAsync(MissionKey::First);
    StepThroughCompletion(0.5);
    // The completion is under way but not paid: the long-take hold and the transaction both have
    // to last until the popup is confirmed.
    EXPECT_EQ(LongtakeHolders(), 1);
    EXPECT_TRUE(transactor->IsRunning());  // open until the level-up popup is confirmed
    StepThroughCompletion(4);
    // Until the level-up popup is confirmed the transaction stays open and nothing is paid.
    StepThroughCompletion(8);
    EXPECT_EQ(LevelUpsConfirmed, 1);
    // The popup must show the level being reached and not the one being left: a tower at level 1
    // before the mission has to show "2".
    EXPECT_EQ(LevelShown, std::to_string(levelBefore + 1));
    EXPECT_EQ(static_cast<int>(User->TowerLevel()), levelBefore + 1);
    EXPECT_FALSE(User->MissionProgress->IsInProgress(MissionKey::First));
    EXPECT_EQ(User->PencilState->Pencil().Raw(), pencils + GameBase::Config::Mission_Reward_Pencil.Raw());
    // The reward's pencils flew to the HUD, which counted them in.
    StepSeconds(3);
    // The HUD counts its own pencil value, which trails the record while the pencils fly, so the
    // two are compared after three more seconds.
    EXPECT_EQ(Get<GameModels::DisplayValues>()->Pencil.Raw(), User->PencilState->Pencil().Raw());
    EXPECT_EQ(Completed, std::vector<std::string>{MissionKey::First.ToString()});
    for (const auto* row : unlocked) {
        SCOPED_TRACE(row->Key().ToString());
        EXPECT_TRUE((*User->InteriorUnlockRegistry)[row->Key()]);
    }
    ExpectHoldsReleased();
}

// The announcement of a new cat: after the delay the camera walks up to the move-in box
// while no camera handler may move it, the announcement ends with the toast, and the
// camera stays where the walk left it.
TEST_F(MissionFlowTest, NewCatAnnouncementWalksTheCameraToTheMoveInBox) {
    auto tower = Get<WorldObjects::TowerActor>();
    auto ownership = Get<Framework::CameraOwnership>();
    ASSERT_NE(tower->MoveInBox(), nullptr);
    Engine::Camera* camera = ownership->Camera();
    ASSERT_NE(camera, nullptr);
    const float startY = camera->transform()->position().y;
    const float boxY = tower->MoveInBox()->transform()->position().y;
    // The box must be well away from the camera, or the 0.01 tolerance below could not tell a
    // finished walk from a camera that never moved.
    ASSERT_GT(std::abs(boxY - startY), 0.5f);

    auto announcing = Runner->PlayNewCatAvailableLongtakeAsync(1.3f);
    // At 1.2 s the delay of 1.3 s has not run out, so the camera still stands at its start and its
    // handlers are not locked out.
    StepSeconds(1.2);
    EXPECT_FALSE(ownership->UpdateLock().IsLocked());
    EXPECT_NEAR(camera->transform()->position().y, startY, 0.01f);
    // Now at 1.8 s: the walk began at 1.3 s and ended at about 1.7 s. The camera has arrived, but
    // the lock stays until the announcement is over.
    StepSeconds(0.6);  // the walk takes 0.4 s
    EXPECT_TRUE(ownership->UpdateLock().IsLocked());
    EXPECT_NEAR(camera->transform()->position().y, boxY, 0.01f);
    EXPECT_EQ(Runner->NewCatAnnouncements(), 0);
    // At 4.3 s the announcement has been counted and the lock is gone; the unchanged height shows
    // that the release does not send the camera back.
    StepSeconds(2.5);
    EXPECT_EQ(Runner->NewCatAnnouncements(), 1);
    EXPECT_FALSE(ownership->UpdateLock().IsLocked());
    EXPECT_NEAR(camera->transform()->position().y, boxY, 0.01f);
}

// A level-up popup whose filling throws: the failure reaches the detached-task handler
// and every hold, the busy flag and the transaction are released.
class ThrowingLevelUp final : public Engine::Component, public GameFeature::MissionFlow::ITowerLevelUpContents {
public:
    // The runner fills the popup through this interface, so the throw comes in the middle of a
    // completion, with the transaction open and the holds taken.
    void LoadContents(GameBase::TowerLevel, MissionKey, const std::vector<const GameData::InteriorInfo*>&) override {
        throw std::runtime_error("level-up failed");
    }
};

TEST_F(MissionFlowTest, BusyFlagAndLocksAreReleasedAfterAThrow) {
    // Registered before the completion is requested, so that the runner loads this popup when it
    // reaches the level-up step.
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(MissionRunner::LevelUpPopupAddress, [] {
        return std::make_shared<Engine::Prefab>(Engine::Prefab::UI(MissionRunner::LevelUpPopupAddress, [](Engine::GameObject& root) {
            root.AddComponent<ThrowingLevelUp>();
        }));
    });
    auto transactor = Get<GameServices::Transactor>();
    ASSERT_TRUE(transactor->ExecuteMissionStart(MissionKey::First));
    GiveRequiredInteriors(MissionKey::First);
    Runner->RunCompleteMissionAsync(MissionKey::First);
    // This popup has no button to confirm, so skipping the stories is enough to reach the throw.
    StepSkippingStories(10);
    ASSERT_EQ(Failures.size(), 1u);
    // The message is compared as well, so that a failure from elsewhere in the flow cannot pass
    // for the planned one.
    EXPECT_EQ(Failures[0], "level-up failed");
    Failures.clear();
    ExpectHoldsReleased();
    // The tap mask is not among the holds that ExpectHoldsReleased looks at, so it is checked
    // here; left in place, it would keep blocking taps.
    EXPECT_EQ(static_cast<Core::LayerMask>(*System->GlobalTapGestureMask), Core::LayerMask::AllInteractable);
    // The runner takes the next request.
    EXPECT_TRUE(transactor->Begin(Framework::TransactionType::AdRewardPencil));
    transactor->End();
}

}  // namespace
