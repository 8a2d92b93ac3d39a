/*
 * Runs the tweens for transforms and UI rectangles on real scene objects and compares positions,
 * scales and angles after a set number of 0.1 s frames. Most use a linear ease, so five frames of
 * a one second tween land on the midpoint. Within a test each tween starts from the state the
 * earlier ones left, so the order of the blocks matters. Values on the way are compared with a
 * tolerance, while several end states must match exactly.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/Transform.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Core/Runtime.h"

using namespace Engine;

namespace {

class TransformTweensTest : public TweenTesting::TweenFixture {};

// Compares axis by axis, so a failure shows which component is off.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTweensTest, MovesScalesAndRotatesLocalAndWorld) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* child = GameObject::Create("child", parent->transform());
    Transform& t = *child->transform();

    // The parent sits at x = 10, so world and local positions differ by 10. Half way from world
    // (10, 0, 0) to (14, 4, 0) is (12, 2, 0), or (2, 2, 0) locally.
    DOMove(t, {14, 4, 0}, 1).SetEase(Ease::Linear);
    Step(5);
    ExpectNear(t.position(), {12, 2, 0});
    ExpectNear(t.localPosition(), {2, 2, 0});
    Step(5);
    ExpectNear(t.position(), {14, 4, 0});

    // Relative adds 1 to the local y of 4, so half way is 4.5. The scale tween runs in the same
    // frames and takes one number for all three axes.
    DOLocalMoveY(t, 1, 1).SetEase(Ease::Linear).SetRelative();
    DOScale(t, 3, 1).SetEase(Ease::Linear);
    Step(5);
    ExpectNear(t.localPosition(), {4, 4.5f, 0});
    ExpectNear(t.localScale(), {2, 2, 2});
    Step(5);
    ExpectNear(t.localScale(), {3, 3, 3});
    // Only y moves, from 3 towards 0; x and z must keep their 3.
    DOScaleY(t, 0, 1).SetEase(Ease::Linear);
    Step(5);
    ExpectNear(t.localScale(), {3, 1.5f, 3});

    // Short way round: from 350 to 10 degrees passes through 0, not 180.
    t.SetLocalEulerAngles({0, 0, 350});
    DOLocalRotate(t, {0, 0, 10}, 1).SetEase(Ease::Linear);
    Step(5);
    // Half of the 20 degree path from 350 gives 360, which reads as 0.
    EXPECT_NEAR(t.localEulerAngles().z, 0, 1e-3f);
    Step(5);
    EXPECT_NEAR(t.localEulerAngles().z, 10, 1e-3f);
}

TEST_F(TransformTweensTest, RectanglesAnchorAndSize) {
    RectTransform& r = *GameObject::CreateUI("panel")->rectTransform();
    r.SetAnchoredPosition({0, 100});
    // The relative tween takes y from 100 to 50. It shares the anchored position with the x tween
    // below, so each must leave the other's axis alone.
    DOAnchorPosY(r, -50, 1).SetRelative().SetEase(Ease::Linear);
    DOAnchorPosX(r, 20, 1).SetEase(Ease::Linear);
    DOSizeDelta(r, {300, 200}, 1).SetEase(Ease::Linear);
    Step(10);
    EXPECT_EQ(r.anchoredPosition(), (Vector2{20, 50}));
    EXPECT_EQ(r.sizeDelta(), (Vector2{300, 200}));
    // From writes its start value during the call, so no frame is stepped before the check.
    DOAnchorPos(r, {0, 0}, 0.5f).From(Vector2{5, 5});
    EXPECT_EQ(r.anchoredPosition(), (Vector2{5, 5}));
}

TEST_F(TransformTweensTest, PunchesEndWhereTheyStartedAndBlendablePunchesAdd) {
    Transform& t = *GameObject::Create("box")->transform();
    t.SetLocalPosition({1, 2, 0});
    t.SetLocalScale({1, 1, 1});
    DOPunchPosition(t, {0.2f, 0, 0}, 0.4f, 40, 1);
    DOPunchScale(t, {0.1f, 0.1f, 0}, 0.4f, 10, 1);
    Step(2);
    // Half way through, the punch must have moved the object off its start.
    EXPECT_NE(t.localPosition(), (Vector3{1, 2, 0}));
    Step(2);
    // Compared exactly: a punch may leave no residue in the value it moved.
    EXPECT_EQ(t.localPosition(), (Vector3{1, 2, 0}));
    EXPECT_EQ(t.localScale(), (Vector3{1, 1, 1}));

    // Punch path with 4 swings over 0.5 s: 0, p, -0.75p, 0.5p, -0.25p, 0 every 0.1 s.
    // Two blendable punches on z add up.
    t.SetLocalEulerAngles({0, 0, 30});
    DOBlendablePunchRotation(t, {0, 0, 6}, 0.5f, 4, 1).SetEase(Ease::Linear);
    DOBlendablePunchRotation(t, {0, 0, -2}, 0.5f, 4, 1).SetEase(Ease::Linear);
    Step();
    // The first swing gives 6 - 2 = 4 and the second -0.75 x 4 = -3, both around the start of 30.
    EXPECT_NEAR(t.localEulerAngles().z, 30 + 4, 1e-3f);
    Step();
    EXPECT_NEAR(t.localEulerAngles().z, 30 - 3, 1e-3f);
    Step(3);
    EXPECT_NEAR(t.localEulerAngles().z, 30, 1e-3f);

    // A single plain punch reaches its full 6 degrees at the first swing, 30 + 6 = 36.
    DOPunchRotation(t, {0, 0, 6}, 0.5f, 4, 1).SetEase(Ease::Linear);
    Step();
    EXPECT_NEAR(t.localEulerAngles().z, 36, 1e-3f);
    Step(4);
    EXPECT_NEAR(t.localEulerAngles().z, 30, 1e-3f);
}

TEST_F(TransformTweensTest, ShakePositionReturnsToTheStart) {
    Transform& t = *GameObject::Create("machine")->transform();
    t.SetLocalPosition({0, 0, 5});
    DOShakePosition(t, 0.5f, {10, 10, 0}, 8, 50).SetEase(Ease::InExpo);
    // Two and three frames make up the 0.5 s, and the end must be the exact start even under a
    // steep ease.
    Step(2);
    Step(3);
    EXPECT_EQ(t.localPosition(), (Vector3{0, 0, 5}));
}

TEST_F(TransformTweensTest, TweensAreBoundToTheirTransform) {
    GameObject* go = GameObject::Create("node");
    Transform& t = *go->transform();
    DOScale(t, 2, 1);
    DOLocalMoveX(t, 5, 1);
    Step();
    EXPECT_TRUE(Tweens::IsTweening(&t));
    // The tweens were given no target here, yet the transform's address finds both. Passing true
    // completes them, so scale and x jump to their end values.
    EXPECT_EQ(Tweens::Kill(&t, true), 2);
    EXPECT_EQ(t.localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(t.localPosition().x, 5.0f);
}

TEST_F(TransformTweensTest, DestroyedObjectIsNotTouchedAndItsTweenEnds) {
    GameObject* go = GameObject::Create("leaving");
    Transform* t = go->transform();
    bool called = false;
    // Both callbacks set the same flag, so it stays false only if neither runs.
    auto tween = DOLocalMoveX(*t, 5, 1).OnComplete([&] { called = true; }).OnKill([&] { called = true; });
    Step(2);
    Destroy(go);  // takes effect at the end of this frame; ASan catches any later write
    Step();
    EXPECT_TRUE(tween.IsActive()) << "still alive during the frame of Destroy";
    // The object is gone by now, and this is the frame in which the tween notices and ends.
    Step();
    EXPECT_FALSE(tween.IsActive());
    Step(10);
    EXPECT_FALSE(called);
    // No tween is left under this address, so the count is 0.
    EXPECT_EQ(Tweens::Kill(t), 0);
}

}  // namespace
