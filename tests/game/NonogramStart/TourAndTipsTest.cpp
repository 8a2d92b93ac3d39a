// The action-button tour on the third level (the toggle pressed four times, so the
// stroke mode ends where it began; the cat hidden for the tour; done stored once
// finished and not shown again), the tour refused under the cross-key control (nothing
// stored, tried again later), and the tips popup turning its pages around both ends
// with their events.
#include <memory>
#include <string>
#include <vector>

#include "FrameworkScene/FA.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/TouchLock.h"
#include "GameBase/TransformContainer.h"
#include "GameFeature.NonogramGame/CompleteEffect.h"
#include "GameFeature.NonogramGame/Controls.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramTutorial/ActionButtonTutorial.h"
#include "GameFeature.NonogramTutorial/NonogramTips.h"
#include "GameFeature.NonogramTutorial/NonogramTutorialFlow.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "GameServices/GameEventBus.h"
#include "TowerFixture.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Text.h"

namespace {

namespace NG = GameBase::Nonogram;
using GameFeature::NonogramGame::NonogramGameContext;
using GameFeature::NonogramTutorial::ActionButtonTutorial;
using GameFeature::NonogramTutorial::NonogramTips;
using GameFeature::NonogramTutorial::NonogramTutorialFlow;

// Counts from zero, so Normal(2), used throughout these tests, is the third level.
NG::NonogramLevelKey Normal(int i) { return {NG::NonogramDifficulty::Normal, static_cast<NG::NonogramLevelIndex>(i)}; }

// Plays real levels started through the event bus, since the tour appears by itself inside a
// running level. The tips popup is opened directly over the tower.
class TourAndTipsTest : public TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        EnterTowerFromTitle();
        StepSeconds(1.5);
        Record = Get<GameModels::UserData>();
    }
    // Steps 1.2 seconds, enough for the transition to create the level. Gives null if no level was
    // made, so callers check the result before using it.
    NonogramGameContext* StartLevel(NG::NonogramLevelKey key) {
        auto started = Get<GameServices::GameEventBus>()->RequestNonogramPlayLevel(key);
        EXPECT_TRUE(started.has_value());
        StepSeconds(1.2);
        return Get<GameBase::TransformContainer>()->ActivityRoot->GetComponentInChildren<NonogramGameContext>(true);
    }
    // Null when the level has no tour, either because none was made or because it has already
    // removed itself.
    static ActionButtonTutorial* Tour(NonogramGameContext* ctx) {
        return ctx->Activity->GetComponentInChildren<ActionButtonTutorial>(true);
    }
    // Half a second of frames lets the exit finish and the level go away. The context passed in
    // must not be used afterwards.
    void Leave(NonogramGameContext* ctx) {
        auto exit = ctx->ExitAsync(NG::NonogramGameExitMode::Tower);
        StepSeconds(0.5);
    }

    std::shared_ptr<GameModels::UserData> Record;
};

TEST_F(TourAndTipsTest, TheTourOnTheThirdLevelShowsTheButtonsOnceAndLeavesTheStrokeModeAsItWas) {
    NonogramGameContext* ctx = StartLevel(Normal(2));
    ASSERT_NE(ctx, nullptr);
    auto* touch = ctx->Activity->GetComponentInChildren<GameFeature::NonogramGame::TouchControl>(true);
    ASSERT_NE(touch, nullptr);
    // Remembered before the tour is driven, to be compared with the mode at the end.
    const auto mode = touch->StrokeMode();
    StepSeconds(0.3);
    ActionButtonTutorial* tour = Tour(ctx);
    ASSERT_NE(tour, nullptr);
    // The tour removes itself while the loop is running. This reference turns empty when that
    // happens, whereas the plain pointer would dangle, so the loop tests it before each use of the
    // tour.
    const Engine::Ref<ActionButtonTutorial> tourRef(tour);
    auto* cat = ctx->Activity->GetComponentInChildren<GameFeature::NonogramGame::NonogramGameCatAnimationSpawner>(true);
    int modeChanges = 0;
    auto last = touch->StrokeMode();
    bool shot = false;
    // At 0.1 seconds per round the limit is 40 seconds of game time. A tour that gets stuck then
    // fails the check after the loop and does not hang the test.
    for (int i = 0; i < 400 && tourRef; ++i) {
        if (tour->IsWaitingForButton()) {
            if (!shot && tour->_guides[0]->activeSelf()) {
                Shot("nonostart_action_button_tour.png");
                shot = true;
            }
            if (cat) EXPECT_FALSE(cat->gameObject()->activeSelf()) << "the cat hides for the tour";
            // The next button is pressed as long as it is shown, and the done button takes its
            // place on the last step.
            tour->Submit(tour->_nextButton->activeSelf() ? tour->_nextButton : tour->_doneButton);
        } else {
            // Outside the button steps the tour is moved on by a press on its full-screen button.
            tour->Submit(tour->_fullscreenButton);
        }
        StepSeconds(0.1);
        // The mode is sampled once per round, so two changes within the same 0.1 seconds would go
        // unnoticed. That is why only one press is made per round.
        if (touch->StrokeMode() != last) {
            ++modeChanges;
            last = touch->StrokeMode();
        }
    }
    EXPECT_FALSE(tourRef) << "the tour removed itself";
    EXPECT_TRUE(shot);
    // An even number of toggles brings the mode back: with two modes, four presses go there, back,
    // there and back.
    EXPECT_EQ(modeChanges, 4);
    EXPECT_EQ(touch->StrokeMode(), mode);
    if (cat) EXPECT_TRUE(cat->gameObject()->activeSelf());
    EXPECT_TRUE(NonogramTutorialFlow::IsActionButtonTutorialDone(Record->SaveId));
    EXPECT_EQ(Framework::TouchLock::Count(), 0);
    Leave(ctx);

    // Done: not shown again.
    ctx = StartLevel(Normal(2));
    // The level is now 2.2 seconds old, later than the 1.5 seconds at which the tour was already
    // present the first time, so its absence is not a matter of looking too early.
    StepSeconds(1.0);
    EXPECT_EQ(Tour(ctx), nullptr);
}

