/*
 * Tests a scrolling list that creates views only for the items in its window and reuses them as
 * the window moves. A recording factory stands between list and views: it logs each create,
 * recycle and purge, and notes a fault when a view is handled out of turn. Tests move the content,
 * cull either directly or through a frame, then compare the shown range, the pool and the log. A
 * view passes from shown to pool only after a purge, and is recycled before it shows another item.
 * The random test repeats this over many seeds against a brute-force model.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CoreScene/ListView.h"
#include "SceneFixture.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/ScrollRect.h"

using namespace Engine;
using Core::ListView;

namespace {

// A view: remembers the item it shows and whether it is filled.
struct Cell : Component {
    int Index = -1;
    bool Filled = false;
    // Counts deactivations, so a test can prove that a view was handed to another item without
    // being switched off and on.
    int Disables = 0;

protected:
    void OnDisable() override { ++Disables; }
};

// Makes cells and records every call; flags a view recycled for another item while
// still filled (it must be purged first).
struct RecordingFactory : Core::IListViewItemFactory {
    // Entries are added in creation order and not removed, so the size is the number of views ever
    // made, shown or pooled.
    std::vector<Cell*> Created;
    // Tests compare this log word for word, which pins the order of calls as well as their number.
    std::vector<std::string> Calls;
    // Collected instead of asserted on the spot, because the calls arrive from inside the list;
    // CheckInvariants reports the first one.
    std::vector<std::string> Faults;

    Component* CreateNew(int index, Vector2 localPosition, RectTransform* parent) override {
        auto* go = GameObject::CreateUI("Cell" + std::to_string(Created.size()), parent);
        go->transform()->SetLocalPosition({localPosition.x, localPosition.y, 0});
        auto* cell = go->AddComponent<Cell>();
        cell->Index = index;
        // A new view counts as filled from the start, so the list must purge it before its first
        // reuse and must not recycle it right after creating it.
        cell->Filled = true;
        Created.push_back(cell);
        Calls.push_back("new " + std::to_string(index));
        return cell;
    }
    void Recycle(Component* view, int index) override {
        auto* cell = dynamic_cast<Cell*>(view);
        if (!cell) {
            Faults.push_back("recycled a view this factory did not make");
            return;
        }
        // Recycling a filled view for the same item is allowed, since Refresh does exactly that.
        // Only a change of item needs a purge in between.
        if (cell->Filled && cell->Index != index) {
            Faults.push_back("item " + std::to_string(cell->Index) + " recycled for " + std::to_string(index) +
                             " without a purge");
        }
        cell->Index = index;
        cell->Filled = true;
        Calls.push_back("recycle " + std::to_string(index));
    }
    void Purge(Component* view) override {
        auto* cell = dynamic_cast<Cell*>(view);
        if (!cell->Filled) Faults.push_back("purged twice");
        cell->Filled = false;
        // Index is left as it was, so the log can name the item that was just removed; Filled
        // alone tells whether the view is in use.
        Calls.push_back("purge " + std::to_string(cell->Index));
    }
};

class ListViewTest : public CoreSceneTest::SceneFixture {
protected:
    // A scroll view with a viewport of the given length along the axis.
    ListView* MakeList(bool horizontal, float viewport, float paddingStart, float space, float paddingEnd = 0) {
        auto* root = GameObject::CreateUI("Scroll");
        // Kept inactive until every field is set, so the list does not wake with a missing scroll
        // rect or content.
        root->SetActive(false);
        auto* scroll = root->AddComponent<ScrollRect>();
        auto* viewportGo = GameObject::CreateUI("Viewport", root->transform());
        // The given length goes on the scroll axis; the other side is a fixed size that plays no
        // part in the visible range.
        viewportGo->rectTransform()->SetSizeDelta(horizontal ? Vector2{viewport, 200} : Vector2{600, viewport});
        auto* contentGo = GameObject::CreateUI("Content", viewportGo->transform());
        scroll->SetViewport(viewportGo->rectTransform());
        scroll->SetContent(contentGo->rectTransform());
        scroll->horizontal = horizontal;
        scroll->vertical = !horizontal;
        // Lets the content rest beyond either end. Any other movement type would pull it back
        // during a frame, and tests place it outside on purpose.
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        // Without inertia a frame cannot move the content, so the position a test sets is the
        // position that gets culled.
        scroll->inertia = false;
        auto* list = root->AddComponent<ListView>();
        list->ScrollRect = scroll;
        list->Content = contentGo->rectTransform();
        list->PaddingStart = paddingStart;
        list->Space = space;
        list->PaddingEnd = paddingEnd;
        root->SetActive(true);
        return list;
    }

    std::vector<Cell*> Shown(const ListView& list) const {
        std::vector<Cell*> out;
        // A view that is gone or is not a Cell comes out as null here, which CheckInvariants then
        // rejects.
        for (const auto& v : list.IterateShownItems()) out.push_back(dynamic_cast<Cell*>(v.get()));
        return out;
    }
    std::pair<int, int> ShownRange(const ListView& list) const {
        return {list.ShownItemMinIndex(), list.ShownItemMaxIndex()};
    }

    // Checks everything the list promises after a cull at an integer position.
    void CheckInvariants(const ListView& list, int position, size_t& peakShown, const std::string& step) {
        // peakShown belongs to the caller and must be carried from step to step, because it is the
        // upper limit for the views made so far. The assertions that stop early leave only this
        // method, so a caller in a loop has to test HasFailure() itself.
        SCOPED_TRACE(step);
        ASSERT_TRUE(factory.Faults.empty()) << factory.Faults.front();
        const int count = list.ItemCount();
        const auto shown = Shown(list);
        peakShown = std::max(peakShown, shown.size());

        // Expected range, brute force: item i is shown while the slot it starts (the item
        // and the space after it) overlaps [position, position + viewport).
        int lo = -1, hi = -1;
        // The distance from one item's start to the next. The casts lose nothing as long as sizes,
        // spaces and padding are whole numbers, as they are in these tests.
        const int step_ = static_cast<int>(list.ItemSize + list.Space);
        for (int i = 0; i < count; ++i) {
            const int start = static_cast<int>(list.PaddingStart) + step_ * i;
            // With padding 10, size 100, space 20, viewport 300 and position 120, item 0 covers 10
            // to 130 and still reaches past 120, item 3 starts at 370, before 420, and item 4
            // starts at 490, so the range is 0 to 3. Both comparisons are strict: a slot that
            // merely touches an edge is out.
            if (start < position + static_cast<int>(list.ViewportSize) && start + step_ > position) {
                if (lo < 0) lo = i;
                hi = i;
            }
        }
        const auto [vmin, vmax] = list.CalculateVisibleItemRange();
        // When no item overlaps the window, both sides are -1, and the shown list must be empty
        // too.
        EXPECT_EQ(ShownRange(list), std::make_pair(lo, hi))
            << "count " << count << " visible " << vmin << ".." << vmax << " viewport " << list.ViewportSize;
        EXPECT_EQ(static_cast<int>(shown.size()), lo < 0 ? 0 : hi - lo + 1);

        // Gathers shown and then pooled views in one set, so a view found in both places fails to
        // insert.
        std::set<Cell*> seen;
        for (size_t k = 0; k < shown.size(); ++k) {
            Cell* c = shown[k];
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(seen.insert(c).second) << "a view shown twice";
            EXPECT_TRUE(c->gameObject()->activeSelf());
            EXPECT_TRUE(c->Filled);
            // Shown views must be in item order without gaps, because the first one stands for lo
            // and each next one for the following item.
            EXPECT_EQ(c->Index, lo + static_cast<int>(k));
            const Vector2 expected = list.CalculateItemPos2(c->Index);
            EXPECT_FLOAT_EQ(c->transform()->localPosition().x, expected.x);
            EXPECT_FLOAT_EQ(c->transform()->localPosition().y, expected.y);
            EXPECT_EQ(list.GetShownItemByItemIndexOrDefault(c->Index), c);
        }
        for (const auto& v : list.Pool()) {
            auto* c = dynamic_cast<Cell*>(v.get());
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(seen.insert(c).second) << "a pooled view is also shown or pooled twice";
            EXPECT_FALSE(c->gameObject()->activeSelf());
            EXPECT_FALSE(c->Filled);
        }
        // Nothing is lost or destroyed, and views are only made when none is spare.
        EXPECT_EQ(seen.size(), factory.Created.size());
        for (Cell* c : factory.Created) EXPECT_FALSE(c->IsDestroyRequested());
        // A view may be created only when the pool is empty, so the total can never pass the
        // largest number shown at once.
        EXPECT_LE(factory.Created.size(), peakShown);
        // The neighbours just outside the range must give null. With nothing shown these ask for
        // -2 and 0, which covers a negative index as well.
        EXPECT_EQ(list.GetShownItemByItemIndexOrDefault(lo - 1), nullptr);
        EXPECT_EQ(list.GetShownItemByItemIndexOrDefault(hi + 1), nullptr);
    }

    // The list keeps calling the factory by address during later culls, so it has to live as long
    // as the list is in use.
    RecordingFactory factory;
};

TEST_F(ListViewTest, VisibleRangeExamples) {
    struct Case {
        float Padding, Space;
        int Position;
        std::pair<int, int> Range;
    };
    // The last two boundaries lie close together: item 0 with its space ends at 130, so it still
    // counts at position 120 and is gone at 131. At 131 the window ends at 431, which takes in
    // item 3 at 370 but not item 4 at 490.
    const Case cases[] = {
        {0, 0, 0, {0, 2}},     // item 3 starts exactly at the far edge and stays out
        {0, 0, 50, {0, 3}},    //
        {10, 20, 120, {0, 3}}, // an item counts while the space after it is visible
        {10, 20, 0, {0, 2}},   //
        {10, 20, 131, {1, 3}}, //
    };
    for (const auto& c : cases) {
        SceneFixture::SetUp();
        // A factory for each case, so that the creation count checked below does not include views
        // from earlier cases.
        RecordingFactory f;
        ListView* list = MakeList(false, 300, c.Padding, c.Space);
        list->Initialize(20, 100, &f);
        list->SetContentPosByAbsPos(static_cast<float>(c.Position));
        list->Cull();
        EXPECT_EQ(ShownRange(*list), c.Range) << c.Padding << "/" << c.Space << " at " << c.Position;
        // One cull may create exactly the views it shows and no spares: a range of 0 to 3 means
        // four.
        EXPECT_EQ(static_cast<int>(f.Created.size()), c.Range.second - c.Range.first + 1);
    }
}

TEST_F(ListViewTest, GeometryOfBothAxes) {
    ListView* vertical = MakeList(false, 300, 10, 20, 30);
    vertical->Initialize(0, 100, &factory);
    // The size is both paddings plus count * (size + space) minus one space. An empty list gets no
    // special case, so the missing last space still comes off and the result is 20; three items
    // give 380.
    EXPECT_FLOAT_EQ(vertical->GetContentSize(), 10 + 30 - 20);  // no items
    vertical->PurgeAndSetItemCount(3);
    EXPECT_FLOAT_EQ(vertical->GetContentSize(), 10 + 300 + 40 + 30);
    // Positions mark the middle of an item: item 2 starts at 10 + 2 * 120 = 250 and its middle is
    // 50 further. The sign is negative because y grows upwards while the list runs down.
    EXPECT_FLOAT_EQ(vertical->CalculateItemPos2(2).y, -(10 + 240 + 50));
    vertical->SetContentPosByAbsPos(70);
    EXPECT_FLOAT_EQ(vertical->Content->anchoredPosition().y, 70);

    ListView* horizontal = MakeList(true, 500, 10, 20);
    horizontal->Initialize(4, 100, &factory);
    EXPECT_FLOAT_EQ(horizontal->ViewportSize, 500);
    EXPECT_FLOAT_EQ(horizontal->Content->sizeDelta().x, 10 + 400 + 60);
    EXPECT_FLOAT_EQ(horizontal->CalculateItemPos2(1).x, 10 + 120 + 50);
    // The second argument is a fraction of the item's size and the third a plain offset, so the
    // target is 250 + 0.5 * 100 + 5 = 305.
    horizontal->SnapToItem(2, 0.5f, 5, false);
    EXPECT_FLOAT_EQ(horizontal->GetContentAbsPos(), 10 + 240 + 50 + 5);
    // The horizontal content moves left to scroll forward, so the anchored x is the negated
    // position, while the vertical y keeps its sign.
    EXPECT_FLOAT_EQ(horizontal->Content->anchoredPosition().x, -(10 + 240 + 50 + 5));
}

TEST_F(ListViewTest, ScrollingByOneItemReusesTheLeavingViewWithoutDeactivatingIt) {
    ListView* list = MakeList(false, 300, 0, 0);
    list->Initialize(10, 100, &factory);
    list->Cull();
    ASSERT_EQ(ShownRange(*list), std::make_pair(0, 2));
    Cell* first = Shown(*list)[0];
    factory.Calls.clear();

    // At position 100 item 0 ends exactly at the near edge and leaves, while item 3 at 300 lies
    // before the far edge of 400 and enters. One view goes and one is needed.
    list->SetContentPosByAbsPos(100);
    list->Cull();
    EXPECT_EQ(ShownRange(*list), std::make_pair(1, 3));
    EXPECT_EQ(Shown(*list)[2], first);
    EXPECT_EQ(first->Index, 3);
    EXPECT_EQ(first->Disables, 0);
    EXPECT_EQ(factory.Created.size(), 3u);
    // The purge must come first, since the view still holds item 0 when it is chosen for item 3.
    EXPECT_EQ(factory.Calls, (std::vector<std::string>{"purge 0", "recycle 3"}));
    EXPECT_TRUE(list->Pool().empty());
}

TEST_F(ListViewTest, AJumpRecyclesTheShownViewsInPlace) {
    ListView* list = MakeList(false, 300, 0, 0);
    list->Initialize(100, 100, &factory);
    // An offset of half an item makes four items visible, so the jump to an aligned position below
    // leaves one view over.
    list->SetContentPosByAbsPos(50);
    list->Cull();
    const auto before = Shown(*list);
    ASSERT_EQ(before.size(), 4u);
    factory.Calls.clear();

    // The last argument asks for a cull at once, which is why the range can be checked without
    // calling Cull() or Frame().
    list->SnapToItem(60, 0, 0, true);
    EXPECT_EQ(ShownRange(*list), std::make_pair(60, 62));
    const auto after = Shown(*list);
    // The first three views now show 60..62 in order; the fourth went to the pool.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(after[static_cast<size_t>(k)], before[static_cast<size_t>(k)]);
        EXPECT_EQ(after[static_cast<size_t>(k)]->Disables, 0);
    }
    EXPECT_EQ(factory.Calls, (std::vector<std::string>{"purge 0", "recycle 60", "purge 1", "recycle 61", "purge 2",
                                                       "recycle 62", "purge 3"}));
    ASSERT_EQ(list->Pool().size(), 1u);
    EXPECT_EQ(list->Pool()[0].get(), before[3]);
    EXPECT_FALSE(before[3]->gameObject()->activeSelf());
    EXPECT_EQ(factory.Created.size(), 4u);

    // Jumping to a wider window takes the pooled view back before making any.
    list->SnapToItem(90, 0.5f, 0, true);
    // Item 90 plus half its size puts the window at 9050 to 9350, so items 90 to 93 need four
    // views, one more than were shown.
    EXPECT_EQ(ShownRange(*list), std::make_pair(90, 93));
    EXPECT_EQ(factory.Created.size(), 4u);
    EXPECT_TRUE(before[3]->gameObject()->activeSelf());
}

TEST_F(ListViewTest, CountZeroPurgesEverythingAndStopsCullingUntilRaised) {
    ListView* list = MakeList(false, 300, 0, 0);
    list->Initialize(10, 100, &factory);
    Frame();  // the per-frame cull
    ASSERT_EQ(Shown(*list).size(), 3u);
    list->PurgeAndSetItemCount(0);
    EXPECT_TRUE(Shown(*list).empty());
    // The views are purged and pooled during the call itself, without waiting for a frame.
    EXPECT_EQ(list->Pool().size(), 3u);
    EXPECT_EQ(list->VisibleItemRange(), std::make_pair(ListView::NoRange, ListView::NoRange));
    factory.Calls.clear();
    Frame(3);
    // With a count of 0 the per-frame cull must leave the factory alone.
    EXPECT_TRUE(factory.Calls.empty());
    list->PurgeAndSetItemCount(2);
    Frame();
    EXPECT_EQ(ShownRange(*list), std::make_pair(0, 1));
    // Two of the three pooled views come back and one stays spare, so nothing new is made.
    EXPECT_EQ(factory.Created.size(), 3u);
    EXPECT_EQ(list->Pool().size(), 1u);
}

TEST_F(ListViewTest, ACullOnRequestWithNoItemsShowsNothing) {
    ListView* list = MakeList(false, 300, 0, 0);
    list->Initialize(0, 100, &factory);
    // The window straddles the start: without items nothing may be shown, not even a
    // view for the index just before the first.
    list->SetContentPosByAbsPos(-81);
    list->Cull();
    EXPECT_TRUE(Shown(*list).empty());
    EXPECT_EQ(ShownRange(*list), std::make_pair(-1, -1));
    EXPECT_TRUE(factory.Calls.empty());
    list->PurgeAndSetItemCount(5);
    list->Cull();
    // The start of the window is still before item 0, so the lower bound is held at 0; item 2 at
    // 200 is the last one before 219.
    EXPECT_EQ(ShownRange(*list), std::make_pair(0, 2));
}

TEST_F(ListViewTest, RefreshAndRepositionKeepTheShownViews) {
    ListView* list = MakeList(false, 300, 0, 0);
    list->Initialize(10, 100, &factory);
    list->Cull();
    factory.Calls.clear();
    list->Refresh();
    // Each view is refilled for the item it already shows, so the log has no purges and the
    // factory notes no fault.
    EXPECT_EQ(factory.Calls, (std::vector<std::string>{"recycle 0", "recycle 1", "recycle 2"}));
    list->ItemSize = 50;  // items shrink: more fit, every view moves
    // Changing the size moves nothing by itself. This call puts the three existing views at their
    // new places and then culls, and 300 / 50 makes room for six items.
    list->RepositionShownItemsAndCull();
    EXPECT_EQ(ShownRange(*list), std::make_pair(0, 5));
    size_t peak = 6;
    CheckInvariants(*list, 0, peak, "after reposition");
    const auto pairs = list->IterateShownItemsWithIndex();
    ASSERT_EQ(pairs.size(), 6u);
    EXPECT_EQ(pairs[4].second, 4);
    EXPECT_EQ(pairs[4].first, list->GetShownItemByItemIndexOrDefault(4));
}

// Random scroll sequences on both axes: small scrolls, jumps, snaps, count changes and
// frames, with every promise checked after each step.
TEST_F(ListViewTest, RandomScrollSequencesKeepEveryInvariant) {
    // A seed repeats its sequence with the same standard library, so a failure can be run again
    // from the seed in its message. Odd seeds scroll vertically and even ones horizontally.
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SceneFixture::SetUp();
        // Starts the counts again for the new list; CheckInvariants expects every created view to
        // belong to the list it is given.
        factory = RecordingFactory{};
        std::mt19937 rng(seed);
        // Both bounds are included.
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const bool horizontal = seed % 2 == 0;
        // The optional 37 makes the viewport end off the tens that items, spaces and padding use,
        // so its far edge also falls inside items.
        const int viewport = 100 * pick(1, 6) + pick(0, 1) * 37;
        const float padding = static_cast<float>(pick(0, 3) * 10);
        const float space = static_cast<float>(pick(0, 2) * 10);
        ListView* list = MakeList(horizontal, static_cast<float>(viewport), padding, space, 15);
        list->Initialize(pick(0, 40), static_cast<float>(pick(4, 12) * 10), &factory);
        int position = 0;
        // Lives across all steps of one seed, since views made at an earlier, wider window remain
        // and must stay within the limit.
        size_t peak = 0;
        for (int step = 0; step < 150; ++step) {
            const int contentEnd = static_cast<int>(list->CalculateContentSize(list->ItemCount()));
            std::string what;
            switch (pick(0, 9)) {
                case 0:
                case 1:
                case 2:
                    position += pick(-60, 60);
                    what = "scroll";
                    break;
                case 3:
                    // Reaches past both ends of the content, so some jumps leave no item in the
                    // window and everything must go to the pool.
                    position = pick(-viewport - 50, contentEnd + 50);
                    what = "jump";
                    break;
                case 4:
                    list->PurgeAndSetItemCount(pick(0, 40));
                    what = "count " + std::to_string(list->ItemCount());
                    break;
                case 5:
                    list->Refresh();
                    what = "refresh";
                    break;
                case 6: {
                    // For an empty list this asks for item 0, because an upper bound of -1 would
                    // make the distribution's range invalid. Snapping with no items is thereby
                    // tried as well.
                    const int item = pick(0, std::max(0, list->ItemCount() - 1));
                    list->SnapToItem(item, 0, 0, pick(0, 1) == 1);
                    // The snap chooses the position, so the model reads it back before later steps
                    // add to it.
                    position = static_cast<int>(list->GetContentAbsPos());
                    what = "snap " + std::to_string(item);
                    break;
                }
                default:
                    position += pick(-250, 250);
                    what = "fling";
                    break;
            }
            list->SetContentPosByAbsPos(static_cast<float>(position));
            // An empty list is skipped by the per-frame cull, so it gets a direct one; otherwise
            // the empty case would go unchecked for culls on request.
            if (list->ItemCount() > 0) Frame();
            else list->Cull();
            CheckInvariants(*list, position, peak,
                            "seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + what + " at " +
                                std::to_string(position));
            // Stops at the first broken step, because later steps would start from a wrong state
            // and bury the useful message.
            if (HasFailure()) return;
        }
    }
}

}  // namespace
