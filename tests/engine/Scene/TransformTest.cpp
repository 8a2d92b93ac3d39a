// World/local placement and the rectangle maths of RectTransform.
#include "SceneTestSupport.h"
#include "engine/Scene/RectTransform.h"

#include <functional>
#include <utility>
#include <vector>

using namespace Engine;
using namespace SceneTests;

namespace {

// Checks where transforms and UI rectangles end up, using positions, scales and corners worked out
// by hand. The first tests cover world and local values and changes of parent, the RectCase table
// and the tests after it cover anchors, pivots and offsets, and the last group compares the kept
// matrices with the point conversions after a series of changes. The results are floats that went
// through rotations and divisions, so most comparisons go through these helpers with a small
// tolerance.
void ExpectNear(Vector3 a, Vector3 b, const char* what, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}
void ExpectNear(Vector2 a, Vector2 b, const char* what, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
}
void ExpectSameRotation(Quaternion a, Quaternion b) {
    // q and -q are the same rotation.
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // For unit quaternions the dot product is 1 or -1 when the rotations are equal. Identity
    // against its negation gives -1, which fabs turns into 1.
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f);
}

class TransformMaths : public SceneFixture {};

TEST_F(TransformMaths, ChildWorldPlacementThroughRotatedScaledParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    child->transform()->SetLocalScale({3, 1, 1});
    child->transform()->SetLocalEulerAngles({0, 0, 30});

    // The parent doubles (1,0,0) to (2,0,0), turns it by 90 degrees to (0,2,0) and adds its own
    // position (10,0,0).
    ExpectNear(child->transform()->position(), {10, 2, 0}, "x axis turned to y, doubled");
    ExpectNear(child->transform()->lossyScale(), {6, 2, 2}, "product of scales");
    ExpectNear(child->transform()->eulerAngles(), {0, 0, 120}, "rotations compose");
    // The point lies 3 * 2 = 6 units from the child's origin, at 30 + 90 = 120 degrees. That is
    // (-3, 5.196) from (10,2), or about (7, 7.196).
    ExpectNear(child->transform()->TransformPoint({1, 0, 0}), {10 - 6 * 0.5f, 2 + 6 * 0.8660254f, 0}, "point");

    // Round trips, local to world and back, for a few points.
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-5, 0.5f, 2}}) {
        ExpectNear(child->transform()->InverseTransformPoint(child->transform()->TransformPoint(p)), p, "round trip");
    }
    // Setting world values writes the matching local ones.
    child->transform()->SetPosition({4, 6, 0});
    // Less the parent's position this is (-6,6); turned back by 90 degrees it is (6,6), and halved
    // (3,3).
    ExpectNear(child->transform()->localPosition(), {3, 3, 0}, "world (4,6) in parent space");
    ExpectNear(child->transform()->position(), {4, 6, 0}, "world back");
    child->transform()->SetRotation(Quaternion::identity());
    // The local rotation has to be -90 to cancel the parent's turn, and Euler angles report that
    // as 270.
    ExpectNear(child->transform()->localEulerAngles(), {0, 0, 270}, "undoes the parent's 90");
}

TEST_F(TransformMaths, SetParentKeepsWorldOrLocalPlacement) {
    GameObject* a = GameObject::Create("a");
    a->transform()->SetLocalPosition({5, 5, 0});
    a->transform()->SetLocalEulerAngles({0, 0, 45});
    a->transform()->SetLocalScale({2, 4, 1});
    GameObject* b = GameObject::Create("b");
    b->transform()->SetLocalPosition({-3, 1, 2});
    // b is unrotated and scaled equally on its axes, so the world rotation and scale of a moved
    // child can be matched exactly by local values.
    b->transform()->SetLocalScale({2, 2, 2});

    GameObject* kept = GameObject::Create("kept", a->transform());
    kept->transform()->SetLocalPosition({1, 1, 0});
    Vector3 worldBefore = kept->transform()->position();
    Quaternion rotationBefore = kept->transform()->rotation();
    kept->transform()->SetParent(b->transform(), true);
    ExpectNear(kept->transform()->position(), worldBefore, "world position kept");
    ExpectSameRotation(kept->transform()->rotation(), rotationBefore);
    ExpectNear(kept->transform()->lossyScale(), {2, 4, 1}, "world scale kept");
    // The world scale (2,4,1) divided by b's 2 on each axis.
    ExpectNear(kept->transform()->localScale(), {1, 2, 0.5f}, "local scale adjusted");

    GameObject* local = GameObject::Create("local", a->transform());
    local->transform()->SetLocalPosition({1, 1, 0});
    local->transform()->SetParent(b->transform(), false);
    ExpectNear(local->transform()->localPosition(), {1, 1, 0}, "local kept");
    // b's position (-3,1,2) plus the local (1,1,0) doubled by b's scale.
    ExpectNear(local->transform()->position(), {-1, 3, 2}, "so the world one moves");

    // With no parent, the local values become the world ones, and the object joins the active
    // scene.
    kept->transform()->SetParent(nullptr, true);
    ExpectNear(kept->transform()->position(), worldBefore, "back to a root");
    EXPECT_EQ(kept->scene(), SceneManager::GetActiveScene());
}