TEST_F(TourAndTipsTest, UnderTheCrossKeyControlTheTourIsNotShownAndNotMarkedDone) {
    // Set before the level starts, so the level is built with this control from the beginning.
    Get<GameModels::UserPref>()->NonogramGame.SetControlType(NG::NonogramControlType::Cross);
    NonogramGameContext* ctx = StartLevel(Normal(2));
    ASSERT_NE(ctx, nullptr);
    StepSeconds(1.5);
    EXPECT_FALSE(NonogramTutorialFlow::IsActionButtonTutorialDone(Record->SaveId));
    // Both outcomes are accepted: no tour object at all, or one that exists but stays fully
    // transparent.
    if (ActionButtonTutorial* tour = Tour(ctx)) EXPECT_EQ(tour->_canvasGroup->alpha(), 0) << "nothing shown";
    EXPECT_EQ(Framework::TouchLock::Count(), 0);
    Leave(ctx);

    // Leaving during the tour: cancelled without error, not marked done.
    Get<GameModels::UserPref>()->NonogramGame.SetControlType(NG::NonogramControlType::Touch);
    ctx = StartLevel(Normal(2));
    StepSeconds(1.0);
    // Makes sure the tour is really there, so that leaving interrupts it and the checks below are
    // not passed by a tour that never began.
    ASSERT_NE(Tour(ctx), nullptr);
    Leave(ctx);
    StepSeconds(0.5);
    EXPECT_FALSE(NonogramTutorialFlow::IsActionButtonTutorialDone(Record->SaveId));
    EXPECT_EQ(Framework::TouchLock::Count(), 0);
}

TEST_F(TourAndTipsTest, TheTipsTurnTheirPagesAroundBothEndsAndLogEachTurn) {
    // Installed before the popup opens, because opening it logs the first of the expected events.
    auto sink = std::make_shared<Framework::InMemoryAnalyticsSink>();
    Framework::FA::SetSink(sink);
    auto open = Get<Framework::PopupOpener>()->OpenAsync(NonogramTips::Address);
    StepSeconds(0.5);
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    NonogramTips* tips = open.Result()->GetComponent<NonogramTips>();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->_currentPage, 0);
    EXPECT_EQ(tips->_pageIndicator->text(), "1/4");
    EXPECT_FALSE(tips->_title->text().empty());
    Shot("nonostart_tips.png");

    // Going back from page 0 wraps to the last of four pages, index 3, while the indicator counts
    // from one and reads "4/4". The next button then wraps from 3 to 0.
    tips->HandleOnClickPrevButton();
    EXPECT_EQ(tips->_currentPage, 3);
    EXPECT_EQ(tips->_pageIndicator->text(), "4/4");
    EXPECT_TRUE(tips->_gameObjectsContainer->GetChild(3)->gameObject()->activeSelf());
    EXPECT_FALSE(tips->_gameObjectsContainer->GetChild(0)->gameObject()->activeSelf());
    tips->HandleOnClickNextButton();
    EXPECT_EQ(tips->_currentPage, 0);

    // Two quick turns: the first jiggle completes at once; the page ends where it was.
    const float y = tips->_pageContainer->localPosition().y;
    tips->HandleOnClickNextButton();
    // Two frames leave the first jiggle unfinished. If the second one took the shifted position as
    // its starting point, the container would come to rest away from y.
    Step(2);
    tips->HandleOnClickNextButton();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(tips->_pageContainer->localPosition().y, y);
    // Both quick turns count, from 0 to 1 to 2, even though the first animation was cut short.
    EXPECT_EQ(tips->_currentPage, 2);

    std::vector<std::string> names;
    for (const auto& e : sink->Events) names.push_back(e.Name);
    // One opening and four turns: one back and three forward, with the two quick ones logged
    // separately.
    EXPECT_EQ(names, (std::vector<std::string>{"NonogramTips_PopupOpen", "NonogramTips_PageChanged", "NonogramTips_PageChanged",
                                               "NonogramTips_PageChanged", "NonogramTips_PageChanged"}));
    ASSERT_EQ(sink->Events.size(), 5u);
    ASSERT_EQ(sink->Events[1].Parameters.size(), 2u);
    EXPECT_EQ(sink->Events[1].Parameters[0].Name, "NewPageIndex");
    // The sink is shared by the whole program, so it is taken out again to keep later tests from
    // logging into this one.
    Framework::FA::SetSink(nullptr);
}

}  // namespace
