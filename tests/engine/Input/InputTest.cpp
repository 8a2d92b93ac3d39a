/*
 * Checks how queued key and mouse events turn into per-frame state and pointer events. Events wait
 * until Input::Update, which applies them, sets the down and up edges for that frame and calls the
 * pointer listeners. Held keys and buttons last across updates, while an edge is gone after the
 * next one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Input/Input.h"

using namespace Engine;

class InputTest : public ::testing::Test {};

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    Input::QueueKey(KeyCode::Escape, true);
    Input::Update();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::BackKeyDown());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    // An update with nothing queued clears the down edge but leaves the key held.
    Input::Update();
    EXPECT_FALSE(Input::BackKeyDown());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::QueueKey(KeyCode::Escape, false);
    Input::Update();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    // A press and release within one frame shows both edges.
    Input::QueueKey(KeyCode::W, true);
    // Both events are applied by one update, so the edges must be kept apart from the held state,
    // which ends false.
    Input::QueueKey(KeyCode::W, false);
    Input::Update();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

TEST_F(InputTest, LeftButtonIsTheTouchAndMovesOnlyWhilePressed) {
    std::vector<PointerEvent> seen;
    Input::AddPointerListener([&](const PointerEvent& e) { seen.push_back(e); });
    Input::QueueMouseMove({5, 5});               // not pressed: no pointer event
    Input::QueueMouseButton(1, true, {5, 5});    // right button: no pointer event
    Input::QueueMouseButton(0, true, {10, 20});
    Input::QueueMouseMove({12, 24});
    Input::QueueMouseButton(0, true, {12, 24});  // repeated press ignored
    Input::QueueMouseButton(0, false, {13, 25});
    Input::Update();
    // Of the six queued events only three reach the listener. A wrong count stops the test here,
    // because the lines below index into seen.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Type, PointerEvent::Kind::Down);
    EXPECT_EQ(seen[0].Position, Vector2(10, 20));
    EXPECT_EQ(seen[1].Type, PointerEvent::Kind::Move);
    EXPECT_EQ(seen[2].Type, PointerEvent::Kind::Up);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), Vector3(13, 25, 0));
}

TEST_F(InputTest, ListenersRunByOrderThenAddition) {
    std::vector<int> order;
    Input::AddPointerListener([&](const PointerEvent&) { order.push_back(2); }, 5);
    auto id = Input::AddPointerListener([&](const PointerEvent&) { order.push_back(9); }, 0);
    Input::AddPointerListener([&](const PointerEvent&) { order.push_back(1); }, -1);
    Input::AddPointerListener([&](const PointerEvent&) { order.push_back(3); }, 5);
    Input::RemovePointerListener(id);
    Input::QueueMouseButton(0, true, {});
    Input::Update();
    // The two listeners at order 5 run in the order they were added, and the removed one leaves no
    // 9.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}
