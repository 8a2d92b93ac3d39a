// Timeline utilities on the engine's director: pauses that land on their marker's time,
// phase pauses, haptic markers (retroactive too), labels and lookups by name, and the
// weighted position track.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TimelineUtils/ExtensionMethods.h"
#include "TimelineUtils/TimelineControlNotificationReceiver.h"
#include "TimelineUtils/TimelineHaptics.h"
#include "TimelineUtils/TimelineMarkers.h"
#include "TimelineUtils/WeightedPosition.h"
#include "engine/Animation/PlayableDirector.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"

namespace {

using namespace TimelineUtils;
using Engine::GameObject;
using Engine::PlayableDirector;

// Keeps the impacts in the order they were given, so tests can compare both strength and sequence.
class RecordingHaptics final : public IHaptics {
public:
    void Impact(ImpactFeedback strength) override { Impacts.push_back(strength); }
    std::vector<ImpactFeedback> Impacts;
};

// A component whose phase the test sets by hand; it sits on the director's object only when
// Director is asked for it.
class PhaseProvider final : public Engine::Component, public ITimelinePhaseProvider {
public:
    int Phase() const override { return Value; }
    int Value = 0;
};

class TimelineUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::FrameLoop::Main().ResetClocks();
        // Has to come before a timeline is parsed, since the JSON refers to the marker and track
        // types by name.
        RegisterTimelineTypes();
        TimelineHaptics::Set(Haptics);
        _listener = Engine::Log::AddListener([this](const Engine::LogLine& line) {
            if (line.Level == Engine::LogLevel::Error || line.Level == Engine::LogLevel::Exception)
                Errors.push_back(line.Text);
        });
    }
    void TearDown() override {
        // The listener captures this, and the haptics slot is shared by the whole process, so both
        // are released after each test.
        Engine::Log::RemoveListener(_listener);
        TimelineHaptics::Set(nullptr);
    }
    // A director with the receiver on its object, playing the timeline; the object's x
    // follows an animation track from 0 to 2 over 2 s, so it shows the time applied.
    PlayableDirector* Director(const std::string& markersJson, bool withProvider = false) {
        // The markers are spliced between the brackets, so callers pass bare objects separated by
        // commas.
        const std::string json = R"({"duration": 3, "markers": [)" + markersJson + R"(],
            "tracks": [{"name": "Move", "type": "Animation",
                        "clips": [{"start": 0, "duration": 2, "curves": {"position.x": [[0, 0], [2, 2]]}}]}]})";
        Timeline = Engine::TimelineAsset::FromJson(json, "Test");
        EXPECT_NE(Timeline, nullptr);
        Object = GameObject::Create("Scene");
        // Inactive while the components are added, so the receiver already has its _director when
        // the object becomes active.
        Object->SetActive(false);
        auto* director = Object->AddComponent<PlayableDirector>();
        if (withProvider) Provider = Object->AddComponent<PhaseProvider>();
        Object->AddComponent<TimelineControlNotificationReceiver>()->_director = director;
        Object->SetActive(true);
        director->SetPlayableAsset(Timeline);
        // The track is looked up by name in the timeline, so the asset has to be set first. The
        // object is bound to its own track and moves itself.
        ExtensionMethods::SetGenericBinding(*director, "Move", Object);
        director->Play();
        return director;
    }
    static void Frame(double dt) { Engine::FrameLoop::Main().Step(dt); }
    // The frame limit turns a pause that does not come into a failed check instead of an endless
    // loop. At 1/60 it covers over 16 s, well past the 3 s timeline.
    static void RunUntilPaused(PlayableDirector& d, double dt, int maxFrames = 1000) {
        for (int i = 0; i < maxFrames && d.state() == Engine::PlayState::Playing; ++i) Frame(dt);
    }

    std::shared_ptr<Engine::TimelineAsset> Timeline;
    // A plain pointer to an object that belongs to the scene. A test that builds a second director
    // destroys the previous object first.
    GameObject* Object = nullptr;
    PhaseProvider* Provider = nullptr;
    std::shared_ptr<RecordingHaptics> Haptics = std::make_shared<RecordingHaptics>();
    std::vector<std::string> Errors;

private:
    Engine::Log::ListenerId _listener = 0;
};

