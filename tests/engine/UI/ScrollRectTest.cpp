/*
 * Drives a vertical ScrollRect through touch input and hand-stepped frames, and checks where its
 * content ends up. Pointer events move the content during a drag, while Frames advances what
 * happens without a finger: spring-back and inertia. An anchored y of 0 shows the top of the
 * content and 800 the bottom, since 1200 units scroll through a 400 view; the normalized position
 * runs the other way, from 1 to 0.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/UI/Mask.h"
#include "engine/UI/ScrollRect.h"

namespace UiTest {

class ScrollRectTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A 400 x 400 view at (100..500, 100..500) with a 400 x 1200 content whose top
        // starts at the view's top.
        view = Box("View", canvasObject->transform(), {100, 100, 400, 400});
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        auto* contentGo = GameObject::CreateUI("Content", view->transform());
        content = contentGo->rectTransform();
        content->SetAnchorMin({0, 1});
        // Anchored along the view's whole top edge: a size delta of 0 in x makes the content as
        // wide as the view, while in y it is the full height.
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1200});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->horizontal = false;
    }
    // Steps the scroll directly with a fixed dt, so the results do not depend on real time.
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) scroll->Step(dt);
    }
    GameObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DragMovesTheContentWithThePointer) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
    Press({300, 200});
    // This move passes the drag threshold and becomes the starting point, so the next one counts
    // 400 - 260 = 140.
    MoveTo({300, 260});
    MoveTo({300, 400});
    EXPECT_TRUE(scroll->IsDragging());
    // The drag counts from where it began (past the threshold), not from the press.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 140);
    Release({300, 400});
    EXPECT_FALSE(scroll->IsDragging());
    // 140 of the 800 scrollable units leaves 1 - 0.175 = 0.825.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 140.0f / 800, 1e-4f);
}

TEST_F(ScrollRectTest, ElasticPullIsResistedAndSpringsBack) {
    Press({300, 400});
    MoveTo({300, 300});
    MoveTo({300, 200});  // the drag began at 300: pulled 100 down past the top
    float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -100);
    // Resistance of a 100 pull over a 400 view: (1 - 1 / (100 * 0.55 / 400 + 1)) * 400.
    EXPECT_NEAR(pulled, -(1 - 1 / (100 * 0.55f / 400 + 1)) * 400, 0.01f);
    Release({300, 200});
    // Drops whatever speed the drag left behind, so that the spring alone brings the content back
    // during the next 2 seconds.
    scroll->StopMovement();
    Frames(120);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

TEST_F(ScrollRectTest, InertiaKeepsMovingAndDecelerates) {
    scroll->SetVelocity({0, 1000});
    Frames(1);
    float y1 = content->anchoredPosition().y;
    EXPECT_GT(y1, 0);
    float v1 = scroll->velocity().y;
    // Speed is multiplied by 0.135 for each second, which over one frame is about 0.967: 1000
    // becomes roughly 967.
    EXPECT_NEAR(v1, 1000 * std::pow(0.135f, 1.0f / 60), 0.01f);
    Frames(30);
    EXPECT_LT(scroll->velocity().y, v1);
    EXPECT_GT(content->anchoredPosition().y, y1);
    // Without inertia it stops at once.
    scroll->inertia = false;
    scroll->SetVelocity({0, 1000});
    float y = content->anchoredPosition().y;
    Frames(1);
    EXPECT_EQ(content->anchoredPosition().y, y);
    EXPECT_EQ(scroll->velocity().y, 0);
}

TEST_F(ScrollRectTest, ClampedStopsAtTheEdges) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Press({300, 400});
    MoveTo({300, 300});
    // 200 past the top, which an elastic scroll would partly follow; clamped, the content does not
    // move.
    MoveTo({300, 100});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
    Release({300, 100});
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-3f);
    // Pushes further past the bottom, where the content already is; a second of steps must not
    // carry it beyond 800.
    scroll->SetVelocity({0, 5000});
    Frames(60);
    EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-3f);
}

}  // namespace UiTest
