// Camera ownership: hand-over on push and release, release out of order, the pause by
// the update lock or an inactive camera, and the scopes that give ownership back.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FrameworkScene/CameraOwnership.h"
#include "Framework/CameraUpdateLock.h"
#include "FrameworkScene/ICameraHandler.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"

namespace {

using Framework::CameraOwnership;
using Framework::CameraOwnershipScope;
using Framework::CameraUpdateLock;

// Writes "A+" on enable, "A-" on disable and "A~" on each update into a shared log.
class RecordingHandler final : public Framework::ICameraHandler {
public:
    RecordingHandler(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(&log) {}
    void OnEnable(Engine::Camera* camera) override {
        _log->push_back(_name + "+");
        Camera = camera;
    }
    void OnDisable() override { _log->push_back(_name + "-"); }
    void Update(float dt) override {
        _log->push_back(_name + "~");
        LastDelta = dt;
    }
    Engine::Camera* Camera = nullptr;
    float LastDelta = 0;

private:
    std::string _name;
    std::vector<std::string>* _log;
};

class CameraOwnershipTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::FrameLoop::Main().ResetClocks();
        CameraObject = Engine::GameObject::Create("WorldCamera");
        Camera = CameraObject->AddComponent<Engine::Camera>();
        Ownership = std::make_shared<CameraOwnership>(Camera, Lock);
    }
    void TearDown() override {
        Ownership.reset();
    }
    std::shared_ptr<RecordingHandler> Handler(const std::string& name) {
        return std::make_shared<RecordingHandler>(name, Log);
    }
    // One frame of the loop (so the delta time is set), then the ownership's tick.
    void Tick(double dt = 1.0 / 60) {
        Engine::FrameLoop::Main().Step(dt);
        Ownership->Tick();
    }
    std::vector<std::string> TakeLog() { return std::exchange(Log, {}); }

    std::vector<std::string> Log;
    std::shared_ptr<CameraUpdateLock> Lock = std::make_shared<CameraUpdateLock>();
    Engine::GameObject* CameraObject = nullptr;
    Engine::Camera* Camera = nullptr;
    std::shared_ptr<CameraOwnership> Ownership;
    CameraOwnershipScope Kept;
};

TEST_F(CameraOwnershipTest, PushingAndReleasingTheTopHandsTheCameraOver) {
    auto a = Handler("A"), b = Handler("B");
    auto holdA = Ownership->GiveOwnership(a);
    auto holdB = Ownership->GiveOwnership(b);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A+", "A-", "B+"}));
    EXPECT_EQ(b->Camera, Camera);
    Tick(0.25);
    Tick(0.25);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"B~", "B~"})) << "only the top is ticked";
    EXPECT_FLOAT_EQ(b->LastDelta, 0.25f);
    holdB.Dispose();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"B-", "A+"}));
    holdB.Dispose();
    EXPECT_TRUE(TakeLog().empty()) << "a scope releases once";
    Tick();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"A~"});
}

TEST_F(CameraOwnershipTest, ReleasingAHandlerBelowTheTopLeavesTheTopAlone) {
    auto a = Handler("A"), b = Handler("B"), c = Handler("C");
    auto holdA = Ownership->GiveOwnership(a);
    auto holdB = Ownership->GiveOwnership(b);
    auto holdC = Ownership->GiveOwnership(c);
    TakeLog();
    holdA.Dispose();
    Ownership->ReleaseOwnership(b.get());
    EXPECT_TRUE(TakeLog().empty()) << "removed quietly";
    EXPECT_EQ(Ownership->Count(), 1);
    Tick();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"C~"});
    holdB.Dispose();  // already out: nothing
    Ownership->ReleaseOwnership(Handler("Stranger").get());
    EXPECT_TRUE(TakeLog().empty());
    holdC.Dispose();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"C-"}) << "the last release enables nobody";
    EXPECT_EQ(Ownership->Count(), 0);
    Tick();
    EXPECT_TRUE(TakeLog().empty()) << "an empty stack calls nothing";
}

TEST_F(CameraOwnershipTest, TheUpdateLockPausesTheTopUntilItIsReleased) {
    auto b = Handler("B"), c = Handler("C");
    auto holdB = Ownership->GiveOwnership(b);
    TakeLog();
    {
        auto hold = Lock->Lock();
        EXPECT_TRUE(TakeLog().empty()) << "the pause begins only at the next tick";
        Tick();
        EXPECT_EQ(TakeLog(), std::vector<std::string>{"B-"});
        auto holdC = Ownership->GiveOwnership(c);
        Tick();
        Tick();
        EXPECT_TRUE(TakeLog().empty()) << "no calls and no ticks while paused";
        holdC.Dispose();
        auto holdC2 = Ownership->GiveOwnership(c);
        EXPECT_TRUE(TakeLog().empty());
        holdB.Dispose();  // below the top: out quietly
        // The lock goes at the end of this block; holdC2 moves out with it.
        Kept = std::move(holdC2);
    }
    EXPECT_TRUE(TakeLog().empty());
    Tick();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"C+", "C~"})) << "only the handler then on top is enabled";
    Kept.Dispose();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"C-"});
}

TEST_F(CameraOwnershipTest, AnInactiveOrMissingCameraPausesLikeTheLock) {
    auto a = Handler("A");
    auto holdA = Ownership->GiveOwnership(a);
    TakeLog();
    CameraObject->SetActive(false);
    Tick();
    Tick();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"A-"});
    CameraObject->SetActive(true);
    Tick();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A+", "A~"}));
    Engine::DestroyImmediate(CameraObject);
    Tick();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"A-"}) << "a destroyed camera pauses for good";
    EXPECT_TRUE(Ownership->IsPaused());
}

TEST_F(CameraOwnershipTest, APauseThatBeginsOnAnEmptyStackIsNoticedOnceAHandlerIsThere) {
    auto hold = Lock->Lock();
    Tick();
    EXPECT_FALSE(Ownership->IsPaused());
    auto a = Handler("A");
    auto holdA = Ownership->GiveOwnership(a);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"A+"});
    Tick();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"A-"});
}

TEST_F(CameraOwnershipTest, ConstructionWithADefaultHandlerAndAHeldLock) {
    auto d = Handler("D");
    {
        auto own = std::make_shared<CameraOwnership>(Camera, Lock, d);
        EXPECT_EQ(TakeLog(), std::vector<std::string>{"D+"});
    }
    auto hold = Lock->Lock();
    auto paused = std::make_shared<CameraOwnership>(Camera, Lock, d);
    EXPECT_TRUE(paused->IsPaused());
    EXPECT_TRUE(TakeLog().empty()) << "paused from the start: the default waits";
    hold.Dispose();
    paused->Tick();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"D+", "D~"}));
}

TEST_F(CameraOwnershipTest, AFlowThatThrowsGivesTheCameraBack) {
    auto a = Handler("A"), focus = Handler("Focus");
    auto holdA = Ownership->GiveOwnership(a);
    try {
        auto holdFocus = Ownership->GiveOwnership(focus);
        throw std::runtime_error("the story was skipped");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A+", "A-", "Focus+", "Focus-", "A+"}));
    EXPECT_EQ(Ownership->Top(), a.get());
    // A scope outliving its stack (a scene reload) does nothing.
    auto late = Ownership->GiveOwnership(focus);
    Ownership.reset();
    EXPECT_NO_THROW(late.Dispose());
}

}  // namespace
