// The currency widgets: the registry's current widget, the fallback widget's timed and
// counted holds, the pencil count and timer, the gold roll-up.
#include "CurrencyFixture.h"

#include "Core/Exceptions.h"
#include "Core/Second.h"
#include "GameUIBase/MoneyWidgetTemplates.h"
#include "GameUIBase/MoneyWidgets.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Text.h"

using namespace GameUIBase;

namespace CurrencyTest {
namespace {

// Widgets are built from the templates on the fixture's Canvas and bound to the shared Values and
// Pencils; the tests then change money, step frames and read the text or alpha shown. A change to
// Wallet or Pencils reaches a widget's number through a Sync call on Values. The registry is
// shared by all widgets: active ones are found through it, and the fallbacks have to be created
// before a test can count on getting one.
class MoneyWidgetTest : public CurrencyFixture {
protected:
    GoldWidget* Gold(Engine::Vector2 at = {0, 0}) { return MoneyWidgetTemplates::CreateGoldWidget(Canvas, {0.5f, 0.5f}, at, Values); }
    PencilWidget* Pencil() { return MoneyWidgetTemplates::CreatePencilWidget(Canvas, {0.5f, 0.5f}, {0, 0}, Values, Pencils); }
    void Fallbacks() { MoneyWidgetTemplates::CreateFallbackWidgets(Canvas, Values, Pencils); }
    static float Alpha(FallbackMoneyWidgetController* c) { return c->GetComponent<Engine::CanvasGroup>()->alpha(); }
};

TEST_F(MoneyWidgetTest, TheLastRegisteredWidgetIsTheTargetAndUnregisteringItGivesTheEarlierOneBack) {
    Fallbacks();
    GoldWidget* first = Gold();
    GoldWidget* second = Gold({0, 200});
    EXPECT_EQ(MoneyWidgetRegistry::GetCurrentGoldWidget(), second);
    // Deactivating is enough to leave the registry; the widget need not be destroyed.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(MoneyWidgetRegistry::GetCurrentGoldWidget(), first);
    // No frame is stepped before the next look-up, so the widget has to leave the registry during
    // the destruction itself.
    Engine::DestroyImmediate(first->gameObject());
    EXPECT_EQ(MoneyWidgetRegistry::GetCurrentMoneyWidget(GameBase::CurrencyType::Gold), MoneyWidgetRegistry::FallbackGoldWidget())
        << "with none registered, the fallback";
    EXPECT_THROW(MoneyWidgetRegistry::GetCurrentMoneyWidget(GameBase::CurrencyType::GachaToken), Core::ArgumentOutOfRangeException);
}

TEST_F(MoneyWidgetTest, TheFallbackFadesInForATimedHoldThatAskingAgainExtends) {
    Fallbacks();
    FallbackMoneyWidgetController* controller = MoneyWidgetRegistry::FallbackPencilWidgetController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(Alpha(controller), 0.0f);
    // Asking for the current widget is itself the request: getting the fallback back also starts
    // its timed hold, and the steps below count from here.
    EXPECT_EQ(MoneyWidgetRegistry::GetCurrentPencilWidget(), MoneyWidgetRegistry::FallbackPencilWidget());
    // A step this short starts the scale animation but hardly moves it.
    Frames(1, 0.001);
    EXPECT_NEAR(controller->transform()->localScale().x, 0.7f, 0.02f) << "the scale starts at 0.7";
    Frames(10, 0.0167);
    EXPECT_NEAR(Alpha(controller), 1.0f, 1e-3) << "faded in after 0.167 s";
    Frames(60, 0.0167);  // 1.17 s after the request: ask again
    MoneyWidgetRegistry::GetCurrentPencilWidget();
    EXPECT_EQ(controller->HolderCount(), 1) << "the timed hold is one holder";
    // Without the second request the hold would have ended at 1.92 s, so full alpha at 2.17 s
    // proves the extension.
    Frames(60, 0.0167);  // 2.17 s after the first request
    EXPECT_NEAR(Alpha(controller), 1.0f, 1e-3) << "extended to 1.92 s after the second request";
    Frames(60, 0.0167);  // 3.17 s: the hold ended at 3.09 s
    EXPECT_FALSE(controller->HasTimedHold());
    Frames(12, 0.0167);
    EXPECT_NEAR(Alpha(controller), 0.0f, 1e-3) << "faded out";
    EXPECT_TRUE(controller->gameObject()->activeSelf()) << "it stays active at alpha 0";
}

TEST_F(MoneyWidgetTest, ACountedHoldKeepsTheFallbackUpAfterTheTimedHoldEnds) {
    Fallbacks();
    FallbackMoneyWidgetController* controller = MoneyWidgetRegistry::FallbackGoldWidgetController();
    controller->SetVisibleForShortTime();
    controller->SetVisible();
    // This is past the 1.92 s of the timed hold, so only the counted one still keeps the widget
    // up.
    Frames(150, 0.0167);  // 2.5 s
    EXPECT_FALSE(controller->HasTimedHold());
    EXPECT_NEAR(Alpha(controller), 1.0f, 1e-3);
    controller->UnsetVisible();
    Frames(20, 0.0167);
    EXPECT_NEAR(Alpha(controller), 0.0f, 1e-3);
    {
        FallbackVisibleScope scope(controller);
        EXPECT_EQ(controller->HolderCount(), 1);
    }
    EXPECT_EQ(controller->HolderCount(), 0) << "the scope gives its hold back";
}

TEST_F(MoneyWidgetTest, PencilCountAndTimer) {
    PencilWidget* widget = Pencil();
    EXPECT_EQ(widget->Count->text(), "8");
    EXPECT_FALSE(widget->Timer->gameObject()->activeSelf()) << "no timer at the maximum";
    Pencils->ForceSpend(GameBase::Pencil::One, Now());  // 7, next pencil in 900 s
    // One second of the 900 passes, leaving 899 s, which reads 14:59. After 61 more, 838 s are
    // left, which reads 13:58.
    Frames(1, 1.0);
    Values->SyncPencil();
    EXPECT_EQ(widget->Count->text(), "7/8");
    EXPECT_TRUE(widget->Timer->gameObject()->activeSelf());
    EXPECT_EQ(widget->Timer->text(), "14:59");
    Frames(61, 1.0);
    EXPECT_EQ(widget->Timer->text(), "13:58") << "refreshed every second";
    // A marker text shows whether the timer is written again. No frame runs before the check, so
    // the refresh by the second cannot overwrite it.
    widget->Timer->SetText("untouched");
    Values->SetPencil(GameBase::Pencil(7));
    EXPECT_EQ(widget->Timer->text(), "untouched") << "the value already shown changes nothing";
    // Above the maximum of 8 the count drops the "/8" and the timer hides.
    Values->SetPencil(GameBase::Pencil(12));
    EXPECT_EQ(widget->Count->text(), "12");
    EXPECT_FALSE(widget->Timer->gameObject()->activeSelf());
    Values->SetPencil(GameBase::Pencil(-3));
    EXPECT_EQ(widget->Count->text(), "0/8") << "a negative amount counts as 0";
}

TEST_F(MoneyWidgetTest, AnAnimatedGoldChangeRollsUpAndASecondChangeRestartsFromTheNumberShown) {
    GoldWidget* widget = Gold();
    EXPECT_EQ(widget->Text->text(), "100");
    Wallet->PlusGold(GameBase::Gold(30));
    Values->SyncGold(true);
    Frames(15, 0.0167);  // 0.25 s
    const int midway = widget->DisplayingValue();
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 130);
    EXPECT_EQ(widget->Text->text(), std::to_string(midway));
    Wallet->PlusGold(GameBase::Gold(10));
    Values->SyncGold(true);
    // A restart from 100 would show a number below midway after this tiny step.
    Frames(1, 0.001);
    EXPECT_GE(widget->DisplayingValue(), midway) << "restarted from the number shown";
    Frames(32, 0.0167);
    EXPECT_EQ(widget->Text->text(), "140");
    // The roll-up has ended at 100 + 30 + 10 = 140, and 140 - 40 shows without a frame.
    Values->DecreaseGold(GameBase::Gold(40));
    EXPECT_EQ(widget->Text->text(), "100") << "without the flag, at once";
}

}  // namespace
}  // namespace CurrencyTest
