/*
 * Plays timelines in frames of 0.1 s and checks what reaches the bound objects, which markers are
 * delivered and when a director stops. The fixture parses one short timeline, binds its two tracks
 * to a box and a mover, and puts recorders on the director's object and on the mover, since
 * timeline markers go to the first and track markers to the bound object. Later tests register
 * their own marker and track types, feed the parser broken files and evaluate curves on their own.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Animation/AnimationCurve.h"
#include "engine/Animation/PlayableDirector.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"

using namespace Engine;

namespace {

// Records what reaches its object, and can act on the director as a receiver would.
class Recorder : public Component, public ITimelineNotificationReceiver {
public:
    std::vector<std::string> names;
    std::vector<double> times;
    std::function<void(PlayableDirector&, const TimelineMarker&)> act;
    // The marker is recorded before act runs, so one that makes the receiver pause or jump is
    // still in the list.
    void OnNotify(PlayableDirector& d, const TimelineMarker& m, Object*) override {
        names.push_back(m.GetName());
        times.push_back(d.time());
        if (act) act(d, m);
    }
};

// A game-side marker kind with its own field.
class PhaseMarker : public TimelineMarker {
public:
    int Phase = 0;
    bool IsNotification() const override { return true; }
    // A marker without a "phase" key keeps 0.
    void Read(const nlohmann::json& j) override { Phase = j.value("phase", 0); }
};

// The content ends at 1.0 s, which becomes the duration as none is given. Label shares its time
// with B but is a plain marker, so it shows that only notifications arrive. Mover's x runs from 0
// to 10 in one second, so x is ten times the time, and a single number in place of keys holds its
// rotation constant.
const char* kTimeline = R"({
  "markers": [
    {"type": "SignalEmitter", "name": "A", "time": 0},
    {"type": "Marker", "name": "Label", "time": 0.5},
    {"type": "SignalEmitter", "name": "B", "time": 0.5},
    {"type": "SignalEmitter", "name": "C", "time": 1.0, "emitOnce": true}
  ],
  "tracks": [
    {"name": "Box", "type": "Activation", "clips": [{"start": 0.2, "duration": 0.4}]},
    {"name": "Mover", "type": "Animation",
     "clips": [{"start": 0, "duration": 1, "curves": {"position.x": [[0, 0], [1, 10]], "rotation.z": 90}}],
     "markers": [{"type": "SignalEmitter", "name": "Moved", "time": 0.3, "signal": "Moved"}]}
  ]
})";

class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::Main().ResetClocks();
        asset = TimelineAsset::FromJson(kTimeline, "Test");
        ASSERT_TRUE(asset);
        auto* go = GameObject::Create("Director");
        director = go->AddComponent<PlayableDirector>();
        recorder = go->AddComponent<Recorder>();
        director->SetPlayableAsset(asset);
        box = GameObject::Create("Box");
        mover = GameObject::Create("Mover");
        moverRecorder = mover->AddComponent<Recorder>();
        // Outputs come in the order of the tracks: 0 is Box, 1 is Mover. The activation track is
        // bound to a game object, the animation track to a transform.
        auto outputs = asset->outputs();
        director->SetGenericBinding(outputs[0].sourceObject, box);
        director->SetGenericBinding(outputs[1].sourceObject, mover->transform());
    }
    static void Frames(int n, double dt = 0.1) { FrameLoop::Main().StepFrames(n, dt); }

    std::shared_ptr<TimelineAsset> asset;
    PlayableDirector* director = nullptr;
    Recorder* recorder = nullptr;
    Recorder* moverRecorder = nullptr;
    GameObject* box = nullptr;
    GameObject* mover = nullptr;
};

// Four frames reach 0.4 s: A at 0 and Moved at 0.3 have come and x is 4. The fifth brings B and
// the tenth C, together with the end.
TEST_F(TimelineTest, PlaysNotificationsOnceEachInTimeOrderAndStopsAtTheEnd) {
    EXPECT_DOUBLE_EQ(asset->duration(), 1.0);
    int stops = 0;
    director->stopped.AddListener([&](PlayableDirector*) { ++stops; });
    director->Play();
    Frames(4);
    // The start marker comes on the first step; a plain marker is never delivered.
    EXPECT_EQ(recorder->names, (std::vector<std::string>{"A"}));
    EXPECT_EQ(moverRecorder->names, (std::vector<std::string>{"Moved"}));
    EXPECT_NEAR(mover->transform()->localPosition().x, 4.0f, 1e-4f);
    EXPECT_NEAR(mover->transform()->localEulerAngles().z, 90.0f, 1e-3f);
    Frames(1);
    EXPECT_EQ(recorder->names, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(stops, 0);
    Frames(5);
    EXPECT_EQ(recorder->names, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(director->IsActive());
    // Stopping at the end sets the time back to 0 but leaves the pose where the last frame put it.
    EXPECT_EQ(director->time(), 0.0);
    EXPECT_NEAR(mover->transform()->localPosition().x, 10.0f, 1e-4f);  // the last frame was applied
    Frames(5);
    EXPECT_EQ(stops, 1);
}

// The clip covers 0.2 to 0.6 s. The checks fall at 0.1, 0.2, 0.5 and 0.6 s: the start counts as
// inside the clip and the end as outside.
TEST_F(TimelineTest, ActivationFollowsTheClipsWhilePlaying) {
    struct Step { int Frames; bool Active; };
    const Step steps[] = {{1, false}, {1, true}, {3, true}, {1, false}};
    director->Play();
    for (const auto& s : steps) {
        Frames(s.Frames);
        EXPECT_EQ(box->activeSelf(), s.Active) << director->time();
    }
}

TEST_F(TimelineTest, WrapModesAtTheEnd) {
    director->SetExtrapolationMode(DirectorWrapMode::Hold);
    director->Play();
    // Three seconds on a timeline of one: Hold stays active at the end time and delivers no marker
    // again.
    Frames(30);
    EXPECT_TRUE(director->IsActive());
    EXPECT_DOUBLE_EQ(director->time(), 1.0);
    EXPECT_EQ(recorder->names.size(), 3u);

    // Stop and Play start a new play, so C may come once more although the held play has already
    // delivered it. The loop wraps inside that one play, which is why C is missing from the second
    // round.
    director->Stop();
    recorder->names.clear();
    director->SetExtrapolationMode(DirectorWrapMode::Loop);
    director->Play();
    Frames(25);  // 2.5 s: two and a half rounds
    EXPECT_TRUE(director->IsActive());
    EXPECT_NEAR(director->time(), 0.5, 1e-6);
    // A and B every round; C only once per play.
    EXPECT_EQ(recorder->names, (std::vector<std::string>{"A", "B", "C", "A", "B", "A", "B"}));
}

TEST_F(TimelineTest, PauseHoldsTimeAndAMarkerCanPauseOrJump) {
    director->Play();
    Frames(2);
    director->Pause();
    EXPECT_EQ(director->state(), PlayState::Paused);
    Frames(10);
    EXPECT_NEAR(director->time(), 0.2, 1e-6);
    director->Resume();
    Frames(1);
    EXPECT_NEAR(director->time(), 0.3, 1e-6);

    // A receiver that pauses at B and one that jumps back from C.
    director->Stop();
    recorder->names.clear();
    recorder->act = [](PlayableDirector& d, const TimelineMarker& m) {
        if (m.GetName() == "B") d.Pause();
    };
    director->Play();
    // B pauses the director at the fifth frame, and the other three leave the time at 0.5.
    Frames(8);
    EXPECT_EQ(director->state(), PlayState::Paused);
    EXPECT_NEAR(director->time(), 0.5, 1e-6);
    recorder->act = [](PlayableDirector& d, const TimelineMarker& m) {
        if (m.GetName() == "C") d.SetTime(0.4);
    };
    director->Resume();
    // Five frames after the resume reach 1.0 s, where C sets the time back to 0.4. B then comes a
    // second time at 0.5. At the next end C stays silent, having been delivered in this play, so
    // nothing jumps and the director stops.
    Frames(5);
    EXPECT_TRUE(director->IsActive());  // the jump came before the end could stop it
    EXPECT_NEAR(director->time(), 0.4, 1e-6);
    Frames(7);
    EXPECT_FALSE(director->IsActive());
    EXPECT_EQ(recorder->names, (std::vector<std::string>{"A", "B", "C", "B"}));
}

// A jump during play counts its target as passed, so the next step looks only at markers after
// 0.5. A play started at 0.5 includes that time, just as A at 0 comes on the first step of a
// normal play.
TEST_F(TimelineTest, AJumpSkipsTheMarkerItLandsOnAndAPlayFromThereDoesNot) {
    director->Play();
    Frames(1);
    director->SetTime(0.5);  // B sits exactly here
    Frames(1);
    EXPECT_EQ(recorder->names, (std::vector<std::string>{"A"}));
    director->Stop();
    director->SetTime(0.5);
    director->Play();
    Frames(1);
    EXPECT_EQ(recorder->names, (std::vector<std::string>{"A", "B"}));
}

// The stopped event belongs to a play that ends: disabling an idle director raises nothing,
// disabling a playing one raises it once.
TEST_F(TimelineTest, DisablingAPlayingDirectorStopsIt) {
    int stops = 0;
    director->stopped.AddListener([&](PlayableDirector*) { ++stops; });
    director->gameObject()->SetActive(false);
    EXPECT_EQ(stops, 0);  // it was not playing
    director->gameObject()->SetActive(true);
    director->Play();
    Frames(2);
    director->gameObject()->SetActive(false);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(director->IsActive());
}

// The receiver sits on the mover, so it hears Moved from the mover's track. A is a marker of the
// timeline itself and goes to the director's object, so its reaction here never runs.
TEST_F(TimelineTest, SignalReceiverReactsByName) {
    auto* receiver = mover->AddComponent<SignalReceiver>();
    int moved = 0, other = 0;
    receiver->AddReaction("Moved", [&] { ++moved; });
    receiver->AddReaction("A", [&] { ++other; });  // timeline markers go to the director's object
    director->Play();
    Frames(12);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(other, 0);
}

TEST_F(TimelineTest, BindingsOfDestroyedObjectsReadAsNone) {
    auto* track = asset->GetOutputTracks()[0];
    EXPECT_EQ(director->GetGenericBinding(track), box);
    DestroyImmediate(box);
    EXPECT_EQ(director->GetGenericBinding(track), nullptr);
    director->Play();
    // At 0.3 s the Box clip is active, so its track runs with no target.
    Frames(3);  // nothing to apply to, nothing breaks
    director->ClearGenericBinding(asset->GetOutputTracks()[1]);
    EXPECT_EQ(director->GetGenericBinding(asset->GetOutputTracks()[1]), nullptr);
}

TEST(TimelineAssetTest, RegisteredMarkerAndTrackTypes) {
    FrameLoop::Main().ResetClocks();
    // Types have to be registered before the parse: the parser looks up each "type" by name and
    // refuses a file with one it doesn't know.
    MarkerTypes::Register<PhaseMarker>("PhaseTestMarker");
    struct Counting : ITrackMixer {
        int* Frames;
        explicit Counting(int* f) : Frames(f) {}
        void ProcessFrame(PlayableDirector&, const TrackAsset&, double, const std::vector<ClipWeight>& in,
                          Object*) override {
            // Counts the frames in which the track's first clip has any weight. This weight is the
            // blend weight at the current time, not the "weight" key in the JSON below.
            if (!in.empty() && in[0].weight > 0) ++*Frames;
        }
    };
    int frames = 0;
    TrackTypes::Register("CountingTestTrack", [&] { return std::make_unique<Counting>(&frames); });
    auto asset = TimelineAsset::FromJson(R"({"duration": 3,
        "markers": [{"type": "PhaseTestMarker", "name": "P", "time": 0.25, "phase": 2}],
        "tracks": [{"name": "Count", "type": "CountingTestTrack", "clips": [{"start": 0, "duration": 0.5, "weight": 7}]},
                   {"name": "Muted", "type": "CountingTestTrack", "muted": true, "clips": [{"start": 0, "duration": 1}]}]})",
                                         "Custom");
    ASSERT_TRUE(asset);
    EXPECT_DOUBLE_EQ(asset->duration(), 3.0);  // fixed, longer than the content
    auto* marker = dynamic_cast<PhaseMarker*>(asset->markers()[0].get());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Phase, 2);
    // Keys of a clip that belong to a custom track stay readable in its data, where a mixer can
    // pick them up.
    EXPECT_EQ(asset->GetOutputTracks()[0]->clips[0].data.value("weight", 0), 7);
    auto* director = GameObject::Create("D")->AddComponent<PlayableDirector>();
    director->SetPlayableAsset(asset);
    director->Play();
    // Ten frames reach 1.0 s of the 3 s. At 0.5 s the clip is already over, so the fifth frame
    // isn't counted.
    FrameLoop::Main().StepFrames(10, 0.1);
    EXPECT_EQ(frames, 4);  // 0.1 .. 0.4 inside the clip; the muted track never runs
}

// Each text has one defect, from broken JSON to a marker without a time. The parser must return
// nothing and log both the timeline's name and the reason, so that a bad file can be found from
// the log.
TEST(TimelineAssetTest, MalformedFilesAreRefusedWithTheirName) {
    struct Case {
        const char* Json;
        const char* Message;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"markers": [{"type": "Nope", "time": 1}]})", "unknown marker type \"Nope\""},
        {R"({"tracks": [{"name": "T", "type": "Nope"}]})", "unknown track type \"Nope\""},
        {R"({"tracks": [{"name": "T", "clips": [{"start": -1, "duration": 1}]}]})", "negative"},
        {R"({"markers": [{"name": "M"}]})", "malformed"},
        {R"({"duration": -2})", "negative duration"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(TimelineAsset::FromJson(c.Json, "Broken")) << c.Json;
        EXPECT_TRUE(log.Contains("Timeline \"Broken\"")) << c.Json;
        EXPECT_TRUE(log.Contains(c.Message)) << c.Json;
    }
}

TEST(AnimationCurveTest, HermiteBetweenKeysAndHeldOutside) {
    auto line = AnimationCurve::Linear(0, 0, 2, 10);
    auto ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    auto json = AnimationCurve::FromJson(nlohmann::json::parse(R"([[0, 0], [1, 2], [3, 2]])"));
    struct Case {
        // Held by reference, so the curves above must outlive the table.
        const AnimationCurve& Curve;
        float T, V;
    };
    const Case cases[] = {
        {line, -1, 0}, {line, 1, 5}, {line, 2, 10}, {line, 5, 10},
        {ease, 0.5f, 0.5f}, {ease, 0.25f, 0.15625f},
        {json, 0.5f, 1}, {json, 2, 2}, {json, 3, 2},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.Curve.Evaluate(c.T), c.V, 1e-5f) << c.T;
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0.0f);
    AnimationCurve added;
    // Keys are kept in time order whatever order they are added in: the key at 0 comes second here
    // but is read back first.
    added.AddKey({1, 5});
    added.AddKey({0, 1});
    EXPECT_EQ(added.keys()[0].time, 0.0f);
    EXPECT_EQ(added.Duration(), 1.0f);
}

}  // namespace