// --- RectTransform -------------------------------------------------------------

struct RectCase {
    const char* name;
    Vector2 parentPivot;  // parent rect is 200 x 100
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    // Measured from the child's own pivot, so x is minus pivot.x times the width: a centred pivot
    // with width 50 gives -25.
    Rect rect;
    // Measured from the parent's pivot, unlike anchoredPosition, which counts from the anchors.
    Vector2 localPosition;
    // The lower-left corner relative to anchorMin and the upper-right corner relative to
    // anchorMax. Their difference is sizeDelta.
    Vector2 offsetMin, offsetMax;
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class RectMaths : public SceneFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectMaths, RectPositionAndOffsets) {
    const RectCase& c = GetParam();
    GameObject* parent = GameObject::CreateUI("parent");
    RectTransform* pr = parent->rectTransform();
    pr->SetSizeDelta({200, 100});
    pr->SetPivot(c.parentPivot);
    RectTransform* rt = GameObject::CreateUI("child", pr)->rectTransform();
    rt->SetAnchorMin(c.anchorMin);
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);

    // The size is the part of the parent between the anchors plus sizeDelta. StretchedInset has
    // 200 - 20 = 180 by 100 - 10 = 90, which puts the corner at (-90,-45).
    Rect r = rt->rect();
    EXPECT_NEAR(r.x, c.rect.x, 1e-4f);
    EXPECT_NEAR(r.y, c.rect.y, 1e-4f);
    EXPECT_NEAR(r.width, c.rect.width, 1e-4f);
    EXPECT_NEAR(r.height, c.rect.height, 1e-4f);
    ExpectNear(rt->localPosition().xy(), c.localPosition, "localPosition");
    ExpectNear(rt->offsetMin(), c.offsetMin, "offsetMin");
    ExpectNear(rt->offsetMax(), c.offsetMax, "offsetMax");

    // Setting the local position back moves anchoredPosition to the same place.
    rt->SetAnchoredPosition({0, 0});
    // The anchored position was just zeroed, so the value read back has to come from this call.
    // The z of 3 has no part in the rectangle and must pass through unchanged.
    rt->SetLocalPosition({c.localPosition.x, c.localPosition.y, 3});
    ExpectNear(rt->anchoredPosition(), c.anchoredPosition, "anchoredPosition from localPosition");
    EXPECT_EQ(rt->localPosition().z, 3);

    // Setting the offsets reproduces the same rectangle from scratch.
    RectTransform* copy = GameObject::CreateUI("copy", pr)->rectTransform();
    copy->SetAnchorMin(c.anchorMin);
    copy->SetAnchorMax(c.anchorMax);
    copy->SetPivot(c.pivot);
    // Both size and position follow from the two offsets. In CentredMoved, (32,7) - (-18,-13)
    // gives the size (50,20), and (-18,-13) plus the pivot's half of it, (25,10), gives the
    // position (7,-3).
    copy->SetOffsetMin(c.offsetMin);
    copy->SetOffsetMax(c.offsetMax);
    ExpectNear(copy->sizeDelta(), c.sizeDelta, "sizeDelta from offsets");
    ExpectNear(copy->anchoredPosition(), c.anchoredPosition, "anchoredPosition from offsets");
}

