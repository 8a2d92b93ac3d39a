// The tower's camera handlers: the scroll limits, the drag's rubber band at both ends,
// frames of zero time, the released camera's spring, the main handler's glide back,
// focus and transition glides, and handlers given and released out of order.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CameraHandlers/FocusCameraHandler.h"
#include "CameraHandlers/MainCameraHandler.h"
#include "CameraHandlers/TransitionCameraHandler.h"
#include "Framework/CameraUpdateLock.h"
#include "FrameworkScene/CameraOwnership.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"

namespace {

using namespace CameraHandlers;

// The reference screen: 1080 x 1920 pixels, orthographic size 16, so 60 pixels per
// world unit.
constexpr float PixelsPerUnit = 60;

class CameraHandlersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::FrameLoop::Main().ResetClocks();
        auto* go = Engine::GameObject::Create("WorldCamera");
        Camera = go->AddComponent<Engine::Camera>();
        Camera->SetOrthographicSize(16);
        Ownership = std::make_shared<Framework::CameraOwnership>(Camera, std::make_shared<Framework::CameraUpdateLock>());
    }
    void SetY(float y) { ExtensionMethods::SetPosY(*Camera, y); }
    float Y() const { return ExtensionMethods::PosY(*Camera); }
    float X() const { return ExtensionMethods::PosX(*Camera); }
    void Tick(float dt = 1.0f / 60) {
        Engine::FrameLoop::Main().Step(dt);
        Ownership->Tick();
    }
    std::shared_ptr<MainCameraHandler> Main(int storeys = 6) {
        return std::make_shared<MainCameraHandler>(Camera, [storeys] { return storeys; }, Watcher, ScrollLock, 16.0f);
    }

    Engine::Camera* Camera = nullptr;
    std::shared_ptr<Framework::CameraOwnership> Ownership;
    std::shared_ptr<ScrollWatcher> Watcher = std::make_shared<ScrollWatcher>(nullptr);
    std::shared_ptr<Framework::CameraScrollLockFlag> ScrollLock = std::make_shared<Framework::CameraScrollLockFlag>();
};

TEST_F(CameraHandlersTest, ScrollLimitsFollowTheZoomAndTheStoreys) {
    EXPECT_FLOAT_EQ(MainCameraCalculator::CalculateSoftMin(16), -13);
    EXPECT_FLOAT_EQ(MainCameraCalculator::CalculateSoftMin(20), -15);
    auto handler = Main(6);  // 5 floors and the move-in box
    auto scope = Ownership->GiveOwnership(handler);
    const ScrollCameraConstraints c = handler->ScrollPart().Constraints();
    EXPECT_FLOAT_EQ(c.MinY, 3);
    EXPECT_NEAR(c.MaxY, 68.68f, 1e-4);
    Camera->SetOrthographicSize(20);
    EXPECT_FLOAT_EQ(handler->ScrollPart().Constraints().MinY, 5);
}

// A drag past an end follows the finger by 1 - log10(overshoot), kept between 0 and 2.
TEST_F(CameraHandlersTest, DragPastAnEndIsARubberBandThatNeverThrowsBack) {
    const ScrollCameraConstraints c{3, 68};
    struct Case {
        float StartY;
        float FingerPixels;  // positive: the finger moves up, the camera down
        float Factor;
    };
    const Case cases[] = {
        {10, 60, 1},                         // inside: one to one
        {3 - 0.5f, 6, 1 - std::log10(0.5f)},  // 0.5 below: about 1.301
        {3 - 10, 6, 0},                      // 10 below: no longer follows
        {3 - 40, 6, 0},                      // far below: held, not pushed back
        {3 - 0.001f, 6, 2},                  // at the very edge: at most twice the finger
        {3 - 0.5f, -60, 1},                  // moving back toward the range: one to one
        {68 + 0.5f, -6, 1 - std::log10(0.5f)},
        {68 + 30, -6, 0},
    };
    for (const Case& k : cases) {
        ScrollCameraBody body(Camera);
        SetY(k.StartY);
        body.Feed(c, k.FingerPixels, 1.0f / 60);
        EXPECT_NEAR(Y() - k.StartY, -k.FingerPixels / PixelsPerUnit * k.Factor, 2e-4) << "from " << k.StartY;
        EXPECT_TRUE(std::isfinite(body.Velocity()));
    }
}

