/*
 * Steps the frame loop by hand to check waits on animation events, timeline stops and animator
 * states, and also covers timeline bindings and the shared ease curves. Event waits complete
 * inside the Emit call, whereas stop waits and state waits are noticed during a later frame. Tests
 * therefore look at a task both before and after a Frame call, and adding or removing a step
 * changes what they prove. Notifiers, directors and animators are components on objects that the
 * test creates itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "CoreScene/AnimationEventNotifier.h"
#include "Core/EaseCache.h"
#include "Core/Exceptions.h"
#include "CoreScene/SceneExtensionMethods.h"
#include "CoreScene/TimelineUtils.h"
#include "engine/Animation/Animator.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/Tasks.h"

using namespace Engine;

namespace {

class AnimationWaitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Puts the frame counter back to the start; a test below compares Time::frameCount() with
        // the absolute number 20.
        FrameLoop::Main().ResetClocks();
    }
    // Parses the file anew on each call, so a test gets its own asset and cannot see bindings or
    // changes made through another one.
    static std::shared_ptr<TimelineAsset> LoadFixture() {
        std::ifstream in(std::string(ZEL_FIXTURES_DIR) + "/animation/two_seconds.timeline");
        std::stringstream text;
        text << in.rdbuf();
        return TimelineAsset::FromJson(text.str(), "two_seconds");
    }
    // One tenth of a second, so the two-second timeline takes exactly twenty of these.
    static void Frame() { FrameLoop::Main().Step(0.1); }
};

TEST_F(AnimationWaitsTest, EventWaitsCompleteOnTheirOwnNameEmittedAfterTheCall) {
    auto* notifier = GameObject::Create("Fx")->AddComponent<Core::AnimationEventNotifier>();
    notifier->Emit("StartLongtake");  // nobody listens: nothing happens
    auto early = notifier->WaitUntilEventAsync("StartLongtake");
    auto second = notifier->WaitUntilEventAsync("StartLongtake");
    // Both listeners are in place although no frame has run: the wait subscribes during the call
    // itself, so an Emit right after it is not missed.
    EXPECT_EQ(notifier->OnEvent.ListenerCount(), 2);
    Frame();
    // Names must match exactly: a different case, a trailing space, a prefix and an empty name all
    // leave the wait open.
    for (const char* other : {"startlongtake", "StartLongtake ", "Start", ""}) {
        notifier->Emit(other);
        EXPECT_FALSE(early.IsCompleted()) << other;
    }
    // An animation event naming another function does not emit.
    notifier->OnAnimationEvent({0, "PlaySfx", "StartLongtake"});
    EXPECT_FALSE(early.IsCompleted());
    // The function name has to be "Emit"; the string parameter then becomes the event name. One
    // emit completes every wait on that name.
    notifier->OnAnimationEvent({0, "Emit", "StartLongtake"});
    EXPECT_TRUE(early.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    // Completed waits have removed their own listeners, so none pile up on a long-lived notifier.
    EXPECT_EQ(notifier->OnEvent.ListenerCount(), 0);

    // An emit before the wait began is not remembered.
    notifier->Emit("Open");
    auto late = notifier->WaitUntilEventAsync("Open");
    Frame();
    EXPECT_FALSE(late.IsCompleted());
    notifier->Emit("Open");
    EXPECT_TRUE(late.IsCompleted());
}

TEST_F(AnimationWaitsTest, AFlowResumesInsideTheEmitAndSeesTheNotifier) {
    auto* notifier = GameObject::Create("Fx")->AddComponent<Core::AnimationEventNotifier>();
    std::vector<std::string> seen;
    notifier->OnEvent.AddListener([&](Core::AnimationEventNotifier* n, const std::string& name) {
        EXPECT_EQ(n, notifier);
        seen.push_back(name);
    });
    int step = 0;
    // Kept in a named variable because the coroutine reaches its captures through the lambda
    // object, which has to outlive the suspended task.
    auto flow = [&]() -> Task<void> {
        step = 1;
        co_await notifier->WaitUntilEventAsync("Go");
        step = 2;
    };
    auto task = flow();
    // The body has already run up to its first co_await when the call returns.
    EXPECT_EQ(step, 1);
    notifier->Emit("Go");
    // No frame lies between the Emit and this check, so the flow was resumed inside the Emit.
    EXPECT_EQ(step, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"Go"}));
}

TEST_F(AnimationWaitsTest, AnAnimatorEventCompletesTheWaitInTheFrameThatPassesIt) {
    auto controller = std::make_shared<AnimatorController>("Fx");
    auto& layer = controller->AddLayer("Base Layer");
    // 0.25 falls between the second frame at 0.2 s and the third at 0.3 s, so the event cannot
    // land on a frame boundary.
    controller->AddState(layer, "Open", 1).events.push_back({0.25f, "Emit", "StartLongtake"});
    auto* go = GameObject::Create("Fx");
    auto* notifier = go->AddComponent<Core::AnimationEventNotifier>();
    // The animator sits on the same object as the notifier, and its event reaches the notifier
    // with no wiring in the test.
    go->AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
    auto task = notifier->WaitUntilEventAsync("StartLongtake");
    FrameLoop::Main().StepFrames(2, 0.1);  // 0.2 s: not yet
    EXPECT_FALSE(task.IsCompleted());
    Frame();  // 0.3 s: passed in this frame
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(AnimationWaitsTest, AWaitOnANotifierThatGoesEndsCancelled) {
    auto* go = GameObject::Create("Fx");
    auto task = go->AddComponent<Core::AnimationEventNotifier>()->WaitUntilEventAsync("Never");
    DestroyImmediate(go);
    // A lost notifier cancels the wait, so the awaiting code does not go on as if the event had
    // come. A destroyed director behaves differently: its wait completes successfully.
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
}

TEST_F(AnimationWaitsTest, PlayAsyncCompletesOnTheFirstFrameAfterTheStop) {
    auto* director = GameObject::Create("Director")->AddComponent<PlayableDirector>();
    director->SetPlayableAsset(LoadFixture());
    // An assertion, because the frame numbers that follow hold only for a length of 2 s.
    ASSERT_DOUBLE_EQ(director->duration(), 2.0);
    std::int64_t stoppedFrame = -1;
    director->stopped.AddListener([&](PlayableDirector*) { stoppedFrame = Time::frameCount(); });
    auto task = Core::TimelineUtils::PlayAsync(*director);
    for (int frame = 1; frame <= 20; ++frame) {
        Frame();
        EXPECT_FALSE(task.IsCompleted()) << "frame " << frame;
    }
    // The 2 s were reached in the twentieth frame's LateUpdate; the wait sees it next frame.
    EXPECT_EQ(stoppedFrame, 20);
    Frame();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // The remaining listener is the one this test added above.
    EXPECT_EQ(director->stopped.ListenerCount(), 1);  // the wait's listener is gone
}

TEST_F(AnimationWaitsTest, StopWaitsMissEarlierStopsAndNeverEndOnALoop) {
    auto* director = GameObject::Create("Director")->AddComponent<PlayableDirector>();
    director->SetPlayableAsset(LoadFixture());
    // A director that is not playing does not count as stopped: the wait needs a stop that happens
    // after it began.
    auto beforeAnyPlay = Core::TimelineUtils::WaitUntilStopAsync(*director);
    FrameLoop::Main().StepFrames(5, 0.1);
    EXPECT_FALSE(beforeAnyPlay.IsCompleted());

    director->SetExtrapolationMode(DirectorWrapMode::Loop);
    auto looping = Core::TimelineUtils::PlayAsync(*director);
    // Six seconds, three times the timeline's length: wrapping around does not count as a stop.
    FrameLoop::Main().StepFrames(60, 0.1);
    EXPECT_FALSE(looping.IsCompleted());
    EXPECT_FALSE(beforeAnyPlay.IsCompleted());

    // An explicit stop ends both waits in the next frame, not inside Stop.
    director->Stop();
    EXPECT_FALSE(looping.IsCompleted());
    Frame();
    EXPECT_TRUE(looping.IsCompleted());
    EXPECT_TRUE(beforeAnyPlay.IsCompleted());
}

TEST_F(AnimationWaitsTest, DestroyingAPlayingDirectorEndsTheWait) {
    auto* go = GameObject::Create("Director");
    auto* director = go->AddComponent<PlayableDirector>();
    director->SetPlayableAsset(LoadFixture());
    auto task = Core::TimelineUtils::PlayAsync(*director);
    Frame();
    // Destroy is deferred, so the director still exists while the next frame runs. The stop comes
    // at that frame's end, after the wait has made its check, which is why one more frame is
    // needed.
    Destroy(go);
    Frame();  // destroyed (and stopped) at the end of this frame
    EXPECT_FALSE(task.IsCompleted());
    Frame();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(AnimationWaitsTest, PlayWithEvaluateShowsTheStartStateBeforeTheFirstFrame) {
    auto* director = GameObject::Create("Director")->AddComponent<PlayableDirector>();
    director->SetPlayableAsset(LoadFixture());
    auto* roof = GameObject::Create("Roof");
    Core::TimelineUtils::SetBinding(*director, "RoofRenderer", roof);
    EXPECT_EQ(Core::TimelineUtils::GetBinding(*director, "RoofRenderer"), director->playableAsset()->GetOutputTracks()[0]);

    // Without evaluation, Play sets the start time but leaves the bound object where it was until
    // a frame runs.
    Core::TimelineUtils::Play(*director, 0.5, false);
    EXPECT_EQ(roof->transform()->localPosition().y, 0.0f);  // not applied yet
    // Stopped first so that the second Play starts afresh and is not a call on a director that is
    // already playing.
    director->Stop();
    Core::TimelineUtils::Play(*director, 0.5, true);
    // The start state at 0.5 s is applied inside Play, so no frame shows the object in its old
    // pose. Time has not moved yet; the frame below adds 0.1 s.
    EXPECT_NEAR(roof->transform()->localPosition().y, 1.5f, 1e-4f);
    EXPECT_NEAR(director->time(), 0.5, 1e-9);
    EXPECT_EQ(director->state(), PlayState::Playing);
    Frame();
    EXPECT_NEAR(director->time(), 0.6, 1e-6);
}

TEST_F(AnimationWaitsTest, BindingsByStreamNameAndTheirErrors) {
    auto* director = GameObject::Create("Director")->AddComponent<PlayableDirector>();
    // Without an asset there are no tracks to search, and the lookup throws instead of returning
    // null.
    EXPECT_THROW(Core::TimelineUtils::GetBinding(*director, "Box"), Core::InvalidOperationException);
    director->SetPlayableAsset(LoadFixture());
    // Outputs are the non-group tracks, children included; the group is none.
    EXPECT_EQ(Core::TimelineUtils::GetBinding(*director, "Box")->GetName(), "Box");
    // "Effects" is the group, so it is not found although its children are. The next line shows
    // that the lookup also respects case.
    EXPECT_THROW(Core::TimelineUtils::GetBinding(*director, "Effects"), Core::InvalidOperationException);
    EXPECT_THROW(Core::TimelineUtils::SetBinding(*director, "roofrenderer", nullptr), Core::InvalidOperationException);
    auto* box = GameObject::Create("Box");
    Core::TimelineUtils::SetBinding(*director, "Box", box);
    EXPECT_EQ(director->GetGenericBinding(Core::TimelineUtils::GetBinding(*director, "Box")), box);
}

TEST(EaseCacheTest, SharedCurvesAndTheirValues) {
    // Compares addresses, not results: repeated calls have to return the same function object.
    EXPECT_EQ(&Core::EaseCache::OutQuad(), &Core::EaseCache::OutQuad());
    EXPECT_EQ(&Core::EaseCache::InOutQuad(), &Core::EaseCache::InOutQuad());
    EXPECT_EQ(&Core::EaseCache::OutSine(), &Core::EaseCache::OutSine());
    EXPECT_NE(&Core::EaseCache::OutQuad(), &Core::EaseCache::OutSine());
    struct Case {
        // A reference into the cache, which stays valid because the accessors return shared
        // objects.
        const Core::EaseFunc& Fn;
        float Start, End, Value, Expected;
    };
    // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75 of the way, 7.5 out of 10. InOutQuad at 0.25 is 2 *
    // 0.0625 = 0.125, so 1.25. OutSine at 0.5 is the sine of 45 degrees. The row from 10 to 0
    // shows that the end may lie below the start.
    const Case cases[] = {
        {Core::EaseCache::OutQuad(), 0, 10, 0.5f, 7.5f},
        {Core::EaseCache::OutQuad(), 0, 10, 1, 10},
        {Core::EaseCache::OutQuad(), 2, 4, 0, 2},
        {Core::EaseCache::InOutQuad(), 0, 10, 0.25f, 1.25f},
        {Core::EaseCache::InOutQuad(), 0, 10, 0.75f, 8.75f},
        {Core::EaseCache::InOutQuad(), 10, 0, 0.5f, 5},
        {Core::EaseCache::OutSine(), 0, 10, 1, 10},
        {Core::EaseCache::OutSine(), 0, 10, 0.5f, 7.0710678f},
        {Core::EaseCache::OutSine(), -1, 1, 0, -1},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.Fn(c.Start, c.End, c.Value), c.Expected, 1e-5f) << c.Value;
}

}  // namespace

namespace {
// Idle is the default and moves to Run once Go is true. Run has no transition back, so a wait
// checked a frame later still finds the animator there.
std::shared_ptr<AnimatorController> TwoStateController() {
    return AnimatorController::FromJson(R"({
  "parameters": [{"name": "Go", "type": "Bool"}],
  "layers": [{
    "name": "Base Layer", "defaultState": "Idle",
    "states": [
      {"name": "Idle", "loop": true, "transitions": [{"to": "Run", "conditions": [{"parameter": "Go", "mode": "If"}]}]},
      {"name": "Run", "loop": true}
    ]
  }]
})",
                                        "TwoStates");
}
}  // namespace

// The animator waits: checked at once, then once a frame, against the short-name hash
// of the layer's current state.
TEST_F(AnimationWaitsTest, StateWaitsUnderTheirNamesAndForms) {
    using X = Core::SceneExtensionMethods;
    auto* animator = GameObject::Create("Cat")->AddComponent<Animator>();
    const auto controller = TwoStateController();
    ASSERT_TRUE(controller);
    animator->SetRuntimeAnimatorController(controller);
    // Lets the animator run once with its controller before the current state is read.
    Frame();
    const int idle = Animator::StringToHash("Idle");
    const int run = Animator::StringToHash("Run");

    EXPECT_TRUE(X::WaitUntilStateAsync(*animator, 0, idle).IsCompleted());  // already there: no frame
    EXPECT_TRUE(X::WaitUntilStateAsync(*animator, 0, std::string_view("Idle")).IsCompleted());
    EXPECT_TRUE(X::WaitUntilStateAsync(*animator, "Idle").IsCompleted());
    // Waiting while in a state that is not the current one has nothing to wait for and completes
    // at once.
    EXPECT_TRUE(X::WaitWhileStateAsync(*animator, 0, run).IsCompleted());

    auto byHash = X::WaitUntilStateAsync(*animator, 0, run);
    auto byLayerAndName = X::WaitUntilStateAsync(*animator, 0, std::string_view("Run"));
    auto byName = X::WaitUntilStateAsync(*animator, "Run");
    auto byPath = X::WaitUntilStateAsync(*animator, 0, Animator::StringToHash("Base Layer.Run"));
    auto leaving = X::WaitWhileStateAsync(*animator, 0, idle);
    // byPath is left out here and checked on its own at the end, because it is expected to stay
    // open.
    for (auto* t : {&byHash, &byLayerAndName, &byName, &leaving}) EXPECT_FALSE(t->IsCompleted());
    animator->SetBool("Go", true);
    // Two frames give the animator time to change state and the once-a-frame check time to see it,
    // whichever of the two runs first within a frame.
    Frame();
    Frame();
    for (auto* t : {&byHash, &byLayerAndName, &byName, &leaving}) EXPECT_TRUE(t->IsCompletedSuccessfully());
    EXPECT_FALSE(byPath.IsCompleted());  // the full-path hash is not the state's short name
}
