/*
 * Steps a small animator state machine, for the most part in frames of 0.1 s, and checks its
 * states, parameters, events, poses and the tasks that wait on it. The fixture puts an animator, a
 * sprite and an event log on one object with a named child and runs them from a controller file;
 * the last two tests check which controllers the parser refuses and that one built in code runs.
 * Parameter changes and Play show only at the next step, so the tests step before they look for
 * the effect.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Animation/Animator.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/Tasks.h"

using namespace Engine;

namespace {

// Keeps the events as strings in the order they arrive. The integer is appended only when it isn't
// zero, so Tick with 1 and no text reads "Tick:1", and Emit with the text Begin reads
// "Emit:Begin".
class EventLog : public Component, public IAnimationEventReceiver {
public:
    std::vector<std::string> calls;
    void OnAnimationEvent(const AnimationEvent& e) override {
        calls.push_back(e.functionName + ":" + e.stringParameter + (e.intParameter ? std::to_string(e.intParameter) : ""));
    }
};

std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(ZEL_FIXTURES_DIR) + "/animation/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The main frame loop outlives a single test; resetting its clocks lets each test count
        // its time from the same start.
        FrameLoop::Main().ResetClocks();
        controller = AnimatorController::FromJson(ReadFixture("checkmark.controller"), "Checkmark");
        ASSERT_TRUE(controller);
        go = GameObject::Create("Check");
        sprite = go->AddComponent<SpriteRenderer>();
        mark = GameObject::Create("Mark", go->transform());
        log = go->AddComponent<EventLog>();
        animator = go->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller);
    }
    static void Frames(int n, double dt = 0.1) { FrameLoop::Main().StepFrames(n, dt); }
    bool In(const char* state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }

    std::shared_ptr<AnimatorController> controller;
    GameObject* go = nullptr;
    GameObject* mark = nullptr;
    SpriteRenderer* sprite = nullptr;
    EventLog* log = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, HashesAndTheStateBeforeTheFirstStep) {
    EXPECT_EQ(Animator::StringToHash("hello"), static_cast<int>(0x3610a686u));  // CRC-32
    EXPECT_EQ(Animator::StringToHash(""), 0);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
    EXPECT_FALSE(In("Idle"));
    Frames(1);
    EXPECT_TRUE(In("Idle"));
    EXPECT_TRUE(In("Base Layer.Idle"));
    EXPECT_FALSE(In("idle"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(3).shortNameHash, 0);
}

// Two frames and two more make 0.4 s, short of the exit time, so the trigger stays set. The fifth
// frame reaches 0.5 s, takes the transition and clears the trigger with it.
TEST_F(AnimatorTest, ATriggerWaitsForItsExitTimeAndIsConsumed) {
    Frames(2);  // 0.2 s into Idle
    animator->SetTrigger("Complete");
    Frames(2);
    EXPECT_TRUE(In("Idle"));  // exit time 0.5 not reached
    EXPECT_TRUE(animator->IsTriggerSet(Animator::StringToHash("Complete")));
    Frames(1);
    EXPECT_TRUE(In("WaitForComplete"));
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("Complete")));
    // Its pose follows its curves, also on a named child.
    Frames(2);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(mark->transform()->localPosition().y, 2.0f, 1e-4f);
    // After its length it leaves by exit time; normalised time counts on past 1 when not looping.
    Frames(2);
    EXPECT_TRUE(In("Complete"));
    // Ten frames are 1.0 s, so a normalised time of 2.0 fits a state half a second long that has
    // stayed on its last pose for as long again.
    Frames(10);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f, 1e-4f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Tick:1", "Emit:Begin", "Emit:Done"}));
}

TEST_F(AnimatorTest, BoolsIntsAndAnyStateTransitions) {
    Frames(1);
    animator->SetBool("Dimmed", true);
    // Level has to be set to 0 for this check: its default already lets Dimmed alone lead to Dim,
    // as the later tests rely on.
    animator->SetInteger("Level", 0);  // Greater 0 fails
    Frames(1);
    EXPECT_TRUE(In("Idle"));
    animator->SetInteger("Level", 2);
    Frames(1);
    EXPECT_TRUE(In("Dim"));
    EXPECT_NEAR(sprite->color().a, 0.5f, 1e-5f);
    EXPECT_TRUE(animator->GetBool("Dimmed"));
    // Reset leads to Idle although Dim is current. One frame takes one transition here: the
    // conditions for Dim still hold, yet Dim follows only in the next frame.
    animator->SetTrigger("Reset");
    Frames(1);
    EXPECT_TRUE(In("Idle"));
    Frames(1);
    EXPECT_TRUE(In("Dim"));  // Dimmed is still on
    animator->SetBool("Dimmed", false);
    Frames(1);
    EXPECT_TRUE(In("Idle"));

    // The capture starts here, so its two lines come from the two refused setters; the query after
    // them logs nothing.
    LogCapture capture;
    animator->SetBool("Complete", true);  // a trigger, not a bool
    animator->SetTrigger("Missing");
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("Complete")));
    EXPECT_EQ(capture.Lines().size(), 2u);
}

// Normalised time keeps the whole cycles of a looping state: 2.6 means two full rounds and 0.6 of
// the third, and the event has fired once in each of them.
TEST_F(AnimatorTest, LoopingEventsFireEveryCycle) {
    Frames(26);  // 2.6 s of Idle: events at 0.5, 1.5 and 2.5
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Tick:1", "Tick:1", "Tick:1"}));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.6f, 1e-4f);
}

// The last argument is a normalised start time, here halfway through the state. Play leaves the
// current state alone until a step; an update of zero applies the state and its pose without
// moving time on.
TEST_F(AnimatorTest, PlayWithAZeroUpdateShowsThePoseAtOnce) {
    animator->Play("WaitForComplete", 0, 0.5f);
    EXPECT_FALSE(In("WaitForComplete"));  // applied at the next step
    animator->Update(0);
    EXPECT_TRUE(In("WaitForComplete"));
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4f);
    LogCapture capture;
    animator->Play("Nowhere");
    EXPECT_TRUE(capture.Contains("no state"));
}

// A disabled animator reads as having no state (hash 0) and loses its parameter values. Once
// enabled it enters Idle anew, and it stays there because Dimmed is off again.
TEST_F(AnimatorTest, DisablingForgetsStateAndParameters) {
    Frames(1);
    animator->SetBool("Dimmed", true);
    Frames(1);
    ASSERT_TRUE(In("Dim"));
    go->SetActive(false);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
    go->SetActive(true);
    EXPECT_FALSE(animator->GetBool("Dimmed"));
    Frames(1);
    EXPECT_TRUE(In("Idle"));
}

// In a frame the waits are checked before the animator moves, so a change made in one frame
// completes them in the next. A wait whose condition already holds is complete as soon as it is
// made.
TEST_F(AnimatorTest, StateWaitsCompleteOnTheFrameCheckAfterTheChange) {
    Frames(1);
    auto already = WaitUntilAnimatorState(*animator, "Idle");
    EXPECT_TRUE(already.IsCompleted());
    auto waiting = WaitUntilAnimatorState(*animator, "Dim");
    auto leaving = WaitWhileAnimatorState(*animator, Animator::StringToHash("Idle"));
    animator->SetBool("Dimmed", true);
    Frames(1);  // the animator moves after this frame's check
    EXPECT_FALSE(waiting.IsCompleted());
    EXPECT_FALSE(leaving.IsCompleted());
    Frames(1);
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_TRUE(leaving.IsCompletedSuccessfully());

    auto never = WaitUntilAnimatorState(*animator, "Complete");
    // The animator dies with its object and must not be used after this. The pending wait ends as
    // canceled at the next frame instead of staying open.
    DestroyImmediate(go);
    Frames(1);
    EXPECT_EQ(never.Status(), TaskStatus::Canceled);
}

// IsName accepts the short name or the full path, but the waits compare the short name's hash
// alone. With a path hash an until-wait can't match, and a while-wait is over at once.
TEST_F(AnimatorTest, StateWaitsMatchTheShortNameHashOnly) {
    Frames(1);
    ASSERT_TRUE(In("Idle"));
    const int idle = Animator::StringToHash("Idle");
    const int idlePath = Animator::StringToHash("Base Layer.Idle");
    EXPECT_TRUE(WaitUntilAnimatorState(*animator, idle).IsCompleted());
    auto byPath = WaitUntilAnimatorState(*animator, idlePath);
    EXPECT_FALSE(byPath.IsCompleted());  // the path hash names no state for the wait
    auto whileByPath = WaitWhileAnimatorState(*animator, idlePath);
    EXPECT_TRUE(whileByPath.IsCompleted());  // the short name differs from it at once
    auto whileIdle = WaitWhileAnimatorState(*animator, idle);
    EXPECT_FALSE(whileIdle.IsCompleted());
    animator->SetBool("Dimmed", true);
    // One frame for the change to Dim and one for the wait to notice it.
    Frames(2);
    EXPECT_TRUE(whileIdle.IsCompletedSuccessfully());
    EXPECT_FALSE(byPath.IsCompleted());
}

TEST(AnimatorControllerTest, MalformedControllersAreRefused) {
    struct Case {
        const char* Json;
        const char* Message;
    };
    const Case cases[] = {
        {"[", "malformed"},
        {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "B"}]}]}]})", "missing state \"B\""},
        {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "P"}]}]}]}]})",
         "missing parameter \"P\""},
        {R"({"parameters": [{"name": "P", "type": "Vector"}], "layers": []})", "unknown parameter type"},
        {R"({"parameters": [{"name": "P", "type": "Bool"}], "layers": [{"states": [{"name": "A",
            "transitions": [{"to": "A", "conditions": [{"parameter": "P", "mode": "Maybe"}]}]}]}]})", "unknown condition mode"},
        {R"({"layers": [{"states": [{"name": "A", "length": 0}]}]})", "no length"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps a line logged for an earlier one from satisfying these
        // checks.
        LogCapture log;
        EXPECT_FALSE(AnimatorController::FromJson(c.Json, "Bad")) << c.Json;
        EXPECT_TRUE(log.Contains("Animator controller \"Bad\"")) << c.Json;
        EXPECT_TRUE(log.Contains(c.Message)) << c.Json;
    }
}

TEST(AnimatorControllerTest, BuiltInCodeRunsTheSame) {
    auto controller = std::make_shared<AnimatorController>("Code");
    controller->AddParameter("Go", AnimatorControllerParameterType::Trigger);
    auto& layer = controller->AddLayer("Base Layer");
    controller->AddState(layer, "Enter", 1, true);
    controller->AddState(layer, "Exit", 0.5f);
    // Index 0 is Enter, the state added first. The transition doesn't wait for an exit time: Go
    // takes it at 0.1 s although Enter is 1 s long.
    layer.states[0].transitions.push_back({"Exit", {{AnimatorConditionMode::If, "Go", 0}}, false, 1});
    EXPECT_EQ(controller->Validate(), "");
    auto* animator = GameObject::Create("A")->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller);
    animator->Update(0);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Enter"));
    animator->SetTrigger("Go");
    animator->Update(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Exit"));
}

}  // namespace
