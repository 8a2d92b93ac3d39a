// The pouch popup's views: a reward view shows the currency's icon or the puzzle
// piece with its "X" amount (none for a shard), the popup picks the layout for its
// count and puts one pouch with its reward on each slot; and the popup as drawn.
#include <filesystem>

#include "FrameworkFixture.h"
#include "GameFeature.GiftGive/PouchRewardTemplates.h"
#include "GameFeature.GiftGive/PouchRewardViews.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Text.h"

namespace {

using GameBase::CurrencyType;
using GameBase::PouchReward;

// Checks how rewards turn into views, first one at a time through the catalogue and then as a
// whole popup. The popup is given a list of rewards, chooses a layout by their number, and sets a
// pouch and a reward view for each on the slot of the same index. Laying out again replaces what
// was there, so one popup serves all the counts tested. The last test saves a picture and checks
// that the writing succeeded.
class PouchRewardViewsTest : public FrameworkTest::FrameworkFixture {};

// The cat and the treasure are fixed, as the views tested here differ by shard or money and not by
// whose shard it is.
PouchReward Shard(int index) {
    return PouchReward(GameBase::ShardKey(GameBase::CatType::Normal, GameBase::TreasureIndex{0}, static_cast<GameBase::ShardIndex>(index)));
}

TEST_F(PouchRewardViewsTest, ARewardShowsItsIconAndAmount) {
    auto catalog = PouchRewardTemplates::MakeCatalog();
    struct Case {
        PouchReward Reward;
        std::shared_ptr<Engine::Sprite> Icon;
        bool AmountShown;
        std::string Amount;
    };
    // The icon list runs gold, token, pencil, so the pencil is at 2 and the token at 1. An amount
    // of one is still written out, as "X1".
    const Case cases[] = {
        {PouchReward(CurrencyType::Gold, 5), catalog->_currencyIcons[0], true, "X5"},
        {PouchReward(CurrencyType::Pencil, 1), catalog->_currencyIcons[2], true, "X1"},
        {PouchReward(CurrencyType::GachaToken, 1), catalog->_currencyIcons[1], true, "X1"},
        {Shard(3), catalog->_puzzlePieceIcon, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Reward.ToString());
        PouchRewardPresenter* view = catalog->Create(c.Reward, PopupRoot);
        ASSERT_NE(view, nullptr);
        // Compares the pointers: the view must show the catalogue's own sprite, not an equal one.
        EXPECT_EQ(view->_icon->sprite(), c.Icon);
        EXPECT_EQ(view->_amountText->gameObject()->activeSelf(), c.AmountShown);
        // Read only where it is shown, since a hidden text may hold anything.
        if (c.AmountShown) EXPECT_EQ(view->_amountText->text(), c.Amount);
    }
}

TEST_F(PouchRewardViewsTest, ThePouchesTakeTheLayoutOfTheirCount) {
    PouchRewardPopup* popup = PouchRewardTemplates::BuildPopup(PopupRoot);
    Frame();
    struct Case {
        int Count;
        Engine::Transform* Layout;
    };
    // The counts grow on a single popup, so leftovers would be seen: two pouches kept from the
    // first row would make six children in the second instead of four.
    const Case cases[] = {{2, popup->_layout2.get()}, {4, popup->_layout4.get()}, {6, popup->_layout6.get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Count);
        EXPECT_EQ(popup->LayoutFor(c.Count), c.Layout);
        std::vector<PouchReward> rewards;
        // Even places get gold and odd ones a shard. The amounts differ too: places 0, 2 and 4
        // carry 4, 6 and 5.
        for (int i = 0; i < c.Count; ++i) rewards.push_back(i % 2 ? Shard(i) : PouchReward(CurrencyType::Gold, 4 + i % 3));
        popup->LayOut(rewards);
        ASSERT_EQ(popup->_pouches.size(), static_cast<size_t>(c.Count));
        // No frame runs after LayOut, so the old pouches have to leave the container within the
        // call and not at the end of a frame.
        ASSERT_EQ(popup->_transformContainer->childCount(), c.Count) << "the pouches of an earlier count are gone";
        for (int i = 0; i < c.Count; ++i) {
            // World positions are compared because the pouches hang under the container and the
            // slots under their layout; local ones would be measured from different parents.
            const Engine::Vector3 slot = c.Layout->GetChild(i)->position(), at = popup->_pouches[static_cast<size_t>(i)]->transform()->position();
            EXPECT_NEAR(at.x, slot.x, 0.01f);
            EXPECT_NEAR(at.y, slot.y, 0.01f);
            // An amount is visible at even places alone, which shows that each reward kept its
            // place in the list.
            EXPECT_EQ(popup->_rewardViews[static_cast<size_t>(i)]->_amountText->gameObject()->activeSelf(), i % 2 == 0);
        }
    }
}

TEST_F(PouchRewardViewsTest, ThePopupAsDrawn) {
    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(renderer);
    // Lays the canvases out ahead of the drawing, so the picture has the pouches where LayOut put
    // them.
    Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
    PouchRewardPopup* popup = PouchRewardTemplates::BuildPopup(PopupRoot);
    // One reward of every kind on the layout for four, so a single picture covers all the icons.
    popup->LayOut({PouchReward(CurrencyType::Gold, 6), Shard(2), PouchReward(CurrencyType::Pencil, 1), PouchReward(CurrencyType::GachaToken, 1)});
    Frame(2);
    Engine::RenderPipeline::RenderFrame(*renderer);
    ASSERT_TRUE(renderer->ReadPixels()->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / "screenshot_pouch_popup.png").string()));
}

}  // namespace
