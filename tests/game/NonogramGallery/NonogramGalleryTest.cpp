// The level gallery: the theme reward paid once under a double click, the carousel's
// button for new, saved, completed and locked levels, snapping and stepping, leaving
// for a level, the presenter's pages and texts, and flat memory while the lobby scrolls
// through every theme.
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "GalleryFixture.h"
#include "GameBase/Config.h"
#include "GameData/Texts.h"
#include "GameModels/NotiBadgeRegistry.h"
#include "GameFeature.NonogramGallery/NonogramGalleryCatTalkingFxPlayer.h"
#include "GameFeature.NonogramGallery/NonogramThumbnail.h"
#include "engine/Assets/Texture2D.h"
#include "engine/Render/Texture.h"
#include "engine/Tasks/TaskCompletionSource.h"
#include "engine/Tasks/Tasks.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

using namespace GalleryTest;
using Keys = Localization::NonogramGalleryPopup;

namespace {

// The first normal theme. Its twelve levels start at NonogramLevelKey::Normal_First, and the
// expected stars, arrows and keys below build on that.
constexpr NonogramThemeKey Nature{1};
const NonogramThemeKey FirstHard = NonogramThemeCollection::ToKey(NonogramThemeIndex::First, NonogramDifficulty::Hard);

// Collects the badges still in play. Destruction is requested first and carried out later, so a
// badge on its way out can still hang in the hierarchy and has to be left out here.
std::vector<NonogramThemeCompleteBadge*> Badges(Engine::GameObject* root) {
    std::vector<NonogramThemeCompleteBadge*> out;
    for (auto* b : root->transform()->GetComponentsInChildren<NonogramThemeCompleteBadge>())
        if (!b->gameObject()->IsDestroyRequested()) out.push_back(b);
    return out;
}

// Enters at the button's pointer handler, as the event system would, and does not invoke onClick
// directly. No raycast takes place, so position and overlap play no part.
void Click(Engine::Button* button) {
    Engine::PointerEventData e;
    button->OnPointerClick(e);
}

}  // namespace

// --- the theme reward ---

class GalleryRewardTest : public GalleryFixture {
protected:
    // A reward needs both parts: the cleared levels and the mark in the badge registry.
    // AnUnmarkedThemePaysNothing shows the first without the second.
    void FinishNature(int stars) {
        ClearTheme(Nature, stars);
        Data->NotiBadgeRegistry->Mark(NonogramGalleryRules::ThemeDoneBadge(Nature));
    }
    int RewardTransactions = 0;
    // Counts finished reward transactions from this call on, so it has to be called before the
    // claim. The fixture itself is the subscription's owner.
    void CountRewards() {
        Notifier->SubscribeTransaction(this, Framework::TransactionType::NonogramThemeReward, [this] { ++RewardTransactions; });
    }
};

TEST_F(GalleryRewardTest, ADoubleClickOnTheBadgePaysOnceThroughOneTransaction) {
    FinishNature(3);
    CountRewards();
    const auto goldBefore = Data->Wallet->Gold();
    Open();
    auto badges = Badges(Root);
    ASSERT_EQ(badges.size(), 1u) << "only the finished theme shows its badge";
    EXPECT_EQ(badges[0]->Theme, Nature);
    // The badge shows its full star by leaving the override equal to the plain sprite. The bronze
    // look in the next test is an override that differs.
    EXPECT_EQ(badges[0]->StarImage->overrideSprite(), badges[0]->StarImage->sprite()) << "a perfect theme keeps the full star";

    // Cleared just before the claim, so that finding it set afterwards is the claim's doing and
    // not left over from preparing the record.
    Flag->IsDirty = false;
    // No frame runs between the two clicks, so the badge object is still there for the second one
    // and the refusal cannot rest on its being gone.
    Click(badges[0]->Button);
    Click(badges[0]->Button);  // the second tap of a double click, before the badge goes
    EXPECT_FALSE(Lobby()->ClaimReward(*badges[0])) << "a direct second claim pays nothing either";
    EXPECT_EQ(Data->Wallet->Gold(), goldBefore + GameBase::Config::NonogramThemeComplete_Reward);
    EXPECT_EQ(RewardTransactions, 1);
    // The claim takes the mark away, and a theme without its mark is not paid. This also keeps the
    // badge from coming back when the row is filled again.
    EXPECT_FALSE(Data->NotiBadgeRegistry->IsMarked(NonogramGalleryRules::ThemeDoneBadge(Nature)));
    EXPECT_TRUE(Flag->IsDirty);
    EXPECT_FALSE(Tx->IsRunning()) << "the transaction is closed";

    // Forty frames are about 0.67 s, a little past the half second the badge stays.
    Frame(40);  // 0.5 s later the badge has gone
    EXPECT_TRUE(Badges(Root).empty());
    // Scrolled away and back: the row is filled again, without a badge.
    Lobby()->ScrollBy(20);
    Frame();
    Lobby()->ScrollBy(-20);
    Frame();
    EXPECT_TRUE(Badges(Root).empty());
}