TEST_F(CameraHandlersTest, FramesOfZeroTimeMoveOnlyWithTheFingerAndNeverBlowUp) {
    const ScrollCameraConstraints c{3, 68};
    ScrollCameraBody body(Camera);
    SetY(20);
    body.Feed(c, -120, 0);  // the finger moved, no time passed
    EXPECT_FLOAT_EQ(Y(), 22);
    EXPECT_FLOAT_EQ(body.Velocity(), 0);
    body.Feed(c, -60, 1.0f / 60);
    EXPECT_GT(body.Velocity(), 0);
    const float v = body.Velocity(), y = Y();
    body.Simulate(c, 0);
    EXPECT_FLOAT_EQ(Y(), y);
    EXPECT_FLOAT_EQ(body.Velocity(), v);
    // Released past an end with a zero and then a huge frame: the spring stays finite.
    SetY(-30);
    body.ResetVelocity();
    body.Simulate(c, 0);
    body.Simulate(c, 1000);
    EXPECT_TRUE(std::isfinite(Y()));
    EXPECT_LT(std::abs(Y() - 3), 40);
}

TEST_F(CameraHandlersTest, ReleasedPastTheBottomTheSpringPullsBackAndSoftensOnTheWay) {
    const ScrollCameraConstraints c{3, 68};
    ScrollCameraBody body(Camera);
    SetY(1);  // 2 below
    const float dt = 1.0f / 60;
    body.Simulate(c, dt);
    // k = 600 from standing still, then the constant step and the outside friction.
    float v = 2 * 600 * dt - 2 * dt;
    v -= v * 8 * dt;
    EXPECT_NEAR(body.Velocity(), v, 1e-3);
    EXPECT_NEAR(Y(), 1 + v * dt, 1e-4);
    // Moving up now: k = 15.
    const float y = Y();
    body.Simulate(c, dt);
    float v2 = v + (3 - y) * 15 * dt - 2 * dt;
    v2 -= v2 * 8 * dt;
    EXPECT_NEAR(body.Velocity(), v2, 1e-3);
    // Back inside, the spring lets go and friction stops the camera just past the end.
    for (int i = 0; i < 600; ++i) body.Simulate(c, dt);
    EXPECT_GE(Y(), 3);
    EXPECT_LT(Y(), 5);
    // Inside the range the camera coasts to a stop under friction 3.
    SetY(30);
    body.ResetVelocity();
    body.Push(6);
    for (int i = 0; i < 600; ++i) body.Simulate(c, dt);
    EXPECT_GT(Y(), 31);
    EXPECT_LT(Y(), 33);
}

TEST_F(CameraHandlersTest, WatcherCountsMovesAfterTheFirstWhileGrabbed) {
    ScrollWatcher w(nullptr);
    EXPECT_FLOAT_EQ(w.FetchScrollDelta(), 0);
    w.HandleStateChanged(Engine::GestureState::Possible, 0);
    EXPECT_TRUE(w.IsGrabbed());
    EXPECT_TRUE(w.JustStarted());
    w.HandleStateChanged(Engine::GestureState::Changed, 30);  // not counted
    EXPECT_FALSE(w.JustStarted());
    w.HandleStateChanged(Engine::GestureState::Changed, 12);
    w.HandleStateChanged(Engine::GestureState::Changed, 8);
    EXPECT_FLOAT_EQ(w.FetchScrollDelta(), 20);
    EXPECT_FLOAT_EQ(w.FetchScrollDelta(), 0);
    w.HandleStateChanged(Engine::GestureState::Changed, 5);
    w.HandleStateChanged(Engine::GestureState::Ended, 0);
    EXPECT_FALSE(w.IsGrabbed());
    EXPECT_FLOAT_EQ(w.FetchScrollDelta(), 0);
}

TEST_F(CameraHandlersTest, MainHandlerGlidesBackToTheCentreThenScrolls) {
    // Already centred at the fitted size: scrolls at once.
    auto handler = Main();
    {
        auto scope = Ownership->GiveOwnership(handler);
        EXPECT_FALSE(handler->IsControlledByTween());
    }
    // Size fitted, X off centre: a glide of zero duration that snaps X on the next update.
    ExtensionMethods::SetPosX(*Camera, 3);
    {
        auto scope = Ownership->GiveOwnership(handler);
        EXPECT_TRUE(handler->IsControlledByTween());
        EXPECT_FLOAT_EQ(handler->TweenPart().Timer().Duration, 0);
        Tick();
        EXPECT_FLOAT_EQ(X(), 0);
        EXPECT_FALSE(handler->IsControlledByTween());
    }
    // From half the fitted size: |ln 0.5| x 0.4 s; Y is left alone.
    Camera->SetOrthographicSize(8);
    SetY(40);
    auto scope = Ownership->GiveOwnership(handler);
    EXPECT_NEAR(handler->TweenPart().Timer().Duration, 0.2773f, 1e-4);
    for (int i = 0; i < 16; ++i) Tick();
    EXPECT_TRUE(handler->IsControlledByTween());
    Tick();
    EXPECT_FALSE(handler->IsControlledByTween());
    EXPECT_FLOAT_EQ(Camera->orthographicSize(), 16);
    EXPECT_FLOAT_EQ(Y(), 40);
}

