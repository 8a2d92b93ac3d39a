// The skin selectors in the tower: the cells' states from the record, selecting an
// owned skin, buying with gold (confirmed, declined, unaffordable, refused), the locked
// bubble, and the selection surviving the next launch.
#include <gtest/gtest.h>

#include <optional>

#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/Noticer.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/TouchLock.h"
#include "Framework/BackKeyLock.h"
#include "GameBase/NonogramSkinKey.h"
#include "GameBase/TowerSkinKey.h"
#include "GameFeature.SkinSelector/SkinSelector.h"
#include "GameModels/CatModel.h"
#include "GameModels/CatRepo.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/NonogramSkinInven.h"
#include "GameModels/TowerSkinInven.h"
#include "GameModels/Wallet.h"
#include "GameServices/Transactor.h"
#include "PencilStoreFixture.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/ScrollRect.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Graphic.h"
#include "GameData/Texts.h"
#include "Localization/TextKeys.h"
#include "engine/UI/Text.h"
#include "support/TestRuntime.h"

namespace {

using namespace GameFeature::SkinSelector;
using GameBase::NonogramSkinKey;
using GameBase::TowerSkinKey;

// Drives the nonogram and tower skin selectors as a player would, through button callbacks, popups
// and stepped time, and compares three layers: the saved record, the selector's models and the
// visible parts of its cells. A test first puts cats and gold into the record and then opens a
// selector, whose models decide which button or lock a cell shows. Clicks lead to a stored
// selection or, through a yes/no popup and the transactor, to a purchase. Time matters: popups
// need a few frames, and a selection is announced and closed after fixed delays, so assertions
// stand between measured steps.
class SkinSelectorTest : public PencilStoreFixture {
protected:
    // Keeps the opened object in Root so that IsOpen can still judge it after the selector has
    // closed. Returns null when nothing opened, which callers must assert before using the
    // pointer.
    SkinSelector* OpenSelector(const char* address) {
        auto* go = Open(address);
        Root = Engine::Ref<Engine::GameObject>(go);
        return go ? go->GetComponentInChildren<SkinSelector>(true) : nullptr;
    }
    // A selector counts as closed as soon as its destruction is requested or it is inactive, even
    // if the object itself still exists. Before the first OpenSelector call Root is empty and the
    // answer is false.
    bool IsOpen() const { return Root && Root->activeInHierarchy() && !Root->IsDestroyRequested(); }
    // Tops the record up to the given number and never removes cats, so a smaller count than the
    // present one does nothing. The loop index doubles as the cat type: from an empty repository,
    // 3 adds the types 0, 1 and 2.
    void SetCats(int count) {
        for (int n = User->CatRepo->Count(); n < count; ++n)
            User->CatRepo->Add(GameModels::CatModel::CreateNewlyMovedIn(static_cast<GameBase::CatType>(n), Core::StandardTime(100u)));
    }
    void SetGold(int gold) { User->Wallet->SetGold(GameBase::Gold(gold)); }
    // Null means that no such popup is active, so the same helper serves to prove that a question
    // was asked and that it was not. Inactive popup objects are passed over.
    static Framework::YesNoPopup* OpenYesNo() {
        for (auto* popup : Engine::FindObjectsOfType<Framework::YesNoPopup>(false))
            if (popup->gameObject()->activeInHierarchy()) return popup;
        return nullptr;
    }
    static Framework::OkPopup* OpenOk() {
        for (auto* popup : Engine::FindObjectsOfType<Framework::OkPopup>(false))
            if (popup->gameObject()->activeInHierarchy()) return popup;
        return nullptr;
    }
    // Throws for an unknown key, so a missing model ends the test with an error instead of a null
    // access. Tests call it again after a purchase to read the new state.
    static const SkinModel& ModelOf(SkinSelector& s, int key) {
        for (const auto& m : s.Models())
            if (m.SkinKey == key) return m;
        throw std::runtime_error("no model");
    }
    // Treats a null component as not shown. Declaring this overload hides the fixture's functions
    // of the same name, which is why the using declaration below brings them back.
    static bool Shown(Engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    using PencilStoreFixture::Shown;

    Engine::Ref<Engine::GameObject> Root;
};

TEST_F(SkinSelectorTest, CellsShowOwnedUnlockedAndLockedSkinsOfTheRecord) {
    // The numbers sit on the edges of the table: 3 cats unlock SkyNight but not CheckGreen, which
    // takes 4, and 35 gold covers SkyNight's price of 30.
    SetCats(3);
    SetGold(35);
    auto* s = OpenSelector(SkinSelectorTemplates::NonogramSkinSelectorAddress);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Models().size(), GameBase::NonogramSkinKeyUtils::Ordered.size());
    struct Case {
        NonogramSkinKey Key;
        SkinOwnState State;
        bool Purchasable, Badge, Selected;
    };
    // Owned skins are neither purchasable nor badged, whether selected or not. The badge goes with
    // a skin that can be bought right now, so SkyNight is the one row with both flags set.
    const Case cases[] = {
        {NonogramSkinKey::SkyDay, SkinOwnState::Owned, false, false, true},
        {NonogramSkinKey::Premium, SkinOwnState::Owned, false, false, false},
        {NonogramSkinKey::SkyNight, SkinOwnState::UnlockedUnowned, true, true, false},   // 3 cats, 30 gold
        {NonogramSkinKey::CheckGreen, SkinOwnState::Locked, false, false, false},        // 4 cats
    };
    for (const Case& c : cases) {
        const int key = static_cast<int>(c.Key);
        SCOPED_TRACE(key);
        const SkinModel& m = ModelOf(*s, key);
        EXPECT_EQ(m.OwnState, c.State);
        EXPECT_EQ(m.IsPurchasable, c.Purchasable);
        EXPECT_EQ(m.IsNotiBadgeActive, c.Badge);
        SkinCell* cell = s->CellOf(key);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->gameObject()->GetName(), std::to_string(key));
        EXPECT_EQ(cell->IsSelected(), c.Selected);
        // At most one of the locked group, purchase button and select button is visible. The
        // selected SkyDay cell shows none of them, because it is owned and needs no select button,
        // while Premium, owned but unselected, shows the select button.
        EXPECT_EQ(Shown(cell->_lockedGroup), c.State == SkinOwnState::Locked);
        EXPECT_EQ(Shown(cell->_purchaseButton), c.State == SkinOwnState::UnlockedUnowned);
        EXPECT_EQ(Shown(cell->_selectButton), c.State == SkinOwnState::Owned && !c.Selected);
        EXPECT_EQ(Shown(cell->_notiBadge), c.Badge);
    }
    EXPECT_TRUE(Shown(s->CellOf(static_cast<int>(NonogramSkinKey::Premium))->_lockedRibbon) == false);
    EXPECT_EQ(s->CellOf(static_cast<int>(NonogramSkinKey::SkyNight))->_priceText->text(), "30");
    EXPECT_EQ(LastParam("NonogramSkin_PopupOpen", "CurrentSkinKey"), 0);
    Shot("skin_selector_board.png");
    // The closed event is counted after half a second, which gives the selector time to go away
    // after the back key.
    BackKey();
    StepSeconds(0.5);
    EXPECT_EQ(EventNames("NonogramSkin_PopupClosed").size(), 1u);
}