TEST_F(GalleryRewardTest, ARefusedTransactionPaysNothingAndKeepsTheBadgeForAnotherTry) {
    FinishNature(2);
    const auto goldBefore = Data->Wallet->Gold();
    Open();
    auto* badge = Badges(Root).at(0);
    EXPECT_NE(badge->StarImage->overrideSprite(), badge->StarImage->sprite()) << "a theme with fewer stars shows bronze";

    // With a transaction already open, the claim's own one cannot begin. It has to fail before it
    // touches the gold or the mark.
    ASSERT_TRUE(Tx->Begin(Framework::TransactionType::NonogramWin));  // another flow holds the transactor
    Click(badge->Button);
    Tx->End();
    EXPECT_EQ(Data->Wallet->Gold(), goldBefore);
    EXPECT_TRUE(Data->NotiBadgeRegistry->IsMarked(NonogramGalleryRules::ThemeDoneBadge(Nature)));
    // The button must not stay switched off after a refused claim, or the player could not try
    // again.
    EXPECT_TRUE(badge->Button->interactable());

    Click(badge->Button);
    EXPECT_EQ(Data->Wallet->Gold(), goldBefore + GameBase::Config::NonogramThemeComplete_Reward);
}

TEST_F(GalleryRewardTest, AnUnmarkedThemePaysNothing) {
    ClearTheme(Nature, 3);  // finished, but the reward was claimed before
    Open();
    EXPECT_TRUE(Badges(Root).empty());
    // Skips the lobby and asks the transaction itself, which must refuse as well and leave the
    // transactor free.
    EXPECT_FALSE(NonogramThemeRewardTransaction::Execute(*Tx, *Data, Nature));
    EXPECT_FALSE(Tx->IsRunning());
}

// --- the carousel ---

struct ActionCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* Name;
    bool Hard;
    int Level;          // 1-based level shown
    // Counts from 0, unlike Level: a progress of 1 points at level 2.
    int Progress;       // the difficulty's progress index
    int ClearedStars;   // stars of the shown level (0: not cleared)
    bool Snapshot;
    LevelActionType Expected;
    Keys Text;
    // The price belongs to starting a level anew; continuing, replaying and locked levels show
    // none.
    bool CostShown;
};

// Serves the table of cases and the plain tests further down. The plain ones have no parameter and
// must not call GetParam.
class GalleryCarouselTest : public GalleryFixture, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(GalleryCarouselTest, TheActionButtonFollowsTheLevelsState) {
    const ActionCase& c = GetParam();
    const NonogramThemeKey theme = c.Hard ? FirstHard : Nature;
    (*Data->NonogramProgress)[c.Hard ? NonogramDifficulty::Hard : NonogramDifficulty::Normal] =
        static_cast<NonogramLevelIndex>(c.Progress);
    // Zero stars leaves the level without any result, which is different from a result with few
    // stars.
    if (c.ClearedStars) Clear(theme, c.Level, c.ClearedStars);
    if (c.Snapshot) Snapshots.insert(NonogramGalleryRules::ToLevelKey(theme, c.Level).Flat());
    // The record is complete before the popup opens. Level counts from 1 and the key from 0, so
    // level 2 becomes index 1.
    Open(NonogramThemeLevelKey{theme, NonogramThemeLevelUtils::FromIndex(c.Level - 1)});

