// The tower level-up popup opened in the tower: the layout chosen by the number of
// unlocked interiors, the reveal timing that gates the confirm, refused confirms, the
// cell tooltips, and the exit that destroys the popup.
#include <gtest/gtest.h>

#include <vector>

#include "../NonogramStart/TowerFixture.h"
#include "FrameworkScene/PopupOpener.h"
#include "GameData/Tables.h"
#include "GameFeature.TowerLevelUpPopup/TowerLevelUpPopup.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace {

using GameFeature::TowerLevelUpPopup::TowerLevelUpPopup;

// Common ground for the popup tests: the tower is entered once per test, and Open then puts a
// loaded popup on screen. The popup deletes itself on exit, so the tests hold it through
// Engine::Ref and read a false Ref as closed.
class TowerLevelUpPopupTest : public TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        EnterTowerFromTitle();
        StepSeconds(1);
    }

    // Opens the popup and loads it with the first `count` interiors of the first cats.
    TowerLevelUpPopup* Open(int count, int level = 6) {
        // The opening task is kept in a local but not awaited. Two frames are stepped instead and
        // the popup is looked up by its address, which doubles as its object name. A popup not
        // found by then gives null, which the callers assert on.
        auto opening = Get<Framework::PopupOpener>()->OpenAsync(TowerLevelUpPopup::Address);
        Step(2);
        auto* go = Engine::GameObject::Find(TowerLevelUpPopup::Address);
        if (!go) return nullptr;
        auto* popup = go->GetComponentInChildren<TowerLevelUpPopup>(true);
        if (!popup) return nullptr;
        // The list is a member, so it still exists after Open returns. It holds pointers into the
        // tables' rows, not copies.
        Interiors.clear();
        const auto& tables = GameData::Tables::Instance();
        for (GameBase::CatType cat : GameBase::CatTypeUtils::AllInUnlockOrder) {
            const auto& rows = tables.Interior[cat];
            // The size check sits in the inner loop, so once count is reached the remaining cats
            // add nothing. A count of 0 passes an empty list.
            for (int i = 0; i < rows.Count() && static_cast<int>(Interiors.size()) < count; ++i) Interiors.push_back(&rows[i]);
        }
        popup->LoadContents(static_cast<GameBase::TowerLevel>(level), GameBase::MissionKey::First, Interiors);
        return popup;
    }
    // A slot counts when its first child, the cell, has its own active flag set. Empty slots are
    // skipped, so childCount gives the cells made and this gives the cells revealed.
    static int ActiveCells(Engine::Transform* container) {
        int n = 0;
        for (int i = 0; i < container->childCount(); ++i) {
            auto* slot = container->GetChild(i);
            if (slot->childCount() > 0 && slot->GetChild(0)->gameObject()->activeSelf()) ++n;
        }
        return n;
    }
    std::vector<const GameData::InteriorInfo*> Interiors;
};

TEST_F(TowerLevelUpPopupTest, LayoutAndRevealTimingFollowTheInteriorCount) {
    struct Case {
        int Count;
        bool FourCellLayout;
    };
    // Exactly four interiors use the four-cell container. Five goes back to the six-cell one, so
    // the choice is not a threshold.
    for (const Case c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{5, false}, Case{6, false}}) {
        SCOPED_TRACE(c.Count);
        Engine::Ref<TowerLevelUpPopup> popup(Open(c.Count));
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->_levelText->text(), "6");
        Engine::Transform* used = c.FourCellLayout ? popup->_cellContainer4 : popup->_cellContainer6;
        Engine::Transform* other = c.FourCellLayout ? popup->_cellContainer6 : popup->_cellContainer4;
        EXPECT_EQ(used->childCount(), c.Count);
        EXPECT_EQ(other->childCount(), 0);
        EXPECT_EQ(ActiveCells(used), 0);
        EXPECT_FALSE(popup->_confirmButton->interactable());

        // The confirm opens 1.5 s plus 0.3 s per cell after loading.
        const double ready = 1.5 + 0.3 * c.Count;
        // Checks 0.1 s on either side of the moment. For four cells ready is 1.5 + 1.2 = 2.7 s, so
        // the confirm is still shut at 2.6 s and open at 2.8 s.
        StepSeconds(ready - 0.1);
        EXPECT_FALSE(popup->_confirmButton->interactable());
        EXPECT_EQ(ActiveCells(used), c.Count);
        StepSeconds(0.2);
        EXPECT_TRUE(popup->_confirmButton->interactable());
        if (c.Count == 6) Shot("tower_levelup_popup_6.png");
        if (c.Count == 4) Shot("tower_levelup_popup_4.png");

        popup->Submit(popup->_confirmButton->gameObject());
        EXPECT_TRUE(popup->Confirmed());
        StepSeconds(0.3);
        EXPECT_FALSE(popup);  // the exit destroyed it
    }
}

TEST_F(TowerLevelUpPopupTest, ConfirmIsRefusedUntilRevealedAndTakenOnce) {
    Engine::Ref<TowerLevelUpPopup> popup(Open(2));
    ASSERT_TRUE(popup);
    popup->Submit(nullptr);  // before the reveal: nothing
    BackKey();               // the back key submits, refused as well
    StepSeconds(0.5);
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->Confirmed());
    // Two cells are ready at 1.5 + 0.6 = 2.1 s, and by now 2.5 s have passed since loading.
    StepSeconds(2);
    BackKey();  // now the back key confirms
    // Fails just when the popup still exists unconfirmed. A popup that has already gone counts as
    // confirmed, and the Ref is tested first so that it is not read after destruction.
    EXPECT_FALSE(popup && !popup->Confirmed());
    popup->Submit(nullptr);  // a second confirm does nothing more
    StepSeconds(0.3);
    EXPECT_FALSE(popup);
}

TEST_F(TowerLevelUpPopupTest, TappingARevealedCellShowsItsTooltipUntilClose) {
    Engine::Ref<TowerLevelUpPopup> popup(Open(3));
    ASSERT_TRUE(popup);
    // Three cells are ready at 2.4 s, so every cell is revealed and can be tapped.
    StepSeconds(3);
    auto* cell = popup->_cellContainer6->GetChild(1)->GetChild(0)->gameObject();
    Engine::GameObject* tooltip = nullptr;
    // The tooltip is a direct child of the cell, found by name while still inactive.
    for (int i = 0; i < cell->transform()->childCount(); ++i)
        if (cell->transform()->GetChild(i)->gameObject()->GetName() == TowerLevelUpPopup::TooltipName)
            tooltip = cell->transform()->GetChild(i)->gameObject();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_FALSE(tooltip->activeSelf());
    cell->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(tooltip->activeSelf());
    StepSeconds(1);
    EXPECT_TRUE(tooltip->activeSelf());
    Shot("tower_levelup_popup_tooltip.png");
}

}  // namespace