TEST_F(SkinSelectorTest, SelectingAnOwnedSkinStoresItAnnouncesItAndCloses) {
    auto* s = OpenSelector(SkinSelectorTemplates::TowerSkinSelectorAddress);
    ASSERT_NE(s, nullptr);
    std::vector<int> selected;
    // The qualified name picks the OnSelect member of the ISkinSelector interface, the one through
    // which the owner of the selector hears about a choice.
    s->GameServices::ISkinSelector::OnSelect = [&](int key) { selected.push_back(key); };
    // The selected cell does nothing.
    SkinCell* day = s->CellOf(static_cast<int>(TowerSkinKey::Day));
    SkinCell* sunset = s->CellOf(static_cast<int>(TowerSkinKey::Sunset));
    ASSERT_TRUE(day && sunset);
    day->_cellButton->onClick.Invoke();
    // The wait is longer than the 0.5 s after which a real selection closes the selector, so a
    // close started by this click would be noticed here.
    StepSeconds(0.6);
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(selected.empty());

    auto lock = Get<Framework::SystemContainer>()->InputLock;
    sunset->_selectButton->onClick.Invoke();
    // No frame has run since the click, so the record, the cells and the event must all have
    // changed inside the callback. Only the announcement and the close are delayed.
    EXPECT_EQ(Pref->SelectedTowerSkinKey.Get(), TowerSkinKey::Sunset) << "stored at once";
    EXPECT_TRUE(sunset->IsSelected());
    EXPECT_FALSE(day->IsSelected());
    EXPECT_TRUE(Shown(day->_selectButton));
    EXPECT_EQ(LastParam("Tower_SkinSelected", "TargetSkinKey"), 2);
    // The two waits bracket the delay of 0.1 s: at 0.05 s nothing has been announced, at 0.15 s
    // the key 2 has arrived exactly once.
    StepSeconds(0.05);
    EXPECT_TRUE(selected.empty());
    StepSeconds(0.1);
    EXPECT_EQ(selected, std::vector<int>{2}) << "announced after 0.1 s";
    EXPECT_TRUE(IsOpen()) << "still open while the owner reacts";
    // Together with the earlier waits this reaches 0.75 s, past the 0.68 s at which the closing
    // tween ends. Touch and back key must both be free by then, or the tower would stay blocked.
    StepSeconds(0.6);  // the close at 0.5 s and its 0.18 s tween
    EXPECT_FALSE(IsOpen()) << "closed at 0.5 s";
    EXPECT_FALSE(Framework::TouchLock::IsLocked()) << "the input lock is released";
    EXPECT_FALSE(lock->GetBackKeyLock().IsLocked());
}