    auto* inner = Inner();
    ASSERT_TRUE(inner->gameObject()->activeInHierarchy());
    EXPECT_EQ(inner->_actionType, c.Expected);
    EXPECT_EQ(inner->_actionButtonText->text(), GameData::Texts::Get(c.Text));
    EXPECT_EQ(inner->_actionButton_PlayCost->activeSelf(), c.CostShown);
    // A hard level costs 2 to play and a normal one costs 1.
    if (c.CostShown) EXPECT_EQ(inner->_actionButton_PlayCostText->text(), c.Hard ? "2" : "1");
    const bool locked = c.Expected == LevelActionType::Locked;
    // Compares two truth values, so the inactive sprite must be there when locked and must be
    // absent in every other state.
    EXPECT_EQ(inner->_actionButton->overrideSprite() == inner->_actionButtonInactiveSprite, locked);
    // The arrows disappear at the ends: no left one at level 1, no right one at the theme's last
    // level, which the Completed case reaches with level 12.
    EXPECT_EQ(inner->_leftButton->activeSelf(), c.Level != 1);
    EXPECT_EQ(inner->_rightButton->activeSelf(), c.Level != NonogramThemeKeyUtils::LevelCount(theme));
    // The centred level's cell shows its name only once cleared.
    auto* cell = static_cast<NonogramLevelCell*>(inner->_listView->GetShownItemByItemIndexOrDefault(c.Level - 1));
    ASSERT_NE(cell, nullptr);
    // Clearing alone decides about the name and the cover. A saved level that has not been cleared
    // still shows question marks.
    EXPECT_EQ(cell->NameText->text() == "???", c.ClearedStars == 0);
    EXPECT_EQ(cell->Hidden->activeSelf(), c.ClearedStars == 0);
}

