// The difficulty selector over the tower: Hard locked for a new player (the locked cell
// and its alert, the popup staying open), the rule that opens Hard, a completed
// difficulty refused, choosing another difficulty stored per save and announced once,
// the same one closing without either, and a picture of the popup.
#include <optional>

#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/PopupStack.h"
#include "GameFeature.NonogramDifficultySelector/NonogramDifficultySelector.h"
#include "GameModels/GameSnapshotIO.h"
#include "GameModels/NonogramProgressModel.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "GameServices/GameEventBus.h"
#include "TowerFixture.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Text.h"

namespace {

namespace NG = GameBase::Nonogram;
using GameFeature::NonogramDifficultySelector::NonogramDifficultyCell;
using GameFeature::NonogramDifficultySelector::NonogramDifficultySelector;

// Tests run against the popup opened over a running tower, and look at three things: the stored
// preference, the announcements gathered in Announced, and how many popups are open.
class DifficultySelectorTest : public TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        EnterTowerFromTitle();
        StepSeconds(1.5);
        Record = Get<GameModels::UserData>();
        Pref = Get<GameModels::UserPref>();
        // Hooked up only after the tower has been entered, so Announced holds what a test causes
        // and nothing from the entry itself. The handler captures this fixture and writes to its
        // member.
        Get<GameServices::GameEventBus>()->OnNonogramDifficultyChanged = [this](NG::NonogramDifficulty d) { Announced.push_back(d); };
    }
    // Opens the popup and runs half a second of frames before looking at the task. An unfinished
    // or failed open is reported here and gives null, so callers assert on the pointer before they
    // touch a cell.
    NonogramDifficultySelector* Open() {
        auto open = Get<Framework::PopupOpener>()->OpenAsync(NonogramDifficultySelector::Address);
        StepSeconds(0.5);
        EXPECT_TRUE(open.IsCompletedSuccessfully()) << (open.IsFaulted() ? "faulted" : "pending");
        // Asking a faulted task for its result throws the stored exception, which puts the real
        // cause into the test log and not just the word "faulted".
        if (open.IsFaulted()) try { open.Result(); } catch (const std::exception& e) { ADD_FAILURE() << e.what(); }
        return open.IsCompletedSuccessfully() ? open.Result()->GetComponent<NonogramDifficultySelector>() : nullptr;
    }
    // Calls the cell's click handler directly, without going through the event system, then steps
    // 0.4 seconds so that a popup it opens or closes has settled before the count is read.
    static void Tap(NonogramDifficultyCell* cell) {
        Engine::PointerEventData e;
        cell->OnPointerClick(e);
        StepSeconds(0.4);
    }
    // An absolute number would depend on what the tower already shows, so tests compare this with
    // a count taken earlier in the same test.
    int OpenPopups() const { return Get<Framework::PopupStack>()->ContainerCount(); }

    std::shared_ptr<GameModels::UserData> Record;
    std::shared_ptr<GameModels::UserPref> Pref;
    std::vector<NG::NonogramDifficulty> Announced;
};

TEST_F(DifficultySelectorTest, ANewPlayerSeesHardLockedAndTappingItOnlyExplains) {
    NonogramDifficultySelector* selector = Open();
    ASSERT_NE(selector, nullptr);
    NonogramDifficultyCell* normal = selector->_normalDifficultyCell;
    NonogramDifficultyCell* hard = selector->_hardDifficultyCell;
    EXPECT_FALSE(normal->_isLocked);
    EXPECT_TRUE(normal->_selectedGroup->activeSelf());
    // No result is recorded yet, and 780 is the number of Normal levels. The completed-difficulty
    // test fills exactly that many.
    EXPECT_EQ(normal->_progressText->text(), "0/780");
    EXPECT_TRUE(hard->_isLocked);
    EXPECT_TRUE(hard->_lockedContainer->activeSelf());
    EXPECT_FALSE(hard->_progressBar->activeSelf());
    // Looks only for the number, so the wording around it may change. It must agree with the
    // threshold of twelve levels checked in the next test.
    EXPECT_NE(hard->_lockedDescText->text().find("12"), std::string::npos);
    Shot("nonostart_difficulty_selector.png");

    // Taken with the selector already open. One more afterwards therefore means the alert came on
    // top, while a selector that closed as the alert opened would leave the count unchanged.
    const int before = OpenPopups();
    Tap(hard);
    EXPECT_EQ(OpenPopups(), before + 1) << "the alert opens over the selector, which stays";
    EXPECT_EQ(Pref->NonogramGame.SelectedDifficulty(), NG::NonogramDifficulty::Normal);
    EXPECT_TRUE(Announced.empty());
}