// Used in the table both as a centred anchor and as a centred pivot.
const Vector2 C{0.5f, 0.5f};
// The fields follow the order of RectCase. In TopBar the anchors span the parent's top edge, so
// the width is 200 + 0 and the height 0 + 20; the pivot at the top middle puts the rect at
// (-100,-20), and the edge lies 50 above the parent's centre. ParentPivotAtCorner keeps the
// centred rect but has localPosition (100,50), since that is now counted from the parent's corner.
INSTANTIATE_TEST_SUITE_P(
    Scene, RectMaths,
    ::testing::Values(
        RectCase{"Centred", C, C, C, C, {50, 20}, {0, 0}, {-25, -10, 50, 20}, {0, 0}, {-25, -10}, {25, 10}},
        RectCase{"CentredMoved", C, C, C, C, {50, 20}, {7, -3}, {-25, -10, 50, 20}, {7, -3}, {-18, -13}, {32, 7}},
        RectCase{"Stretched", C, {0, 0}, {1, 1}, C, {0, 0}, {0, 0}, {-100, -50, 200, 100}, {0, 0}, {0, 0}, {0, 0}},
        RectCase{"StretchedInset", C, {0, 0}, {1, 1}, C, {-20, -10}, {0, 0}, {-90, -45, 180, 90}, {0, 0}, {10, 5},
                 {-10, -5}},
        RectCase{"BottomLeft", C, {0, 0}, {0, 0}, {0, 0}, {40, 30}, {5, 6}, {0, 0, 40, 30}, {-95, -44}, {5, 6},
                 {45, 36}},
        RectCase{"TopRight", C, {1, 1}, {1, 1}, {1, 1}, {40, 30}, {-5, -6}, {-40, -30, 40, 30}, {95, 44}, {-45, -36},
                 {-5, -6}},
        RectCase{"TopBar", C, {0, 1}, {1, 1}, {0.5f, 1}, {0, 20}, {0, 0}, {-100, -20, 200, 20}, {0, 50}, {0, -20},
                 {0, 0}},
        RectCase{"LeftColumnHalfWidth", C, {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, -50, 100, 100},
                 {-100, 0}, {0, 0}, {0, 0}},
        RectCase{"ParentPivotAtCorner", {0, 0}, C, C, C, {50, 20}, {0, 0}, {-25, -10, 50, 20}, {100, 50}, {-25, -10},
                 {25, 10}}));

class RectTransformMaths : public SceneFixture {};

TEST_F(RectTransformMaths, WorldCornersAndSizeWithCurrentAnchors) {
    GameObject* root = GameObject::CreateUI("root");
    RectTransform* parent = root->rectTransform();
    parent->SetSizeDelta({200, 100});
    // This object has no parent, so its anchored position is also its world position.
    parent->SetAnchoredPosition({1000, 500});
    parent->SetLocalScale({2, 2, 1});
    RectTransform* rt = GameObject::CreateUI("child", parent)->rectTransform();
    rt->SetSizeDelta({50, 20});
    auto corners = rt->GetWorldCorners();
    // The child sits centred at (1000,500). Its half size (25,10) is doubled by the parent's
    // scale, which gives 950 to 1050 across and 480 to 520 up.
    ExpectNear(corners[0], {950, 480, 0}, "bottom-left");
    ExpectNear(corners[1], {950, 520, 0}, "top-left");
    ExpectNear(corners[2], {1050, 520, 0}, "top-right");
    ExpectNear(corners[3], {1050, 480, 0}, "bottom-right");

    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 0.5f});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 30);
    EXPECT_FLOAT_EQ(rt->rect().width, 150);
    EXPECT_FLOAT_EQ(rt->rect().height, 30);
    // The anchors span 200 by 50 of the parent. Reaching 150 by 30 therefore takes a sizeDelta of
    // -50 and -20.
    ExpectNear(rt->sizeDelta(), {-50, -20}, "relative to the anchored size");

    // The child follows its parent's size.
    parent->SetSizeDelta({400, 100});
    // sizeDelta stays as it was while the anchored width grows with the parent: 400 - 50 = 350.
    EXPECT_FLOAT_EQ(rt->rect().width, 350);
}

TEST_F(RectTransformMaths, WorldPositionKeptWhenMovedBetweenRects) {
    GameObject* a = GameObject::CreateUI("a");
    a->rectTransform()->SetSizeDelta({300, 300});
    GameObject* b = GameObject::CreateUI("b");
    b->rectTransform()->SetSizeDelta({100, 100});
    b->rectTransform()->SetAnchoredPosition({40, -20});
    RectTransform* rt = GameObject::CreateUI("moved", a->rectTransform())->rectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetAnchoredPosition({10, 10});
    Vector3 world = rt->position();
    // The lower-left corner of a is (-150,-150), and the anchored position adds (10,10).
    ExpectNear(world, {-140, -140, 0}, "inside a");
    rt->SetParent(b->rectTransform(), true);
    ExpectNear(rt->position(), world, "kept");
    // The lower-left corner of b is (40 - 50, -20 - 50) = (-10,-70), and (-140,-140) less that is
    // (-130,-70). The anchors are kept by the move, so anchoredPosition has to absorb the
    // difference.
    ExpectNear(rt->anchoredPosition(), {-130, -70}, "relative to b's lower-left anchor");
}

}  // namespace