TEST_F(TimelineUtilsTest, APauseMarkerStopsTheDirectorExactlyAtItsTime) {
    // Different ways to meet the marker at 1.0: steps of 0.25 land on it, while 0.3 goes from 0.9
    // to 1.2 and 0.7 from 0.7 to 1.4. The last two cross the second marker at 1.01 in the same
    // frame, which is where it could fire too early.
    for (double dt : {1.0 / 60, 0.3, 0.25, 0.7}) {
        SCOPED_TRACE(dt);
        PlayableDirector* d = Director(R"({"type": "PauseMarker", "name": "Wait", "time": 1.0},
                                          {"type": "SignalEmitter", "name": "Late", "time": 1.01, "signal": "late"})");
        int late = 0;
        Object->AddComponent<Engine::SignalReceiver>()->AddReaction("late", [&] { ++late; });
        RunUntilPaused(*d, dt);
        ASSERT_EQ(d->state(), Engine::PlayState::Paused);
        EXPECT_TRUE(d->IsActive());
        // An exact comparison: the director's time is set to the marker's time, not left at the
        // sum of the steps.
        EXPECT_DOUBLE_EQ(d->time(), 1.0);
        EXPECT_FLOAT_EQ(Object->transform()->position().x, 1.0f) << "the timeline shows the marker's frame";
        EXPECT_EQ(late, 0) << "a marker after the pause waits for the resume";
        Frame(dt);
        EXPECT_DOUBLE_EQ(d->time(), 1.0) << "paused: time stands";
        d->Resume();
        // Even the smallest step goes from 1.0 to about 1.017, past 1.01, so the late signal
        // arrives in this one frame for all four step sizes.
        Frame(dt);
        EXPECT_EQ(d->state(), Engine::PlayState::Playing) << "the same marker does not pause the resume";
        EXPECT_NEAR(d->time(), 1.0 + dt, 1e-6) << "the frame delta is a float";
        EXPECT_EQ(late, 1);
        // The reaction refers to the local counter, so the object goes before the counter's scope
        // ends.
        Engine::DestroyImmediate(Object);
    }
}

TEST_F(TimelineUtilsTest, APhasePauseMarkerPausesOnlyInItsPhase) {
    PlayableDirector* d = Director(R"({"type": "PhasePauseMarker", "name": "Phase1", "time": 0.5, "Phase": 1},
                                      {"type": "LabelMarker", "name": "Start", "time": 0.2})",
                                   true);
    Provider->Value = 0;
    // 60 frames are one second, which carries the timeline past the marker at 0.5.
    for (int i = 0; i < 60; ++i) Frame(1.0 / 60);
    EXPECT_EQ(d->state(), Engine::PlayState::Playing) << "phase 0: passed without a pause";
    Provider->Value = 1;
    // Back to 0.2, so the same marker is met a second time, now in its own phase.
    ExtensionMethods::JumpToLabel(*d, "Start");
    RunUntilPaused(*d, 1.0 / 60);
    EXPECT_EQ(d->state(), Engine::PlayState::Paused);
    EXPECT_DOUBLE_EQ(d->time(), 0.5);

    // Without a phase provider the marker is reported and the timeline goes on.
    Engine::DestroyImmediate(Object);
    d = Director(R"({"type": "PhasePauseMarker", "name": "Phase1", "time": 0.5, "Phase": 0})");
    for (int i = 0; i < 60; ++i) Frame(1.0 / 60);
    EXPECT_EQ(d->state(), Engine::PlayState::Playing);
    // Exactly one error: the missing provider is reported once, and the run with a provider logged
    // none.
    EXPECT_EQ(Errors.size(), 1u);
}

TEST_F(TimelineUtilsTest, HapticMarkersGiveTheirImpactAlsoWhenPlaybackStartsAfterThem) {
    PlayableDirector* d = Director(R"({"type": "TapticMarker", "name": "Thud", "time": 0.4, "ImpactFeedback": 2},
                                      {"type": "TapticMarker", "name": "Tap", "time": 0.8, "ImpactFeedback": 0})");
    for (int i = 0; i < 60; ++i) Frame(1.0 / 60);
    // Both markers lie within the first second. The values 2 and 0 arrive as Heavy and Light, in
    // time order.
    EXPECT_EQ(Haptics->Impacts, (std::vector<ImpactFeedback>{ImpactFeedback::Heavy, ImpactFeedback::Light}));
    EXPECT_EQ(d->state(), Engine::PlayState::Playing) << "a haptic marker does not pause";

    Haptics->Impacts.clear();
    d->Stop();
    // Starts between the two markers: the one at 0.4 is already behind and the one at 0.8 is not
    // reached by a single frame.
    d->SetTime(0.6);
    d->Play();
    Frame(1.0 / 60);
    EXPECT_EQ(Haptics->Impacts, std::vector<ImpactFeedback>{ImpactFeedback::Heavy}) << "retroactive: the one before the start";
    Haptics->Impacts.clear();
    ExtensionMethods::SetGenericBinding(*d, "Move", Object);
    d->SetTime(0.1);  // a jump while playing delivers nothing retroactively
    Frame(1.0 / 60);
    EXPECT_TRUE(Haptics->Impacts.empty());

    TimelineHaptics::Set(nullptr);
    // One frame of 1/30 goes from 0.39 to about 0.423 and so crosses the marker at 0.4, now with
    // no receiver for the impact.
    d->SetTime(0.39);
    Frame(1.0 / 30);
    EXPECT_TRUE(Haptics->Impacts.empty()) << "no haptics set: nothing, and nothing fails";
}