// Each way to open Hard is tried with the others out of play, because any one of them is enough
// and a leftover would hide a broken rule. The progress boundary lies between 11, still locked,
// and 12, open.
TEST_F(DifficultySelectorTest, HardOpensByProgressASavedFirstHardBoardOrTheTwelfthNormalLevel) {
    EXPECT_FALSE(NonogramDifficultySelector::IsHardModeUnlocked(*Record));
    (*Record->NonogramProgress)[NG::NonogramDifficulty::Normal] = static_cast<NG::NonogramLevelIndex>(11);
    EXPECT_FALSE(NonogramDifficultySelector::IsHardModeUnlocked(*Record)) << "eleven levels behind";
    (*Record->NonogramProgress)[NG::NonogramDifficulty::Normal] = static_cast<NG::NonogramLevelIndex>(12);
    EXPECT_TRUE(NonogramDifficultySelector::IsHardModeUnlocked(*Record));
    (*Record->NonogramProgress)[NG::NonogramDifficulty::Normal] = NG::NonogramLevelIndex::First;
    // Indices start at zero, so 11 is the twelfth level. Progress was put back to the first level
    // just before, so this single result opens Hard although none of the eleven earlier levels has
    // one.
    Record->GetNonogramResultRepo(NG::NonogramDifficulty::Normal).SetCompleted(static_cast<NG::NonogramLevelIndex>(11), 1);
    EXPECT_TRUE(NonogramDifficultySelector::IsHardModeUnlocked(*Record));

    // A second record without results or progress, so the completed twelfth level in Record cannot
    // answer for the checks that follow.
    auto fresh = GameModels::UserData::CreateNewbie(Core::StandardTime(100));
    const NG::NonogramLevelKey hard0{NG::NonogramDifficulty::Hard, NG::NonogramLevelIndex::First};
    // The board is stored under the level key alone, with no record passed in, so the rule can
    // find it for this new record too.
    ASSERT_TRUE(GameModels::GameSnapshotIO::Save(hard0, GameModels::GameSnapshot(std::vector<std::uint8_t>(1 + 7, 0))));
    EXPECT_TRUE(NonogramDifficultySelector::IsHardModeUnlocked(*fresh)) << "a started first Hard level";
    // Removed so that the last check rests on Hard progress alone. Index 1 there means the player
    // has moved past the first Hard level.
    GameModels::GameSnapshotIO::Delete(hard0);
    (*fresh->NonogramProgress)[NG::NonogramDifficulty::Hard] = static_cast<NG::NonogramLevelIndex>(1);
    EXPECT_TRUE(NonogramDifficultySelector::IsHardModeUnlocked(*fresh));
}

TEST_F(DifficultySelectorTest, ChoosingHardStoresAndAnnouncesItOnceAndChoosingTheSameOneOnlyCloses) {
    (*Record->NonogramProgress)[NG::NonogramDifficulty::Normal] = static_cast<NG::NonogramLevelIndex>(12);
    // Counted before the selector opens, so returning to this number after a tap shows that the
    // selector closed and that no alert was left behind.
    const int base = OpenPopups();
    NonogramDifficultySelector* selector = Open();
    ASSERT_NE(selector, nullptr);
    ASSERT_FALSE(selector->_hardDifficultyCell->_isLocked);
    Tap(selector->_hardDifficultyCell);
    EXPECT_EQ(Pref->NonogramGame.SelectedDifficulty(), NG::NonogramDifficulty::Hard);
    EXPECT_EQ(Announced, std::vector<NG::NonogramDifficulty>{NG::NonogramDifficulty::Hard});
    EXPECT_EQ(OpenPopups(), base) << "a choice closes the popup";

    // The first popup has closed, so its pointer is replaced by that of a newly opened one. Its
    // cells show the selection as stored by the first tap.
    selector = Open();
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->_hardDifficultyCell->_selectedGroup->activeSelf());
    EXPECT_FALSE(selector->_normalDifficultyCell->_selectedGroup->activeSelf());
    Tap(selector->_hardDifficultyCell);
    // Announced is not cleared between the two taps, so a size of one covers both: the first added
    // Hard and the second added nothing.
    EXPECT_EQ(Announced.size(), 1u) << "the same difficulty is not announced again";
    EXPECT_EQ(OpenPopups(), base);
}

// Normal is the selected difficulty for a new player, so the tap would merely close the popup if
// completion were not checked before the "same difficulty" case.
TEST_F(DifficultySelectorTest, AFullyCompletedDifficultyIsRefusedEvenWhenSelected) {
    auto& normal = Record->GetNonogramResultRepo(NG::NonogramDifficulty::Normal);
    // Fills indices 0 to 779 and leaves the progress value alone, so both the completed state and
    // the "780/780" text have to come from the results.
    for (int i = 0; i < 780; ++i) normal.SetCompleted(static_cast<NG::NonogramLevelIndex>(i), 1);
    NonogramDifficultySelector* selector = Open();
    ASSERT_NE(selector, nullptr);
    NonogramDifficultyCell* cell = selector->_normalDifficultyCell;
    EXPECT_TRUE(cell->_isCompleted);
    EXPECT_EQ(cell->_progressText->text(), "780/780");
    EXPECT_TRUE(cell->_completedText->gameObject()->activeSelf());
    EXPECT_TRUE(cell->_progressShine->activeSelf());
    const int before = OpenPopups();
    Tap(cell);
    EXPECT_EQ(OpenPopups(), before + 1) << "the alert; the selector stays";
    EXPECT_TRUE(Announced.empty());
}

}  // namespace
