// The dormant treasure cards: where shards lie on the board and which part of the
// picture each piece shows, the bent text, and the carousel's snapping and its change
// event. The servant over the record is the tower's (TowerAdapters/).
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "GameFeatureTreasureCardPopup.Internal/TreasureCards.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"

namespace {

using GameBase::CatType;

// Checks the cards' arithmetic through static functions that need no scene, then a small carousel
// built by hand. Board position, cell size and picture share follow from a shard's index and the
// board's size, so the cases are plain number tables. The carousel test first asks for the snap
// choice alone, then presses and releases a real view to see the choice carried out, the change
// reported and the contents moved. It steps the main frame loop itself, as there is no fixture.
TEST(TreasureCardRules, ShardsLieOnTheirTilesAndPiecesCutTheirShareOfThePicture) {
    struct Case {
        int Shard, Size;
        std::pair<int, int> Tile;
        float X, Y, Cell;
    };
    // Each row is shard, size, tile, position and cell. The tile is the remainder and quotient of
    // shard by size, so shard 5 of 4 is (1, 1), and the cell is 450 divided by the size.
    const Case cases[] = {
        {4, 3, {1, 1}, 0, 0, 150},        // the middle of a 3 x 3 board is its centre
        {0, 2, {0, 0}, -112.5f, -112.5f, 225},
        {3, 2, {1, 1}, 112.5f, 112.5f, 225},
        {5, 4, {1, 1}, -56.25f, -56.25f, 112.5f},
        {7, 4, {3, 1}, 168.75f, -56.25f, 112.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shard " << c.Shard << " of " << c.Size);
        EXPECT_EQ(ShardPuzzleBoardLayout::TileOf(c.Shard, c.Size), c.Tile);
        const Engine::Vector2 p = ShardPuzzleBoardLayout::AnchoredPosition(c.Tile, c.Size);
        EXPECT_FLOAT_EQ(p.x, c.X);
        EXPECT_FLOAT_EQ(p.y, c.Y);
        EXPECT_FLOAT_EQ(ShardPuzzleBoardLayout::Cell(c.Size), c.Cell);
    }
    EXPECT_EQ(ShardPuzzleBoardLayout::BoardSpriteIndex(2), 0);
    // Piece 4 of 3 x 3 covers the middle third, reaching the padding past it.
    const Engine::Vector2 low = ShardPuzzlePieceMapping::MapUv({0, 0}, 4, 3, 0.1f);
    // The tile is (1, 1), so the low corner is (1 - 0.1) / 3 = 0.3 and the high one (1 + 1.2 -
    // 0.1) / 3 = 0.7.
    const Engine::Vector2 high = ShardPuzzlePieceMapping::MapUv({1, 1}, 4, 3, 0.1f);
    EXPECT_FLOAT_EQ(low.x, 0.9f / 3);
    EXPECT_FLOAT_EQ(high.y, 2.1f / 3);
    // Without padding, shard 2 of 2 x 2 is tile (0, 1), and the corner (1, 0) lands at (0 + 1) / 2
    // and (1 + 0) / 2, the picture's centre.
    const Engine::Vector2 noPad = ShardPuzzlePieceMapping::MapUv({1, 0}, 2, 2, 0);
    EXPECT_FLOAT_EQ(noPad.x, 0.5f);
    EXPECT_FLOAT_EQ(noPad.y, 0.5f) << "shard 2 of 2 x 2 is in the second row";
}

TEST(TreasureCardRules, TextBendsAroundACentreBelowItsBaseline) {
    const float r = 0.5f * 100;
    const Engine::Vector2 middle = CurvedTextMapping::Map({0, 7}, 0.5f, 100);
    EXPECT_FLOAT_EQ(middle.x, 0);
    EXPECT_FLOAT_EQ(middle.y, 7) << "the middle stays";
    // A quarter turn right (x = pi R / 2) ends level with the centre, R + y to its right.
    const Engine::Vector2 quarter = CurvedTextMapping::Map({3.14159265f * r / 2, 0}, 0.5f, 100);
    EXPECT_NEAR(quarter.x, r, 1e-3);
    EXPECT_NEAR(quarter.y, -r, 1e-3);
    // On a radius of 50, ten units are 0.2 radian, which puts the point near (-9.93, -1.0). Only
    // the signs are checked.
    const Engine::Vector2 left = CurvedTextMapping::Map({-10, 0}, 0.5f, 100);
    EXPECT_LT(left.x, 0);
    EXPECT_LT(left.y, 0) << "both ends bend down";
}

TEST(TreasureCardRules, TheCarouselSnapsByFlingOrNearestAndTellsTheChange) {
    const std::vector<float> items = {0, 600, 1200};
    struct Case {
        const char* What;
        float Velocity, ContentX;
        int Focused, Expected;
    };
    // Item i is snapped when the contents stand at 540 minus its x: 540, -60 and -660. So -100 is
    // nearest to item 1, and 300 to item 0 (240 away against 360). Speeds of 11 count as a fling
    // either way, 9 does not.
    const Case cases[] = {
        {"fling left goes to the next", -11, 540, 0, 1},
        {"fling left on the last stays", -50, -660, 2, 2},
        {"fling right goes back", 11, -60, 1, 0},
        {"fling right on the first stays", 30, 540, 0, 0},
        {"no velocity: the nearest", 0, -100, 0, 1},
        {"slow: the nearest", 9, 300, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(TreasureCardScrollView::ChooseSnapIndex(c.Velocity, c.ContentX, items, c.Focused), c.Expected);
    }

    auto* root = Engine::GameObject::Create("Carousel");
    auto* contents = Engine::GameObject::Create("Contents", root->transform());
    auto* view = root->AddComponent<TreasureCardScrollView>();
    view->_scrollContents = contents->transform();
    view->_itemX = items;
    std::vector<std::pair<int, int>> changes;
    // The callback holds changes by reference, so the view has to be destroyed before this test
    // returns.
    view->OnSnappedItemChanged = [&](int now, int before) { changes.emplace_back(now, before); };
    view->SnapImmediatelyWithoutNotify(2);
    EXPECT_FLOAT_EQ(contents->transform()->localPosition().x, 540 - 1200);
    EXPECT_TRUE(changes.empty()) << "without notice";
    view->OnPress();
    EXPECT_FALSE(view->IsSnapped());
    view->OnRelease(-40);
    EXPECT_TRUE(changes.empty()) << "the last card stays";
    view->OnPress();
    // The change is reported in the release itself as (now, before), while the contents still have
    // to travel.
    view->OnRelease(40);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(1, 2));
    // Half a second is enough for the contents to arrive at item 1.
    Engine::FrameLoop::Main().StepFrames(30, 1.0 / 60);
    EXPECT_TRUE(view->IsSnapped());
    EXPECT_NEAR(contents->transform()->localPosition().x, 540 - 600, 1e-3);
    // Nothing else tidies up after this test, so it removes the root and steps a frame to let the
    // removal go through.
    Engine::Destroy(root);
    Engine::FrameLoop::Main().StepFrames(1, 1.0 / 60);
}

}  // namespace