TEST_F(TimelineUtilsTest, LabelsAndTracksAreFoundByName) {
    // The two Exit labels are listed with the later one first, so finding 0.5 cannot come from the
    // order in the JSON.
    PlayableDirector* d = Director(R"({"type": "LabelMarker", "name": "Exit", "time": 1.5},
                                      {"type": "LabelMarker", "name": "Exit", "time": 0.5},
                                      {"type": "PauseMarker", "name": "Hold", "time": 0.25},
                                      {"type": "PauseMarker", "name": "Phase0Done", "time": 2.5})");
    const Engine::TimelineAsset& timeline = *ExtensionMethods::GetTimelineAsset(*d);
    EXPECT_DOUBLE_EQ(ExtensionMethods::FirstMarker<LabelMarker>(timeline, "Exit").time, 0.5)
        << "the first in the marker track's order (time order)";
    // Hold exists, but as a PauseMarker, so asking for a LabelMarker of that name counts as not
    // found. The jump below fails for the same reason.
    EXPECT_THROW(ExtensionMethods::FirstMarker<LabelMarker>(timeline, "Hold"), Core::KeyNotFoundException)
        << "exact type only";
    EXPECT_THROW(ExtensionMethods::JumpToLabel(*d, "Phase0Done"), Core::KeyNotFoundException);

    RunUntilPaused(*d, 1.0 / 60);
    EXPECT_DOUBLE_EQ(d->time(), 0.25);
    // Takes effect without a frame: state and time are already changed when the call returns.
    ExtensionMethods::JumpToLabelAndResume(*d, "Exit");
    EXPECT_EQ(d->state(), Engine::PlayState::Playing);
    EXPECT_DOUBLE_EQ(d->time(), 0.5);
    // From 0.5 the next pause is Phase0Done at 2.5; the Exit label at 1.5 on the way does not stop
    // the director.
    RunUntilPaused(*d, 1.0 / 60);
    EXPECT_DOUBLE_EQ(d->time(), 2.5);

    EXPECT_EQ(ExtensionMethods::FirstOutputTrack(timeline, "Move").GetName(), "Move");
    EXPECT_EQ(ExtensionMethods::FirstRootTrack(timeline, "Move").type, "Animation");
    EXPECT_THROW(ExtensionMethods::FirstOutputTrack(timeline, "Nope"), Core::KeyNotFoundException);
    EXPECT_THROW(ExtensionMethods::SetGenericBinding(*d, "Nope", Object), Core::KeyNotFoundException);

    PlayableDirector* empty = GameObject::Create("Empty")->AddComponent<PlayableDirector>();
    // Without a timeline there is nothing to search, and the error differs from that for an
    // unknown name.
    EXPECT_THROW(ExtensionMethods::JumpToLabel(*empty, "Exit"), Core::InvalidOperationException);
}

// Adds two anchors and a group whose object is placed between them. From A to B x grows by 10 and
// y falls by 10, so a weight of 0.5 on x gives 1 + 5 = 6 and 0.25 on y gives 2 - 2.5 = -0.5.
class WeightedPositionTest : public TimelineUtilsTest {
protected:
    void SetUp() override {
        TimelineUtilsTest::SetUp();
        A = GameObject::Create("A")->transform();
        A->SetPosition({1, 2, 5});
        B = GameObject::Create("B")->transform();
        B->SetPosition({11, -8, 7});
        Mover = GameObject::Create("Mover");
        // Mover and both anchors start with a depth other than 0, so a depth of 0 afterwards must
        // have been written by the mixer.
        Mover->transform()->SetPosition({0, 0, 3});
        Group = Mover->AddComponent<WeightedPositionTransformGroup>();
        Group->TransformA = A;
        Group->TransformB = B;
    }
    // Runs the mixer for one frame without playback. Clips are given as weight, then X curve and Y
    // curve as JSON text, which may be a number or a list of keys.
    Engine::Vector3 Mix(const std::vector<std::pair<float, std::pair<std::string, std::string>>>& clips, double time = 0.5) {
        // Sized in advance because the inputs hold pointers to these elements; growing the vector
        // later would leave them dangling.
        std::vector<Engine::TimelineClip> storage(clips.size());
        std::vector<Engine::ClipWeight> inputs;
        for (std::size_t i = 0; i < clips.size(); ++i) {
            // With a length of 1 the clip's time equals its normalised time, so the default 0.5
            // reads a curve at its middle.
            storage[i].duration = 1;
            storage[i].data = nlohmann::json::parse(R"({"_weightCurveX": )" + clips[i].second.first +
                                                    R"(, "_weightCurveY": )" + clips[i].second.second + "}");
            inputs.push_back({&storage[i], clips[i].first, time});
        }
        WeightedPositionMixerBehaviour mixer;
        Engine::PlayableDirector* director = GameObject::Create("D")->AddComponent<PlayableDirector>();
        Engine::TrackAsset track;
        mixer.ProcessFrame(*director, track, time, inputs, Group);
        return Mover->transform()->position();
    }
    Engine::Transform* A = nullptr;
    Engine::Transform* B = nullptr;
    GameObject* Mover = nullptr;
    WeightedPositionTransformGroup* Group = nullptr;
};