TEST_F(CameraHandlersTest, ScrollLockDiscardsDragAndSpeed) {
    auto handler = Main();
    auto scope = Ownership->GiveOwnership(handler);
    SetY(30);
    handler->ScrollPart().Body().Push(20);
    auto lock = ScrollLock->Lock();
    Tick();
    EXPECT_FLOAT_EQ(Y(), 30);
    EXPECT_FLOAT_EQ(handler->ScrollPart().Body().Velocity(), 0);
    lock.Dispose();
    // The wheel gives the camera a push that coasts.
    Engine::Input::QueueScroll({0, 1});
    Engine::Input::Update();
    Tick();
    EXPECT_GT(Y(), 30);
    const float y = Y();
    Engine::Input::Update();
    Tick();
    EXPECT_GT(Y(), y);
}

TEST_F(CameraHandlersTest, FocusAndTransitionGlideAndHandlersReleaseOutOfOrder) {
    auto main = Main();
    auto mainScope = Ownership->GiveOwnership(main);
    SetY(30);

    auto focus = std::make_shared<FocusCameraHandler>(0.5f, Engine::Vector2{2, 40}, 5.4f);
    auto focusScope = Ownership->GiveOwnership(focus);
    for (int i = 0; i < 40; ++i) Tick();
    EXPECT_FLOAT_EQ(X(), 2);
    EXPECT_FLOAT_EQ(Y(), 40);
    EXPECT_FLOAT_EQ(Camera->orthographicSize(), 5.4f);

    // A transition on top that names only Y; the focus below it is released first.
    auto transition = TransitionCameraHandler::Play(*Ownership, TransitionCameraOptions(0.3f).WithY(20));
    EXPECT_EQ(Ownership->Top(), transition.get());
    focusScope.Dispose();
    EXPECT_EQ(Ownership->Count(), 2);
    EXPECT_EQ(Ownership->Top(), transition.get());
    for (int i = 0; i < 30 && Ownership->Top() == transition.get(); ++i) Tick();
    EXPECT_FLOAT_EQ(Y(), 20);
    EXPECT_FLOAT_EQ(X(), 2);
    EXPECT_FLOAT_EQ(Camera->orthographicSize(), 5.4f);
    // It released itself: the main handler glides the zoom and X back, Y stays.
    EXPECT_EQ(Ownership->Top(), main.get());
    EXPECT_TRUE(main->IsControlledByTween());
    for (int i = 0; i < 60; ++i) Tick();
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FLOAT_EQ(Camera->orthographicSize(), 16);
    EXPECT_FLOAT_EQ(Y(), 20);

    // The awaitable form completes when its glide is done and gives the camera back.
    auto task = TransitionCameraHandler::PlayAsync(Ownership, TransitionCameraOptions(0.2f).WithOrthoSize(10));
    EXPECT_EQ(Ownership->Count(), 2);
    for (int i = 0; i < 20 && !task.IsCompleted(); ++i) Tick();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(Ownership->Top(), main.get());
}

TEST_F(CameraHandlersTest, TransitionsGoWithTheirStackWhenTheSceneUnloadsMidGlide) {
    // Fire and forget: nothing but the stack keeps the handler.
    std::weak_ptr<TransitionCameraHandler> played = TransitionCameraHandler::Play(*Ownership, TransitionCameraOptions(1).WithY(50));
    Tick();
    ASSERT_FALSE(played.expired()) << "on the stack while it glides";
    // The awaited form, its wait left running.
    auto task = TransitionCameraHandler::PlayAsync(Ownership, TransitionCameraOptions(1).WithX(3));
    Tick();
    std::weak_ptr<Framework::CameraOwnership> stack = Ownership;
    Ownership.reset();  // the scene goes
    EXPECT_TRUE(stack.expired()) << "no wait keeps the stack";
    EXPECT_TRUE(played.expired()) << "no callback keeps its own handler";
    Engine::FrameLoop::Main().Step(1.0f / 60);
    EXPECT_TRUE(task.IsCompleted()) << "the wait ends with the stack";
}

}  // namespace