TEST_F(SkinSelectorTest, BuyingAsksPaysAndShowsSuccessOnlyWhenTheTransactionRan) {
    enum class Answer { Yes, No, NotAsked };
    struct Case {
        const char* Name;
        NonogramSkinKey Skin;  // 40 gold each, unlocked by 4 cats
        int Gold;
        bool OtherTransactionOpen;
        Answer Reply;
        bool Bought;
        bool Alert;
    };
    // The rows share one record and run in order. CheckGreen is owned after the first row, so
    // later rows use other skins, and CheckRed can appear twice because declining leaves it
    // unowned. Gold is set afresh per row: 70 covers the price of 40, 20 does not.
    const Case cases[] = {
        {"confirmed", NonogramSkinKey::CheckGreen, 70, false, Answer::Yes, true, false},
        {"declined", NonogramSkinKey::CheckRed, 70, false, Answer::No, false, false},
        {"not enough gold", NonogramSkinKey::CheckYellow, 20, false, Answer::NotAsked, false, true},
        {"refused transaction", NonogramSkinKey::CheckRed, 70, true, Answer::Yes, false, false},
    };
    SetCats(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetGold(c.Gold);
        // SetGold changes the wallet, so the displayed gold is brought in line before the
        // purchase. The comparison of both values after a successful purchase then starts from
        // this row's amount.
        Get<GameModels::DisplayValues>()->SyncGold(false);
        // The toast text is compared in both directions below. A success toast left over from the
        // confirmed row would make the declined row look bought.
        Step(200);  // earlier toasts are gone
        auto* s = OpenSelector(SkinSelectorTemplates::NonogramSkinSelectorAddress);
        ASSERT_NE(s, nullptr);
        const int key = static_cast<int>(c.Skin);
        SkinCell* cell = s->CellOf(key);
        ASSERT_NE(cell, nullptr);
        auto transactor = Get<GameServices::Transactor>();
        cell->_purchaseButton->onClick.Invoke();
        Step(2);
        if (c.Alert) {
            ASSERT_NE(OpenOk(), nullptr);
            EXPECT_EQ(OpenYesNo(), nullptr);
        } else {
            Framework::YesNoPopup* ask = OpenYesNo();
            ASSERT_NE(ask, nullptr);
            // The other transaction begins after the question has opened and before it is
            // answered, so the purchase is refused at the moment of the Yes. The test ends that
            // transaction by hand further down, after the popup had time to react.
            if (c.OtherTransactionOpen) ASSERT_TRUE(transactor->Begin(Framework::TransactionType::AdRewardPencil));
            if (c.Reply == Answer::Yes) ask->HandleClickYes();
            else ask->HandleClickNo();
        }
        StepSeconds(0.5);
        if (c.OtherTransactionOpen) transactor->End();
        // The inventory and the wallet must move together: the confirmed row ends with the skin
        // and 70 - 40 = 30 gold, and all other rows keep their gold and lack the skin.
        EXPECT_EQ(User->NonogramSkinInven->Has(c.Skin), c.Bought);
        EXPECT_EQ(User->Wallet->Gold().GetValue(), c.Gold - (c.Bought ? 40 : 0));
        EXPECT_EQ(Framework::Noticer::CurrentText() == GameData::Texts::Get(Localization::SkinSelector::Notice_PurchaseCompleted), c.Bought)
            << "the success toast shows exactly when the skin was bought";
        EXPECT_EQ(ModelOf(*s, key).OwnState, c.Bought ? SkinOwnState::Owned : SkinOwnState::UnlockedUnowned);
        EXPECT_EQ(Shown(cell->_selectButton), c.Bought);
        EXPECT_EQ(Shown(cell->_purchaseButton), !c.Bought);
        EXPECT_FALSE(cell->IsSelected()) << "buying does not select";
        EXPECT_EQ(EventNames("NonogramSkin_SkinPurchased").size(), c.Bought ? 1u : 0u);
        // The unlocked skins stay drawn purchasable exactly while the gold covers them.
        for (const SkinModel& m : s->Models())
            if (m.OwnState == SkinOwnState::UnlockedUnowned) EXPECT_EQ(m.IsPurchasable, User->Wallet->Affordable(m.Price)) << m.SkinKey;
        if (c.Bought) EXPECT_EQ(Get<GameModels::DisplayValues>()->Gold.GetValue(), User->Wallet->Gold().GetValue());
        EXPECT_FALSE(transactor->IsRunning());
        // The alert lies above the selector and takes the first back key. Without this extra press
        // the next one would close the alert and leave the selector open.
        if (OpenOk()) BackKey();
        StepSeconds(0.3);
        BackKey();
        StepSeconds(0.5);
        // An assertion that stops the test, because a selector left open would disturb the next
        // row. Clearing the sink afterwards makes the purchase event count start at zero for that
        // row.
        ASSERT_FALSE(IsOpen());
        Sink->Events.clear();
    }
}