// The cases also fix which state wins. A snapshot beats a cleared level, so SavedAndCleared
// continues and does not replay. Level 3 at progress 1 has index 2 and lies beyond it, so it is
// locked, while level 2 at the same progress can be played. On hard, level 1 is locked at progress
// 0 although its index equals the progress.
INSTANTIATE_TEST_SUITE_P(
    States, GalleryCarouselTest,
    ::testing::Values(
        ActionCase{"NewReached", false, 1, 0, 0, false, LevelActionType::Play, Keys::Button_Play, true},
        ActionCase{"NewBeyondProgress", false, 3, 1, 0, false, LevelActionType::Locked, Keys::Button_NotYetCompleted, false},
        ActionCase{"Saved", false, 2, 1, 0, true, LevelActionType::Continue, Keys::Button_Continue, false},
        ActionCase{"SavedAndCleared", false, 2, 5, 2, true, LevelActionType::Continue, Keys::Button_Continue, false},
        ActionCase{"Completed", false, 12, 12, 3, false, LevelActionType::Replay, Keys::Replay_Button, false},
        ActionCase{"HardFirstLevelIsLocked", true, 1, 0, 0, false, LevelActionType::Locked, Keys::Button_NotYetCompleted, false},
        ActionCase{"HardReached", true, 2, 1, 0, false, LevelActionType::Play, Keys::Button_Play, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// The content moves left as the level rises, so X is negative: minus 1.5 pitches lies halfway
// between indices 1 and 2 and gives 2, minus 2.5 gives 2 as well, and minus 0.5 gives 0. Just past
// halfway, 0.51 gives 1. Positions outside the row are clamped to the first or last index, here 0
// and 11 for twelve levels.
TEST(GalleryRulesTest, SnappingRoundsHalfwayToTheEvenLevel) {
    const float pitch = 676;
    struct Case {
        float X;
        int Expected;
    } cases[] = {{0, 0}, {-pitch * 0.5f, 0}, {-pitch * 1.5f, 2}, {-pitch * 2.5f, 2}, {-pitch * 0.51f, 1},
                 {pitch * 3, 0}, {-pitch * 40, 11}};
    for (const auto& c : cases) EXPECT_EQ(NonogramGalleryRules::SnapIndex(c.X, pitch, 12), c.Expected) << c.X;
}

TEST_F(GalleryCarouselTest, StepButtonsKeysAndTheWheelMoveTheCarouselAndSettle) {
    ClearTheme(Nature, 3);
    Open(NonogramThemeLevelKey{Nature, NonogramThemeLevel::First});
    auto* inner = Inner();
    inner->HandleOnClickRightButton();
    // One and a half seconds let the movement finish, so the position can be compared with a whole
    // number of pitches.
    Frame(90);
    EXPECT_EQ(inner->_nearestLevelIndex, 1);
    EXPECT_NEAR(inner->ContentX(), -inner->Pitch(), 0.5f);

    // The key is down for a single frame and then released, which must give one step and no more:
    // from index 1 to 2.
    Engine::Input::QueueKey(Engine::KeyCode::RightArrow, true);
    Frame();
    Engine::Input::QueueKey(Engine::KeyCode::RightArrow, false);
    Frame(90);
    EXPECT_EQ(inner->_nearestLevelIndex, 2);

    Engine::Input::QueueScroll({0, 1});  // the wheel away from the user steps left
    Frame(90);
    EXPECT_EQ(inner->_nearestLevelIndex, 1);

    // A drag released between two levels settles on the nearer one.
    inner->OnBeginDrag();
    // At 2.3 pitches the content is nearer to index 2 than to 3. Moving it between the begin and
    // end calls stands for the finger's movement.
    inner->_listView->Content->SetAnchoredPosition({-inner->Pitch() * 2.3f, 0});
    inner->OnEndDrag();
    Frame(90);
    EXPECT_EQ(inner->_nearestLevelIndex, 2);
    EXPECT_NEAR(inner->ContentX(), -inner->Pitch() * 2, 0.5f);
    // Once settled, the tween is off and no longer pulls at the content.
    EXPECT_FALSE(inner->_shouldTween);
}

// --- leaving for a level ---

TEST_F(GalleryCarouselTest, PlayingAsksTheTowerAndClosesOnlyWhenTheLevelStarted) {
    std::vector<NonogramLevelKey> asked;
    bool canPay = false;
    // Keeps the level's opening pending until the test completes it, so the time between paying
    // and being shown can be looked at.
    Engine::TaskCompletionSource<void> shown;
    Bus->RequestNonogramPlayLevel = [&](NonogramLevelKey key) -> GameServices::GameEventBus::OptionalTask {
        asked.push_back(key);
        // An empty result means that the level was not started, for instance because it could not
        // be paid for. A task means that it was, and that it ends once the level is shown.
        if (!canPay) return std::nullopt;
        return shown.Task();
    };
    Open(NonogramThemeLevelKey{Nature, NonogramThemeLevel::First});
    // A Ref turns false when its object is destroyed, so the exit can still be asked about after
    // the popup has gone.
    const Engine::Ref<NonogramGalleryExit> exit(Root->GetComponent<NonogramGalleryExit>());

    Inner()->HandleOnClickReplayButton();
    Frame();
    ASSERT_EQ(asked.size(), 1u);
    // The handler of the single action button is named for replay, but it acts on the level's
    // state. This level is new, so the play request is the one that arrives.
    EXPECT_EQ(asked[0], NonogramLevelKey::Normal_First);
    EXPECT_FALSE(Root->IsDestroyRequested()) << "not paid for: the gallery stays open";

    canPay = true;
    Inner()->HandleOnClickReplayButton();
    Frame();
    EXPECT_FALSE(Root->IsDestroyRequested()) << "waits until the level has been shown";
    // The waiting code continues inside this call: the next two lines see the exit under way
    // without another frame.
    shown.TrySetResult();
    EXPECT_TRUE(exit->_exitToNonogramGame) << "so the tower music is not started again";
    EXPECT_TRUE(Root->IsDestroyRequested());
    // The destruction was requested above and is carried out in this frame.
    Frame();
    EXPECT_FALSE(exit) << "the popup has gone";
}

TEST_F(GalleryCarouselTest, ACompletedLevelReplaysAndALockedOneOnlyGivesFeedback) {
    Clear(Nature, 1, 3);
    std::vector<NonogramLevelKey> replays, plays;
    Bus->RequestNonogramReplayLevel = [&](NonogramLevelKey key) {
        replays.push_back(key);
        // The replay counts as shown at once, so the gallery can close within the click.
        return Engine::Tasks::CompletedTask();
    };
    Bus->RequestNonogramPlayLevel = [&](NonogramLevelKey key) -> GameServices::GameEventBus::OptionalTask {
        plays.push_back(key);
        return std::nullopt;
    };
    Open(NonogramThemeLevelKey{Nature, NonogramThemeLevelUtils::FromIndex(4)});  // level 5: locked
    Inner()->HandleOnClickReplayButton();
    EXPECT_TRUE(plays.empty());
    // The locked level's cell gets the speech bubble as a direct child. It is found by name, and
    // no frame is needed between the click and the check.
    auto* cell = Inner()->_listView->GetShownItemByItemIndexOrDefault(4);
    bool bubble = false;
    for (int i = 0; i < cell->transform()->childCount(); ++i)
        bubble |= cell->transform()->GetChild(i)->gameObject()->GetName() == "SpeechBubble";
    EXPECT_TRUE(bubble);

    // The level passed here counts from 1, as the replay of Normal_First shows. The same handler
    // as before now replays, since this level has been cleared.
    Inner()->LoadContents(Nature, 1);
    Inner()->HandleOnClickReplayButton();
    ASSERT_EQ(replays.size(), 1u);
    EXPECT_EQ(replays[0], NonogramLevelKey::Normal_First);
    EXPECT_TRUE(Root->IsDestroyRequested()) << "the replay has been shown: the gallery closes";
    EXPECT_TRUE(plays.empty());
}

// --- the presenter ---

TEST_F(GalleryFixture, PagesAndProgressTexts) {
    // The lobby adds up the stars of both difficulties, 3 + 2 = 5. A theme's page counts its own:
    // 3 of 36 for Nature, which is three for each of twelve levels, and 2 of 24 for the hard
    // theme.
    Clear(Nature, 1, 3);
    Clear(FirstHard, 2, 2);
    Open();
    auto* presenter = Presenter();
    EXPECT_FALSE(presenter->IsInnerShown());
    EXPECT_EQ(presenter->_progressText->text(), "5 / 3924");
    EXPECT_FALSE(presenter->Invoke()) << "the lobby leaves the back key to the popup";

    presenter->HandleOnClickThemeCell(FirstHard);
    EXPECT_TRUE(presenter->IsInnerShown());
    EXPECT_EQ(presenter->_progressText->text(), "2 / 24");
    // The return value tells whether the back key was used up. On a theme's page it is, and leads
    // back to the lobby; in the lobby it is not.
    EXPECT_TRUE(presenter->Invoke());
    EXPECT_FALSE(presenter->IsInnerShown());
    EXPECT_EQ(presenter->_progressText->text(), "5 / 3924");
    presenter->HandleOnClickThemeCell(Nature);
    EXPECT_EQ(presenter->_progressText->text(), "3 / 36");
}

TEST_F(GalleryFixture, OpenedAtALevelTheLobbyLoadsOnTheFirstReturnAtThatTheme) {
    const NonogramThemeKey theme{40};
    Open(NonogramThemeLevelKey{theme, NonogramThemeLevelUtils::FromIndex(2)});
    EXPECT_TRUE(Presenter()->IsInnerShown());
    EXPECT_EQ(Inner()->_nearestLevelIndex, 2);
    // The lobby is not filled while a level's page is opened directly. Its first loading waits for
    // the return, and then has to start at the theme the player came from.
    EXPECT_FALSE(Lobby()->IsContentsLoaded());
    EXPECT_TRUE(Presenter()->Invoke());
    Frame();
    ASSERT_TRUE(Lobby()->IsContentsLoaded());
    // Two themes share a row, so positions 38 and 39 in the list both belong to row 19. The
    // expected scroll position is that many rows, each with its spacing.
    const int row = Lobby()->_themeList->IndexOf(theme) / 2;
    EXPECT_FLOAT_EQ(Lobby()->ContentY(), (Lobby()->_rowSize + Lobby()->_listView->Space) * row);
    EXPECT_FALSE(Presenter()->Invoke());
}

TEST_F(GalleryFixture, UnplayedThemesShowTheMysteryLookAndAnOddListHidesTheLastCell) {
    // A single star on one level is enough for Nature to count as played; every other theme in
    // view stays a mystery and holds no picture.
    Clear(Nature, 1, 1);
    Open();
    auto cells = Root->transform()->GetComponentsInChildren<NonogramThemeCell>();
    ASSERT_FALSE(cells.empty());
    for (auto* cell : cells) {
        const bool played = cell->LoadedNonogramThemeKey == Nature;
        EXPECT_EQ(cell->_isMystery, !played);
        EXPECT_EQ(cell->LevelImage->gameObject()->activeSelf(), played);
        EXPECT_EQ(cell->LevelImage->texture() != nullptr, played);
        EXPECT_EQ(cell->NameText_Mystery->activeSelf(), !played);
    }
    // The check on the last row needs an odd number of themes. With an even one, both places would
    // be filled and the hidden cell would not occur.
    ASSERT_EQ(Lobby()->ThemeCount() % 2, 1);
    // Far more than the list is long, so it stops at the end with the last row in view.
    Lobby()->ScrollBy(1000);
    Frame(2);
    auto* lastRow = Lobby()->_listView->GetShownItemByItemIndexOrDefault(Lobby()->RowCount() - 1);
    ASSERT_NE(lastRow, nullptr);
    EXPECT_TRUE(lastRow->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(lastRow->transform()->GetChild(1)->gameObject()->activeSelf());
}

// --- memory while scrolling ---

TEST_F(GalleryFixture, ScrollingThroughEveryThemeKeepsOnlyTheShownPicturesAndMakesNoTextures) {
    // One cleared level per theme makes each of them played, so every visible cell has to hold a
    // picture.
    for (int i = 0; i < NonogramThemeCollection::NormalThemeCount; ++i)
        Clear(NonogramThemeCollection::ToKey(static_cast<NonogramThemeIndex>(i), NonogramDifficulty::Normal), 1, 3);
    for (int i = 0; i < NonogramThemeCollection::HardThemeCount; ++i)
        Clear(NonogramThemeCollection::ToKey(static_cast<NonogramThemeIndex>(i), NonogramDifficulty::Hard), 1, 3);
    Open();

    // The textures are collected by address, which is enough to count how many different ones were
    // used.
    std::set<const Engine::Texture*> buffers;  // every texture a cell ever showed
    std::set<NonogramThemeKey> shownThemes;
    std::size_t peakCells = 0;
    float lastY = -1;
    // Ends when a scroll no longer moves the content, which is the bottom of the list. lastY
    // starts at -1 so that the first round at position 0 is not taken for the end, and 2000 steps
    // bound the loop.
    for (int step = 0; step < 2000 && Lobby()->ContentY() != lastY; ++step) {
        lastY = Lobby()->ContentY();
        Lobby()->ScrollBy(0.25f);
        Frame();
        // Inactive cells are included on purpose: those waiting for reuse must have let go of
        // their picture, and they count towards the peak.
        auto cells = Root->transform()->GetComponentsInChildren<NonogramThemeCell>(true);
        peakCells = std::max(peakCells, cells.size());
        for (auto* cell : cells) {
            if (!cell->gameObject()->activeInHierarchy()) {
                ASSERT_EQ(cell->LevelImage->texture(), nullptr) << "a cell out of view holds no picture";
                continue;
            }
            shownThemes.insert(cell->LoadedNonogramThemeKey);
            ASSERT_NE(cell->LevelImage->texture(), nullptr) << "every theme is played here";
            buffers.insert(cell->LevelImage->texture().get());
        }
    }
    EXPECT_EQ(shownThemes.size(), static_cast<std::size_t>(Lobby()->ThemeCount())) << "every theme was shown";
    // At most six rows of two cells may exist, however many themes there are.
    EXPECT_LE(peakCells, 2u * 6u) << "rows are reused, not made per theme";
    // One texture per cell is the most that can appear if pictures are redrawn in place. A texture
    // made per theme would go past this during the scroll.
    EXPECT_LE(buffers.size(), peakCells) << "pictures are drawn into the cells' own textures, none made per theme";
}

TEST(GalleryThumbnailTest, APictureIsEnlargedUprightIntoTheCellsOwnTexture) {
    using Engine::Color32;
    const Color32 red(255, 0, 0, 255), blue(0, 0, 255, 255), clear(0, 0, 0, 0);
    // 2 x 1, bottom row first: red left, blue right.
    Engine::Texture2D wide("wide", 2, 1, {red, blue});
    std::shared_ptr<Engine::Texture> target;
    // The target is still null, so this first drawing makes the texture. A picture of 2 by 1 fits
    // a square of 4 at twice its size, 4 by 2, which leaves one clear row above and one below.
    NonogramThumbnail::Draw(wide, target, 4);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->width(), 4);
    // Rows are counted from the top here, while the source pixels are given from the bottom row
    // up. Asking this way shows whether the picture stands upright.
    const auto at = [&](int x, int yFromTop) { return target->PixelFromTop(x, yFromTop); };
    EXPECT_EQ(at(0, 0), clear) << "a wide picture is centred with clear bands above and below";
    EXPECT_EQ(at(0, 1), red);
    EXPECT_EQ(at(1, 2), red);
    EXPECT_EQ(at(3, 1), blue);
    EXPECT_EQ(at(3, 3), clear);

    // 1 x 2, bottom row first: green at the bottom, white on top; drawn into the same texture.
    const Color32 green(0, 255, 0, 255), white(255, 255, 255, 255);
    Engine::Texture2D tall("tall", 1, 2, {green, white});
    const Engine::Texture* same = target.get();
    // At twice its size the picture is 2 by 4 and fills columns 1 and 2. White, the upper pixel,
    // comes out in the top rows and green in the bottom ones, and the side columns are clear.
    NonogramThumbnail::Draw(tall, target, 4);
    EXPECT_EQ(target.get(), same) << "the texture is reused";
    EXPECT_EQ(at(1, 0), white);
    EXPECT_EQ(at(2, 3), green);
    EXPECT_EQ(at(0, 0), clear);
}

TEST_F(GalleryFixture, TheCatsOfAFinishedThemeChatUntilThePageCloses) {
    ClearTheme(Nature, 3);
    Open(NonogramThemeLevelKey{Nature, NonogramThemeLevel::First});
    ASSERT_TRUE(Inner()->_cats->activeInHierarchy()) << "shown on a finished theme's page";
    auto* talking = Inner()->_cats->GetComponent<NonogramGalleryCatTalkingFxPlayer>();
    ASSERT_NE(talking, nullptr);
    bool wobbled = false;
    // Waits up to 8 seconds, or 480 frames, and stops at the first sign of talking, since the
    // moment a cat starts is not fixed.
    for (int f = 0; f < 60 * 8 && !wobbled; ++f) {
        Frame();
        // A cat at rest has a scale of exactly one on each axis, so any other scale means that it
        // is talking.
        for (auto* cat : talking->_cats) wobbled |= cat->localScale() != Engine::Vector3(1, 1, 1);
    }
    EXPECT_TRUE(wobbled) << "a cat talks within the longest interval";
    Presenter()->SwitchToLobby();
    // Leaving the page puts the cats back to their normal size at once, even in the middle of a
    // wobble. The check 4 seconds later shows that none starts again.
    for (auto* cat : talking->_cats) EXPECT_EQ(cat->localScale(), Engine::Vector3(1, 1, 1));
    Frame(60 * 4);
    for (auto* cat : talking->_cats) EXPECT_EQ(cat->localScale(), Engine::Vector3(1, 1, 1)) << "the loop has stopped";

    // One cleared level leaves the hard theme unfinished, so its page must switch off the cats
    // that the finished theme had shown.
    Clear(FirstHard, 1, 1);
    Presenter()->HandleOnClickThemeCell(FirstHard);
    EXPECT_FALSE(Inner()->_cats->activeSelf()) << "an unfinished theme's page shows no cats";
}