namespace {

// The kept matrices agree with the hierarchy walk after every kind of change, of the
// transform itself or of an ancestor.
class TransformMatrices : public SceneFixture {
protected:
    static void ExpectMatricesMatch(const Transform& t, const char* after) {
        // The origin alone would show just the translation; the other two points bring in rotation
        // and scale on each axis.
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, -2, 3}, Vector3{-7.5f, 4, 0.25f}}) {
            // The tolerance is wider than the default because the two sides reach the result by
            // different arithmetic.
            ExpectNear(t.localToWorldMatrix().MultiplyPoint(p), t.TransformPoint(p), after, 1e-3f);
            ExpectNear(t.worldToLocalMatrix().MultiplyPoint(p), t.InverseTransformPoint(p), after, 1e-3f);
        }
    }
};

TEST_F(TransformMatrices, FollowEveryChangeOfTheChain) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    GameObject* other = GameObject::Create("other");
    // The leaf is the one checked, though most changes touch an object above it.
    Transform& t = *leaf->transform();
    ExpectMatricesMatch(t, "fresh");
    // The changes run in this order and build on one another. Moving "other", for example, affects
    // the leaf only because the entry before it put mid under that object. The names show up in
    // failure messages.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"leaf position", [&] { t.SetLocalPosition({1, 2, 3}); }},
        {"root position", [&] { root->transform()->SetLocalPosition({-4, 5, 1}); }},
        {"mid rotation", [&] { mid->transform()->SetLocalEulerAngles({0, 0, 30}); }},
        {"mid world rotation", [&] { mid->transform()->SetRotation(Quaternion::Euler({10, 0, 45})); }},
        {"root scale", [&] { root->transform()->SetLocalScale({2, 0.5f, 1}); }},
        {"zero scale", [&] { t.SetLocalScale({0, 1, 1}); }},
        {"scale back", [&] { t.SetLocalScale({1, 3, 1}); }},
        {"world position", [&] { t.SetPosition({9, 9, 9}); }},
        {"re-parented", [&] { mid->transform()->SetParent(other->transform(), false); }},
        {"new parent moved", [&] { other->transform()->SetLocalPosition({100, 0, 0}); }},
        {"made a root", [&] { mid->transform()->SetParent(nullptr, true); }},
    };
    for (const auto& [name, change] : changes) {
        (void)t.localToWorldMatrix();  // kept clean before each change
        // Since the matrix was read just before, a change that failed to mark it out of date would
        // leave the old one in place, and the check below would notice.
        change();
        ExpectMatricesMatch(t, name);
    }
}

TEST_F(TransformMatrices, RectTransformsFollowTheirParentsRectangle) {
    GameObject* canvas = GameObject::CreateUI("canvas");
    canvas->rectTransform()->SetSizeDelta({1080, 1920});
    GameObject* panel = GameObject::CreateUI("panel", canvas->transform());
    RectTransform& p = *panel->rectTransform();
    p.SetAnchorMin({0, 0});
    p.SetAnchorMax({0, 0});
    p.SetAnchoredPosition({100, 200});
    ExpectMatricesMatch(p, "placed");
    // The first two entries touch just the canvas. The panel's own values stay the same, yet it
    // moves: from the canvas centre its anchor corner goes from (-540,-960) to (-1000,-500) when
    // the size changes.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"parent size", [&] { canvas->rectTransform()->SetSizeDelta({2000, 1000}); }},
        {"parent pivot", [&] { canvas->rectTransform()->SetPivot({0, 1}); }},
        {"anchors", [&] { p.SetAnchorMax({1, 1}); }},
        {"offset", [&] { p.SetOffsetMin({5, 5}); }},
        {"size along an axis", [&] { p.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 30); }},
        {"local position", [&] { p.SetLocalPosition({1, 2, 3}); }},
    };
    for (const auto& [name, change] : changes) {
        (void)p.localToWorldMatrix();
        // As in the test above, the matrix was read beforehand, so a stale one would show up in
        // the check that follows.
        change();
        ExpectMatricesMatch(p, name);
    }
}

}  // namespace