TEST_F(SkinSelectorTest, AfterBuyingCellsTheRestOfTheGoldCannotCoverTurnBrown) {
    SetCats(3);
    // 50 gold covers SkyNight and SkyDawn one at a time. Buying SkyNight for 30 leaves 20, which
    // no longer covers SkyDawn, so a cell that was never clicked has to change.
    SetGold(50);
    auto* s = OpenSelector(SkinSelectorTemplates::NonogramSkinSelectorAddress);
    ASSERT_NE(s, nullptr);
    SkinCell* night = s->CellOf(static_cast<int>(NonogramSkinKey::SkyNight));
    SkinCell* dawn = s->CellOf(static_cast<int>(NonogramSkinKey::SkyDawn));
    ASSERT_TRUE(ModelOf(*s, static_cast<int>(NonogramSkinKey::SkyDawn)).IsPurchasable);
    night->_purchaseButton->onClick.Invoke();
    Step(2);
    ASSERT_NE(OpenYesNo(), nullptr);
    OpenYesNo()->HandleClickYes();
    StepSeconds(0.5);
    EXPECT_EQ(User->Wallet->Gold().GetValue(), 20);
    EXPECT_FALSE(ModelOf(*s, static_cast<int>(NonogramSkinKey::SkyDawn)).IsPurchasable);
    // The brown look is an override sprite on the button's target graphic, so the cast to Image
    // must succeed before it can be read. The pixel multiplier is checked along with it, since the
    // look consists of both values.
    auto* image = dynamic_cast<Engine::Image*>(dawn->_purchaseButton->targetGraphic());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->overrideSprite(), dawn->_purchaseButtonBrown);
    EXPECT_FLOAT_EQ(image->pixelsPerUnitMultiplier(), 1.0f);
}

