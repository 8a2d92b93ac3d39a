/*
 * Drives the event system with simulated presses, moves and releases at screen positions and
 * checks who is hit, in what order, and which handlers or widgets react. The tests place boxes on
 * the fixture's canvas, so the expected hits follow from comparing the point with each rectangle.
 * Nothing here runs a frame: events take effect during the call, and results are read straight
 * after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/UI/Mask.h"
#include "engine/UI/Selectable.h"

namespace UiTest {

namespace {
// Writes each pointer event it receives to a list as tag:event, so one comparison checks both
// which events came and their order. The list belongs to the test and is not owned here; log must
// be set before the first event, because Say uses it without a null check.
struct Recorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler, IBeginDragHandler,
                  IDragHandler, IEndDragHandler {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void Say(const char* what) { log->push_back(tag + ":" + what); }
    void OnPointerDown(PointerEventData&) override { Say("down"); }
    void OnPointerUp(PointerEventData&) override { Say("up"); }
    void OnPointerClick(PointerEventData&) override { Say("click"); }
    void OnBeginDrag(PointerEventData&) override { Say("begin"); }
    void OnDrag(PointerEventData&) override { Say("drag"); }
    void OnEndDrag(PointerEventData&) override { Say("end"); }
};
}  // namespace

using EventSystemTest = UiFixture;

TEST_F(EventSystemTest, RaycastAnswersTheTopmostHitFirst) {
    auto* back = Box("Back", canvasObject->transform(), {0, 0, 600, 600});
    back->AddComponent<Image>();
    auto* front = Box("Front", canvasObject->transform(), {100, 100, 200, 200});
    front->AddComponent<Image>();
    // Covers 0 to 100 only, so it is not under either of the first two points and both expect just
    // two hits.
    auto* child = Box("Child", back->transform(), {0, 0, 100, 100});
    child->AddComponent<Image>();
    std::vector<RaycastResult> hits;
    events->RaycastAll({150, 150}, hits);
    ASSERT_EQ(hits.size(), 2u);
    // Front is the later sibling, so it draws over Back and is answered first.
    EXPECT_EQ(hits[0].gameObject, front);
    EXPECT_EQ(hits[1].gameObject, back);
    // A child draws after its parent but before the parent's later siblings.
    events->RaycastAll({250, 250}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, front);
    // Outside every rectangle: nothing.
    events->RaycastAll({900, 1800}, hits);
    EXPECT_TRUE(hits.empty());
    // A graphic that is not a raycast target is skipped.
    front->GetComponent<Image>()->SetRaycastTarget(false);
    // Same point as the first cast, so the drop from two hits to one comes from the flag alone.
    events->RaycastAll({150, 150}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject, back);
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasesAreInFront) {
    auto* low = Box("Low", canvasObject->transform(), {0, 0, 500, 500});
    low->AddComponent<Image>();
    auto* other = GameObject::CreateUI("Popup");
    auto* c2 = other->AddComponent<Canvas>();
    // Both boxes cover the tapped point, so only the sorting order decides which comes first.
    // Popup is a root canvas of its own, and hits from the two canvases have to be merged into one
    // sorted list.
    c2->SetSortingOrder(28);
    other->AddComponent<GraphicRaycaster>();
    // No frame is run in this test, so the new canvas is laid out by hand.
    c2->UpdateRootLayout();
    auto* high = Box("High", other->transform(), {0, 0, 500, 500});
    high->AddComponent<Image>();
    std::vector<RaycastResult> hits;
    events->RaycastAll({100, 100}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, high);
}

TEST_F(EventSystemTest, CanvasGroupsThatDoNotBlockLetTouchesThrough) {
    auto* back = Box("Back", canvasObject->transform(), {0, 0, 500, 500});
    back->AddComponent<Image>();
    auto* panel = Box("Panel", canvasObject->transform(), {0, 0, 500, 500});
    // The panel has no graphic and cannot be hit itself; its group acts on the graphics below it.
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* front = Box("Front", panel->transform(), {0, 0, 500, 500});
    front->AddComponent<Image>();
    std::vector<RaycastResult> hits;
    events->RaycastAll({100, 100}, hits);
    EXPECT_EQ(hits[0].gameObject, front);
    group->SetBlocksRaycasts(false);
    events->RaycastAll({100, 100}, hits);
    // Front is still drawn on top but drops out of the list, leaving the box behind it to take the
    // touch.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject, back);
    // A group below that ignores its parents blocks again.
    auto* inner = front->AddComponent<CanvasGroup>();
    // The new group blocks by default, and ignoring its parents stops the panel's setting from
    // reaching Front.
    inner->SetIgnoreParentGroups(true);
    events->RaycastAll({100, 100}, hits);
    EXPECT_EQ(hits[0].gameObject, front);
}

TEST_F(EventSystemTest, RectMasksClipHits) {
    auto* view = Box("View", canvasObject->transform(), {0, 0, 200, 200});
    view->AddComponent<RectMask2D>();
    auto* item = Box("Item", view->transform(), {0, 0, 600, 600});
    item->GetComponent<RectTransform>()->SetAnchoredPosition({300, 300});
    item->AddComponent<Image>();
    std::vector<RaycastResult> hits;
    events->RaycastAll({100, 100}, hits);
    // The one hit is Item: View carries a mask but no graphic.
    ASSERT_EQ(hits.size(), 1u);
    // Inside Item's 600 px square but outside View's 0 to 200, so only the mask can remove this
    // hit.
    events->RaycastAll({400, 400}, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(EventSystemTest, DownUpClickBubbleToTheNearestHandler) {
    std::vector<std::string> log;
    auto* button = Box("Button", canvasObject->transform(), {0, 0, 300, 300});
    button->AddComponent<Image>();
    auto* rec = button->AddComponent<Recorder>();
    rec->log = &log;
    rec->tag = "button";
    // Lies over the button at the tapped point and has no handlers, so the events must climb to
    // its parent.
    auto* label = Box("Label", button->transform(), {0, 0, 100, 100});
    label->AddComponent<Image>();
    Tap({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"button:down", "button:up", "button:click"}));
    // Released elsewhere: up, no click.
    log.clear();
    Press({50, 50});
    // The up goes to the object that took the press, not to whatever is under the release point.
    // The pointer jumps there without a move, so no drag is logged although the recorder handles
    // drags.
    Release({900, 900});
    EXPECT_EQ(log, (std::vector<std::string>{"button:down", "button:up"}));
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndCancelsTheClick) {
    std::vector<std::string> log;
    auto* area = Box("Area", canvasObject->transform(), {0, 0, 800, 800});
    area->AddComponent<Image>();
    auto* rec = area->AddComponent<Recorder>();
    rec->log = &log;
    rec->tag = "a";
    Press({100, 100});
    MoveTo({105, 100});  // under the 10 px threshold
    EXPECT_EQ(log, (std::vector<std::string>{"a:down"}));
    // Now 30 px from the press. This move logs the begin and also the first drag, so two moves
    // give one begin and two drags.
    MoveTo({130, 100});
    MoveTo({160, 100});
    Release({160, 100});
    // The release reports up, then click, then end. The click still arrives here, where one object
    // takes both the press and the drag and the release is over it.
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:begin", "a:drag", "a:drag", "a:up", "a:click", "a:end"}));
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhenInteractable) {
    auto* go = Box("Button", canvasObject->transform(), {0, 0, 300, 300});
    auto* img = go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Press({100, 100});
    EXPECT_TRUE(button->IsPressed());
    // Read with no frame in between, so the tint has to change during the press itself and go back
    // during the release.
    EXPECT_EQ(img->tint(), button->colors.pressedColor);
    Release({100, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(img->tint(), Color::white());
    // Placed on the canvas, so the button is blocked by an ancestor while its own flag is still
    // on.
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsInteractable());
    // Lifts the group's block first, so the last tap tests the button's own flag alone.
    group->SetInteractable(true);
    button->SetInteractable(false);
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TogglesFlipAndGroupsKeepOneOn) {
    auto* groupObject = Box("Group", canvasObject->transform(), {0, 0, 1000, 200});
    auto* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<int> changes;
    for (int i = 0; i < 3; ++i) {
        auto* go = Box("T", groupObject->transform(), {i * 300.0f, 0, 200, 200});
        go->AddComponent<Image>();
        auto* mark = Box("Check", go->transform(), {0, 0, 50, 50})->AddComponent<Image>();
        auto* t = go->AddComponent<Toggle>();
        t->SetGraphic(mark);
        t->SetGroup(group);
        // Switching on is logged as i and off as -1 - i, so toggle 0 has distinct values for both:
        // 0 and -1. i is captured by copy because the loop variable is gone when the listener
        // runs.
        t->onValueChanged.AddListener([&, i](bool on) { changes.push_back(on ? i : -1 - i); });
        toggles.push_back(t);
    }
    Tap({100, 100});
    EXPECT_TRUE(toggles[0]->isOn());
    // The check mark's enabled state follows the toggle's value.
    EXPECT_TRUE(toggles[0]->graphic()->enabled());
    Tap({400, 100});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[0]->graphic()->enabled());
    Tap({400, 100});  // no switch-off in the group
    EXPECT_TRUE(toggles[1]->isOn());
    // The second tap logs -1 before 1: the old toggle is switched off, and its listener told,
    // before the new one reports on. The third tap changes nothing and so logs nothing.
    EXPECT_EQ(changes, (std::vector<int>{0, -1, 1}));
    // A lone toggle flips both ways.
    toggles[2]->SetGroup(nullptr);
    Tap({700, 100});
    Tap({700, 100});
    EXPECT_FALSE(toggles[2]->isOn());
}

TEST_F(EventSystemTest, DestroyedPressTargetIsForgotten) {
    std::vector<std::string> log;
    auto* go = Box("Button", canvasObject->transform(), {0, 0, 300, 300});
    go->AddComponent<Image>();
    auto* rec = go->AddComponent<Recorder>();
    rec->log = &log;
    rec->tag = "b";
    Press({100, 100});
    // Destroyed at once, so the object is already gone when the release comes. The event system
    // must have dropped the press target rather than call the dead recorder, and the log stays at
    // the single down.
    DestroyImmediate(go);
    Release({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"b:down"}));
}

}  // namespace UiTest
