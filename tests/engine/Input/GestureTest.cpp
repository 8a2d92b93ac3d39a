/*
 * Drives gestures and 2D point queries with simulated input and checks what comes out. A press,
 * move or release is queued on Input, and Input::Update hands it on; TouchManager asks its layers
 * in order what the pointer hits, and the gesture found there steps through its states until it is
 * Idle again. The gesture tests watch this through StateChanged and Tapped listeners, while the
 * Physics2D tests skip input and query colliders directly. Input, Screen, TouchManager and the
 * main frame loop are shared static state, so the fixture installs the manager and fixes the
 * resolution before a test starts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Core/FrameLoop.h"
#include "engine/Input/Collider2D.h"
#include "engine/Input/Gesture.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchManager.h"
#include "engine/Render/Camera.h"
#include "engine/Core/Screen.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"

using namespace Engine;

namespace {

class GestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        TouchManager::Install();
        Screen::SetResolution(1080, 1920);
    }
    // Queues one event and runs Update at once, so press, move and release land in separate input
    // frames.
    void Press(Vector2 p) { Input::QueueMouseButton(0, true, p); Input::Update(); }
    void MoveTo(Vector2 p) { Input::QueueMouseMove(p); Input::Update(); }
    void Release(Vector2 p) { Input::QueueMouseButton(0, false, p); Input::Update(); }
    // Makes an object whose layer covers the whole screen, so a press anywhere can reach the
    // gesture. If states is given, the listener records the new state, which is its third
    // argument. It keeps the raw pointer, so the vector must outlive the last state change of the
    // gesture.
    template <class G>
    G* FullscreenGesture(const char* name, std::vector<GestureState>* states = nullptr) {
        auto* go = GameObject::Create(name);
        go->AddComponent<FullscreenLayer>();
        G* g = go->AddComponent<G>();
        if (states) g->StateChanged.AddListener([states](Gesture&, GestureState, GestureState s) { states->push_back(s); });
        return g;
    }
};

using S = GestureState;

TEST_F(GestureTest, TapStatesAndLimits) {
    std::vector<S> states;
    auto* tap = FullscreenGesture<TapGesture>("Tap", &states);
    int taps = 0;
    tap->Tapped.AddListener([&](TapGesture& g) {
        ++taps;
        // The tap reports where the pointer was let go, not where it went down; 5 pixels of travel
        // stay within the limit.
        EXPECT_EQ(g.ScreenPosition(), Vector2(105, 100));
    });
    Press({100, 100});
    EXPECT_EQ(tap->State(), S::Possible);
    Release({105, 100});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(states, (std::vector<S>{S::Possible, S::Ended, S::Idle}));
    // Moving past the distance limit fails it.
    states.clear();
    Press({100, 100});
    MoveTo({200, 100});
    Release({200, 100});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(states, (std::vector<S>{S::Possible, S::Failed, S::Idle}));
    // Holding past the time limit fails it.
    tap->TimeLimit = 0.5f;
    Press({100, 100});
    // One frame of 1.0 s passes with the pointer held, twice the limit of 0.5 s, so the release no
    // longer counts as a tap.
    FrameLoop::Main().Step(1.0);
    Release({100, 100});
    EXPECT_EQ(taps, 1);
}

TEST_F(GestureTest, DragBeginsPastTheThresholdAndReportsDeltas) {
    std::vector<S> states;
    auto* drag = FullscreenGesture<DragGesture>("Drag", &states);
    std::vector<Vector2> deltas;
    drag->StateChanged.AddListener([&](Gesture&, S, S s) {
        // The delta is read inside the callback, so it belongs to the change being reported. The
        // other states are filtered out because only Began and Changed stand for movement.
        if (s == S::Began || s == S::Changed) deltas.push_back(drag->DeltaPosition());
    });
    Press({100, 100});
    MoveTo({104, 100});
    EXPECT_EQ(drag->State(), S::Possible);
    MoveTo({100, 120});
    EXPECT_EQ(drag->State(), S::Began);
    MoveTo({100, 150});
    MoveTo({100, 160});
    Release({100, 160});
    EXPECT_EQ(states, (std::vector<S>{S::Possible, S::Began, S::Changed, S::Changed, S::Ended, S::Idle}));
    // The first delta runs from the press at (100, 100) to (100, 120). Measured from the small
    // move to (104, 100) it would be (-4, 20), so travel below the threshold is not lost from the
    // drag. The other two are the steps from 120 to 150 and from 150 to 160.
    EXPECT_EQ(deltas, (std::vector<Vector2>{{0, 20}, {0, 30}, {0, 10}}));
    // Released before moving enough: failed.
    states.clear();
    Press({100, 100});
    Release({101, 100});
    EXPECT_EQ(states, (std::vector<S>{S::Possible, S::Failed, S::Idle}));
}

// Both gestures sit on one object and follow the same pointer. Once the 30 pixel move begins the
// drag, the tap must end in Failed, or the release would count as a drag and a tap at once.
TEST_F(GestureTest, ADragThatBeginsFailsTheTapOnTheSamePointer) {
    auto* go = GameObject::Create("Both");
    go->AddComponent<FullscreenLayer>();
    auto* tap = go->AddComponent<TapGesture>();
    auto* drag = go->AddComponent<DragGesture>();
    std::vector<S> tapStates;
    tap->StateChanged.AddListener([&](Gesture&, S, S s) { tapStates.push_back(s); });
    Press({100, 100});
    MoveTo({100, 130});
    EXPECT_EQ(drag->State(), S::Began);
    Release({100, 130});
    EXPECT_EQ(tapStates, (std::vector<S>{S::Possible, S::Failed, S::Idle}));
}

TEST_F(GestureTest, DisablingAGestureCancelsIt) {
    std::vector<S> states;
    auto* drag = FullscreenGesture<DragGesture>("Drag", &states);
    Press({100, 100});
    MoveTo({100, 200});
    // Disabling runs through Cancelled and Idle at once, without waiting for the next input. The
    // later move and release must then add no fifth state.
    drag->SetEnabled(false);
    EXPECT_EQ(states, (std::vector<S>{S::Possible, S::Began, S::Cancelled, S::Idle}));
    MoveTo({100, 300});
    Release({100, 300});
    EXPECT_EQ(states.size(), 4u);
}

TEST_F(GestureTest, LayersAreAskedInOrderAndInactiveOnesAreSkipped) {
    auto* back = FullscreenGesture<TapGesture>("Back");
    auto* front = FullscreenGesture<TapGesture>("Front");
    auto& mgr = TouchManager::Instance();
    auto* frontLayer = front->GetComponent<FullscreenLayer>();
    // Puts the layer at index 0, so it is asked before the back layer.
    mgr.AddLayer(frontLayer, 0);
    ASSERT_EQ(mgr.Layers().front(), frontLayer);
    int backTaps = 0, frontTaps = 0;
    back->Tapped.AddListener([&](TapGesture&) { ++backTaps; });
    front->Tapped.AddListener([&](TapGesture&) { ++frontTaps; });
    // Both layers cover this point, but the press goes to the first active one that is hit, so one
    // press never counts for both taps.
    Press({1, 1});
    Release({1, 1});
    EXPECT_EQ(frontTaps, 1);
    EXPECT_EQ(backTaps, 0);
    front->gameObject()->SetActive(false);
    Press({1, 1});
    Release({1, 1});
    EXPECT_EQ(backTaps, 1);
    // Coming back it keeps its place at the front.
    front->gameObject()->SetActive(true);
    EXPECT_EQ(mgr.Layers().front(), frontLayer);
    // A layer deactivated mid-touch cancels the touch it holds.
    Press({1, 1});
    // The press already belongs to the front layer. Its release must not fall through to the back
    // tap, so both counts stay at 1.
    front->gameObject()->SetActive(false);
    Release({1, 1});
    EXPECT_EQ(frontTaps, 1);
    EXPECT_EQ(backTaps, 1);
}

// The tap sits on the cat and the layer on the camera. They meet only through the collider that
// the layer finds under the pointer.
TEST_F(GestureTest, CameraLayerHitsCollidersThroughTheCamera) {
    auto* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(16);
    camGo->transform()->SetPosition({0, 0, -10});
    auto* layer = camGo->AddComponent<CameraLayer2D>();
    layer->SetCamera(cam);
    // The mask has one bit for each layer number, so this admits layer 9 alone; layer 0, used
    // further down, falls outside it.
    layer->SetLayerMask(1 << 9);
    auto* cat = GameObject::Create("Cat");
    cat->SetLayer(9);
    cat->transform()->SetPosition({3, 4, 0});
    cat->AddComponent<BoxCollider2D>()->SetSize({2, 2});
    auto* tap = cat->AddComponent<TapGesture>();
    int taps = 0;
    tap->Tapped.AddListener([&](TapGesture&) { ++taps; });
    // The cat's box covers x 2..4 and y 3..5. The point (3.5, 4.5) lies inside it but away from
    // the centre.
    Vector3 s = cam->WorldToScreenPoint({3.5f, 4.5f, 0});
    Press({s.x, s.y});
    Release({s.x, s.y});
    EXPECT_EQ(taps, 1);
    cat->SetLayer(0);  // off the mask
    Press({s.x, s.y});
    Release({s.x, s.y});
    EXPECT_EQ(taps, 1);
}

TEST(Physics2DTest, OverlapPointByShapeAndLayerMask) {
    auto* box = GameObject::Create("Box");
    box->transform()->SetPosition({10, 0, 0});
    box->transform()->SetLocalScale({2, 1, 1});
    box->AddComponent<BoxCollider2D>()->SetSize({1, 1});  // x 9..11, y -0.5..0.5
    auto* circle = GameObject::Create("Circle");
    circle->SetLayer(8);
    auto* cc = circle->AddComponent<CircleCollider2D>();
    cc->SetRadius(1);
    cc->SetOffset({0, 5});
    auto* poly = GameObject::Create("Poly");
    poly->transform()->SetPosition({-10, 0, -1});
    poly->transform()->SetEulerAngles({0, 0, 90});
    poly->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {4, 0}, {0, 2}});  // rotated: corners (-10, 0), (-10, 4), (-12, 0)
    struct Case { Vector2 P; int Mask; const GameObject* Hit; };
    // A mask of -1 has its bits all set and admits any layer, while mask 1 admits layer 0 and
    // misses the circle on layer 8. The point (0.8, 5.8) is in the circle's bounding square but
    // about 1.13 from its centre, beyond the radius of 1. Likewise (-11, 3.9) is in the triangle's
    // bounding box, but at x = -11 the slanted side is already at y = 2.
    const Case cases[] = {
        {{10.9f, 0.4f}, -1, box},    {{11.2f, 0}, -1, nullptr},   {{0, 5.9f}, -1, circle},
        {{0, 5.9f}, 1, nullptr},     {{0.8f, 5.8f}, -1, nullptr}, {{-11, 1}, -1, poly},
        {{-11, 3.9f}, -1, nullptr},  {{-10.1f, 3.5f}, -1, poly},  {{-10, 2}, -1, poly},  // on an edge
    };
    for (const auto& c : cases) {
        Collider2D* hit = Physics2D::OverlapPoint(c.P, c.Mask);
        EXPECT_EQ(hit ? hit->gameObject() : nullptr, c.Hit) << c.P.x << "," << c.P.y;
    }
    // Nearer (smaller z) first; a disabled collider is not found.
    auto* over = GameObject::Create("Over");
    over->transform()->SetPosition({10, 0, -5});
    over->AddComponent<CircleCollider2D>();
    // With room for one collider the query itself must choose the nearest: z -5 goes before the
    // box at z 0, and the count is 1 although both overlap the point.
    std::vector<Collider2D*> buf(1);
    EXPECT_EQ(Physics2D::OverlapPointNonAlloc({10, 0}, buf, -1), 1);
    EXPECT_EQ(buf[0]->gameObject(), over);
    over->GetComponent<CircleCollider2D>()->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0})->gameObject(), box);
}

}  // namespace

TEST(Physics2DTest, CollidersFollowTheirTransformsBetweenQueries) {
    auto* parent = GameObject::Create("Tower");
    auto* cat = GameObject::Create("Cat", parent->transform());
    cat->AddComponent<BoxCollider2D>()->SetSize({2, 2});
    std::vector<Collider2D*> slot(1);
    EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0, 0}, slot, -1), 1);
    // Moving the parent carries the cat's box from y -1..1 to y 9..11, with no call on the
    // collider itself.
    parent->transform()->SetLocalPosition({0, 10, 0});  // the tower scrolls
    EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0, 0}, slot, -1), 0);
    EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0, 10.9f}, slot, -1), 1);
    // The parent's scale stretches the child's box to x -3..3, so 2.9 now hits.
    parent->transform()->SetLocalScale({3, 1, 1});
    EXPECT_EQ(Physics2D::OverlapPointNonAlloc({2.9f, 10}, slot, -1), 1);
    // Passing false keeps the local values instead of the world place. Free of the parent's scale,
    // the box is x -1..1 again.
    cat->transform()->SetParent(nullptr, false);  // back at its local place (0, 0)
    EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0, 10}, slot, -1), 0);
    EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0.9f, 0}, slot, -1), 1);
    // Depth order follows moves too.
    auto* front = GameObject::Create("Front");
    front->AddComponent<BoxCollider2D>()->SetSize({2, 2});
    // Both boxes cover (0, 0) and the slot holds one, so z decides: front wins at -1, and the cat
    // at 0 wins once front has moved to 1.
    front->transform()->SetPosition({0, 0, -1});
    EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0, 0}, slot, -1), 1);
    EXPECT_EQ(slot[0]->gameObject(), front);
    front->transform()->SetPosition({0, 0, 1});
    EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0, 0}, slot, -1), 1);
    EXPECT_EQ(slot[0]->gameObject(), cat);
}