TEST_F(SkinSelectorTest, ALockedSkinsBubbleNamesItsCatsAndHidesWhenTheListScrolls) {
    auto* s = OpenSelector(SkinSelectorTemplates::TowerSkinSelectorAddress);
    ASSERT_NE(s, nullptr);
    SkinCell* night = s->CellOf(static_cast<int>(TowerSkinKey::Night));  // 6 cats
    ASSERT_NE(night, nullptr);
    ASSERT_TRUE(Shown(night->_lockedGroup));
    // On a locked cell a tap on the cell itself opens the bubble, and the selector holds one
    // bubble for the whole list rather than one per cell.
    night->_cellButton->onClick.Invoke();
    ASSERT_TRUE(Shown(s->_lockedBubble));
    auto* text = s->_lockedBubble->GetComponentInChildren<Engine::Text>(true);
    EXPECT_NE(text->text().find('6'), std::string::npos) << text->text();
    Step();
    Shot("skin_selector_tower.png");
    auto* content = s->_scrollRect->content();
    auto p = content->anchoredPosition();
    // Both offsets count from the starting position p. The first step moves 4 units and the bubble
    // stays, the second moves just 2 more and it hides, so the distance is measured from an
    // earlier position and not from the last frame.
    content->SetAnchoredPosition({p.x, p.y + 4});
    Step();
    EXPECT_TRUE(Shown(s->_lockedBubble)) << "4 units is not a scroll";
    content->SetAnchoredPosition({p.x, p.y + 6});
    Step();
    EXPECT_FALSE(Shown(s->_lockedBubble));
}

TEST_F(SkinSelectorTest, TheSelectedSkinsSurviveTheNextLaunch) {
    SetCats(3);
    SetGold(100);
    auto transactor = Get<GameServices::Transactor>();
    // Buying straight through the transactor skips the popups and leaves 70 gold. The skin must be
    // owned before the selector opens, as an unowned cell offers no select button.
    ASSERT_TRUE(transactor->ExecuteNonogramSkinPurchase(NonogramSkinKey::SkyNight));
    auto* board = OpenSelector(SkinSelectorTemplates::NonogramSkinSelectorAddress);
    ASSERT_NE(board, nullptr);
    board->CellOf(static_cast<int>(NonogramSkinKey::SkyNight))->_selectButton->onClick.Invoke();
    // 0.8 s outlasts the selection's full course of 0.68 s, so the first selector is gone before
    // the second one opens.
    StepSeconds(0.8);
    auto* tower = OpenSelector(SkinSelectorTemplates::TowerSkinSelectorAddress);
    ASSERT_NE(tower, nullptr);
    tower->CellOf(static_cast<int>(TowerSkinKey::Sunset))->_selectButton->onClick.Invoke();
    StepSeconds(0.8);
    Step(2);  // the record is saved

    ZelTest::RestartTestRuntime();
    Relaunch();
    // The preferences are fetched again after the restart, because objects taken from the earlier
    // runtime would show the old memory and not what was saved.
    auto pref = Get<GameModels::UserPref>();
    EXPECT_EQ(pref->SelectedTowerSkinKey.Get(), TowerSkinKey::Sunset);
    EXPECT_EQ(pref->NonogramGame.SelectedSkinKey(), NonogramSkinKey::SkyNight);
    auto* s = OpenSelector(SkinSelectorTemplates::NonogramSkinSelectorAddress);
    ASSERT_NE(s, nullptr);
    // Besides the stored key, the reopened selector must derive the same selection and ownership
    // from the loaded record.
    EXPECT_TRUE(s->CellOf(static_cast<int>(NonogramSkinKey::SkyNight))->IsSelected());
    EXPECT_EQ(ModelOf(*s, static_cast<int>(NonogramSkinKey::SkyNight)).OwnState, SkinOwnState::Owned);
}

}  // namespace