TEST_F(WeightedPositionTest, CurvesMoveTheTargetBetweenTheAnchorsPerAxis) {
    struct Case {
        const char* Name;
        std::vector<std::pair<float, std::pair<std::string, std::string>>> Clips;
        Engine::Vector3 Expected;
    };
    // The two-clip case adds weighted values: 0.5 * 0.2 + 0.5 * 0.6 = 0.4, so x is 1 + 0.4 * 10 =
    // 5. The key list rises from 0 to 1 and gives 0.5 at mid-clip, so x is 6. A weight of 1.3 is
    // held at 1 and -0.5 at 0.
    const std::vector<Case> cases{
        {"no active clip: at A", {{0.0f, {"1", "1"}}}, {1, 2, 0}},
        {"1.3 on X clamps to B's x", {{1.0f, {"1.3", "0"}}}, {11, 2, 0}},
        {"negative puts it on A's x", {{1.0f, {"-0.5", "1"}}}, {1, -8, 0}},
        {"axes move independently", {{1.0f, {"0.5", "0.25"}}}, {6, -0.5f, 0}},
        {"two clips at 0.5 with 0.2 and 0.6 give 0.4", {{0.5f, {"0.2", "0"}}, {0.5f, {"0.6", "0"}}}, {5, 2, 0}},
        {"curves read at the clip's normalised time", {{1.0f, {"[[0, 0], [1, 1]]", "0"}}}, {6, 2, 0}},
    };
    // Mover is shared by the cases and keeps its last position, so a result must not depend on
    // where it stood.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Engine::Vector3 p = Mix(c.Clips);
        EXPECT_NEAR(p.x, c.Expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.Expected.y, 1e-5f);
        EXPECT_EQ(p.z, 0.0f) << "depth is always 0";
    }
}

TEST_F(WeightedPositionTest, TheTrackDrivesItsBoundGroupWhileTheDirectorPlays) {
    auto timeline = Engine::TimelineAsset::FromJson(
        R"({"duration": 2, "tracks": [{"name": "Move", "type": "WeightedPositionControlTrack",
            "clips": [{"start": 0, "duration": 1, "_weightCurveX": [[0, 0], [1, 1]], "_weightCurveY": 1}]}]})",
        "Weighted");
    ASSERT_NE(timeline, nullptr);
    auto* director = GameObject::Create("Director")->AddComponent<PlayableDirector>();
    director->SetPlayableAsset(timeline);
    // The binding target is the group component here, not the game object as in the animation
    // track.
    ExtensionMethods::SetGenericBinding(*director, "Move", Group);
    director->Play();
    Frame(0.25);
    // A quarter into the clip the X curve gives 0.25, so x is 3.5. The constant 1 on Y puts y at
    // B's -8.
    EXPECT_NEAR(Mover->transform()->position().x, 1 + 0.25f * 10, 1e-4f);
    EXPECT_NEAR(Mover->transform()->position().y, -8, 1e-4f);
    // Time is now 1.25: the clip ended at 1 while the timeline runs to 2, so the track still
    // updates and returns the group to A.
    Frame(1.0);  // past the clip: no active clip
    EXPECT_NEAR(Mover->transform()->position().x, 1, 1e-4f);
    // The director keeps its binding while the object behind it is destroyed, and the next frame
    // has to cope with that.
    Engine::DestroyImmediate(Mover);
    EXPECT_NO_THROW(Frame(0.25)) << "a bound group that is gone is left alone";
}

}  // namespace
