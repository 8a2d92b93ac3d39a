/*
 * Plays music by address on two sources that take turns, so one piece can fade out while the next
 * fades in. Each accepted request raises a token, takes the next source and loads its asset over
 * the following frames; a load whose request has been overtaken starts nothing. An address may
 * name a single looping definition or a track that runs through its items with repeats and pauses.
 * The tests step simulated frames and read clips, volumes and voice ids from the sources.
 */
#include "SoundFixture.h"

#include "FrameworkScene/Audio/AudioServices.h"
#include "FrameworkScene/Audio/BgmPlayer.h"
#include "engine/Core/Random.h"
#include "engine/Scene/GameObject.h"

using namespace Framework;
using SoundTest::SoundFixture;
using SoundTest::Tone;

namespace {

// A music asset that is neither a definition nor a track, used to reach the branch for unknown
// kinds. Its kind name is what the log line must contain.
class OtherMusic final : public MusicAsset {
public:
    OtherMusic() : MusicAsset("Jingle") {}
    const char* KindName() const override { return "Jingle"; }
};

class BgmPlayerTest : public SoundFixture {
protected:
    // Ticking the audio services in every Update lets Frames and Seconds drive them. One test
    // calls this again by hand after restarting the runtime.
    void SetUp() override {
        SoundFixture::SetUp();
        Engine::FrameLoop::Main().Add(Engine::FramePhase::Update, [] { AudioServices::Tick(); });
    }
    // With masterReady false the mixer is provided but not yet loaded, so the player exists before
    // it can load anything. P is borrowed from BgmPlayer and must not be used after Dispose.
    void Start(bool masterReady = true) {
        if (masterReady) ReadyMaster();
        else ProvideMixer();
        BgmPlayer::Initialize();
        P = BgmPlayer::Inst();
    }
    std::shared_ptr<BgmDef> Def(const std::string& name, float seconds, float volume = 1, float delay = 0, float fade = 1) {
        auto d = std::make_shared<BgmDef>(name);
        d->Clip = Tone(name, seconds);
        d->Volume = volume;
        d->Delay = delay;
        d->FadeInDuration = fade;
        return d;
    }
    // The builder counts how often the asset is really built, which lets a test tell a new load
    // from an ignored request. It copies its arguments because it runs later, after this call has
    // returned.
    void AddDef(const std::string& address, float seconds, float volume = 1, float delay = 0, float fade = 1) {
        Engine::Addressables::RegisterBuilder<BgmDef>(address, [=, this] {
            ++Loads[address];
            return Def(address, seconds, volume, delay, fade);
        });
    }
    // The number paired with a definition counts extra plays: 0 plays it once, 2 plays it three
    // times in a row.
    void AddTrack(const std::string& address, std::vector<std::pair<std::shared_ptr<BgmDef>, int>> items, float intermission) {
        Engine::Addressables::RegisterBuilder<BgmTrack>(address, [=] {
            auto t = std::make_shared<BgmTrack>(address);
            for (auto& [d, r] : items) t->List.push_back({d, r});
            t->IntermissionTime = intermission;
            return t;
        });
    }
    std::string ClipOf(int index) const {
        auto* s = P->Source(index);
        return s && s->clip() ? s->clip()->GetName() : "";
    }
    bool Playing(int index) const { return P->Source(index)->isPlaying(); }

    // Steps frames and notes every new voice the sources start: (clip, real time).
    struct Start_ {
        std::string Clip;
        double At;
    };
    // Looks at both sources after each frame and notes a start when the voice id changes.
    // Comparing ids rather than clips is what makes a repeat of the same clip count as a new
    // start. Times are exact to one frame, about 0.033 s, so callers compare with a tolerance.
    std::vector<Start_> Record(double seconds, double dt = 1.0 / 30) {
        std::vector<Start_> starts;
        for (int f = 0; f < static_cast<int>(seconds / dt); ++f) {
            Frames(1, dt);
            for (int i = 0; i < 2; ++i) {
                auto v = P->Source(i)->CurrentVoice();
                if (v >= 0 && v != _last[i]) starts.push_back({ClipOf(i), Engine::Time::realtimeSinceStartup()});
                _last[i] = v;
            }
        }
        return starts;
    }

    BgmPlayerInstance* P = nullptr;

private:
    Engine::VoiceId _last[2] = {-1, -1};
};

TEST_F(BgmPlayerTest, TheAddressAlreadyAskedForIsIgnoredAndDoesNotRestart) {
    Start();
    AddDef("Bgm_A", 10);
    EXPECT_EQ(P->Play("Bgm_A"), 1);
    Frames(2);
    ASSERT_TRUE(Playing(0));
    const auto voice = P->Source(0)->CurrentVoice();
    // -1 means the request was ignored: the token, the voice and the load count all stay as they
    // were.
    EXPECT_EQ(P->Play("Bgm_A"), -1);
    Frames(2);
    EXPECT_EQ(P->Source(0)->CurrentVoice(), voice);
    EXPECT_EQ(P->Token, 1);
    EXPECT_TRUE(P->Source(0)->loop());
    EXPECT_EQ(Loads["Bgm_A"], 1);
}

// Requests take sources 0, 1, 0 in turn, even when they are overtaken before loading, so three
// requests end on source 0. Asking for A again after B is accepted, because only the latest
// address counts as already asked for. The other source still plays at the end only where A had
// three frames to start before B arrived.
TEST_F(BgmPlayerTest, OvertakenRequestsDoNothing) {
    // Each case: the requests, with the frames stepped after each; what plays in the end.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> requests;
        int source;
        std::string clip;
        int otherSourcePlaysAtEnd;
    };
    const Case cases[] = {
        {"both in one frame", {{"Bgm_A", 0}, {"Bgm_B", 3}}, 1, "Bgm_B", 0},
        {"second after the first played", {{"Bgm_A", 3}, {"Bgm_B", 3}}, 1, "Bgm_B", 1},
        {"back to the first before either loaded", {{"Bgm_A", 0}, {"Bgm_B", 0}, {"Bgm_A", 3}}, 0, "Bgm_A", 0},
        {"three in one frame", {{"Bgm_A", 0}, {"Bgm_B", 0}, {"Bgm_C", 3}}, 0, "Bgm_C", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a player whose token and source order start afresh. The test framework
        // calls SetUp once per test, so it is repeated here, and Start fetches the new P.
        ZelTest::RestartTestRuntime();
        SetUp();
        Start();
        for (const char* a : {"Bgm_A", "Bgm_B", "Bgm_C"}) AddDef(a, 10);
        int expectedToken = 0;
        for (auto& [address, frames] : c.requests) {
            EXPECT_EQ(P->Play(address), ++expectedToken);
            Frames(frames);
        }
        EXPECT_EQ(P->CurrentIndex(), c.source);
        EXPECT_EQ(ClipOf(c.source), c.clip);
        EXPECT_TRUE(Playing(c.source));
        // The overtaken source is silent: never started, or fading out and stopping.
        EXPECT_EQ(Playing(1 - c.source) ? 1 : 0, c.otherSourcePlaysAtEnd);
        // Longer than the one-second fade-out, so the overtaken source must have stopped by now.
        Seconds(1.2);
        EXPECT_FALSE(Playing(1 - c.source));
        EXPECT_EQ(ClipOf(c.source), c.clip);
    }
}

// B waits 0.5 s and then fades in over 2 s to 0.8, so it is complete 2.5 s after loading. A fades
// out over one second from the moment B loads, without waiting for the delay.
TEST_F(BgmPlayerTest, ADefinitionFadesInAfterItsDelayWhileThePreviousFadesOut) {
    Start();
    AddDef("Bgm_A", 30);
    AddDef("Bgm_B", 30, 0.8f, 0.5f, 2.0f);
    P->Play("Bgm_A");
    Seconds(2);
    EXPECT_NEAR(P->Source(0)->volume(), 1.0f, 1e-3f);
    P->Play("Bgm_B");
    Frames(1);  // B loads
    EXPECT_EQ(P->BaseVolume(), 0.0f);
    EXPECT_TRUE(Playing(1));  // waiting out its delay counts as playing
    Seconds(0.5);
    EXPECT_NEAR(P->BaseVolume(), 0.0f, 0.03f);
    EXPECT_TRUE(Playing(0)) << "the previous piece is still fading";
    EXPECT_GT(P->Source(0)->volume(), 0.0f);
    EXPECT_LT(P->Source(0)->volume(), 0.9f);
    Seconds(0.6);
    EXPECT_FALSE(Playing(0)) << "faded out over one second and stopped";
    EXPECT_EQ(P->Source(0)->clip(), nullptr);
    // About 1.1 s after loading, B is 0.6 s into its two-second fade. The wide bounds leave room
    // for the shape of the curve.
    const float mid = P->BaseVolume();
    EXPECT_GT(mid, 0.1f);
    EXPECT_LT(mid, 0.8f);
    Seconds(1.5);
    EXPECT_FLOAT_EQ(P->BaseVolume(), 0.8f);
    EXPECT_FLOAT_EQ(P->Source(1)->volume(), 0.8f);
}

// The seed makes the item order repeatable, but the checks accept either order. A cycle has four
// starts, and asking for at least five brings in the step to the next cycle. If that cycle begins
// with the clip that just ended, the gap must be that of a repeat, 3 s, and not 4.5 s.
TEST_F(BgmPlayerTest, ATrackItemWithRepeatsPlaysThreeTimesInARowWithoutFade) {
    Engine::Random::InitState(7);
    Start();
    AddTrack("Bgm_T", {{Def("X", 3), 2}, {Def("Y", 3), 0}}, 1.5f);
    P->Play("Bgm_T");
    auto starts = Record(30);
    ASSERT_GE(starts.size(), 5u);
    std::string seq;
    for (auto& s : starts) seq += s.Clip;
    // One cycle is XXXY or YXXX; the next may begin with the last item again.
    EXPECT_TRUE(seq.rfind("XXXY", 0) == 0 || seq.rfind("YXXX", 0) == 0) << seq;
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const double gap = starts[i].At - starts[i - 1].At;
        if (starts[i].Clip == starts[i - 1].Clip) {
            EXPECT_NEAR(gap, 3.0, 0.15) << "a repeat starts once the clip has stopped";
        } else {
            EXPECT_NEAR(gap, 3.0 + 1.5, 0.2) << "a different item waits out the intermission";
        }
    }
}

// With the 5 s intermission applied, starts would be 7 s apart and nine seconds would hold only
// two; without it they come every 2 s.
TEST_F(BgmPlayerTest, AOneItemTrackPlaysEndlesslyWithoutIntermission) {
    Start();
    AddTrack("Bgm_T", {{Def("X", 2), 0}}, 5.0f);
    P->Play("Bgm_T");
    auto starts = Record(9);
    ASSERT_GE(starts.size(), 4u);
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i].At - starts[i - 1].At, 2.0, 0.15);
}

TEST_F(BgmPlayerTest, BetweenItemsTheFadeBeginsOneSecondBeforeTheEnd) {
    Engine::Random::InitState(3);
    Start();
    AddTrack("Bgm_T", {{Def("X", 4), 0}, {Def("Y", 4), 0}}, 1.0f);
    P->Play("Bgm_T");
    Seconds(2.0);  // well inside the first item, faded in
    EXPECT_NEAR(P->Source(0)->volume(), 1.0f, 0.02f);
    // Now 3.5 s into a four-second item whose fade began at 3 s, so the volume should be well
    // between full and silent. Both items last 4 s, so the random order does not matter.
    Seconds(1.5);  // half a second into its last second
    const float fading = P->Source(0)->volume();
    EXPECT_LT(fading, 0.95f);
    EXPECT_GT(fading, 0.05f);
}

TEST_F(BgmPlayerTest, FadeOutAndStopAllThenARequestTakesSourceZero) {
    Start();
    for (const char* a : {"Bgm_A", "Bgm_B", "Bgm_C"}) AddDef(a, 30);
    P->Play("Bgm_A");
    Seconds(2);
    P->Play("Bgm_B");
    Seconds(2);  // B on source 1, A gone
    P->FadeOutAndStopAll();
    EXPECT_EQ(P->AddressToPlay, "");
    // The index goes back to -1, which is why the next request takes source 0 although B was on
    // source 1.
    EXPECT_EQ(P->CurrentIndex(), -1);
    Seconds(0.5);
    const float fading = P->Source(1)->volume();
    EXPECT_LT(fading, 1.0f);
    P->Play("Bgm_C");
    EXPECT_EQ(P->CurrentIndex(), 0);
    Frames(1);
    EXPECT_EQ(ClipOf(0), "Bgm_C");
    EXPECT_TRUE(Playing(1)) << "source 1 goes on with its two-second fade";
    // 0.5 s, one frame and 1.6 s add up to just over the two-second fade, so B has stopped while C
    // goes on.
    Seconds(1.6);
    EXPECT_FALSE(Playing(1));
    EXPECT_TRUE(Playing(0));
}

// The source volume is the base volume times VolumeMultiplier, here 1 times 0.7. The ducking to
// 0.2 would run for 2 s but is replaced after 0.5 s; were it still running, it would pull the
// multiplier below 1 at the final check. An unchanged voice id proves that the piece was not
// started again.
TEST_F(BgmPlayerTest, DuckingAndLiftingDoNotRestartTheMusic) {
    Start();
    AddDef("Bgm_A", 30);
    P->Play("Bgm_A");
    Seconds(1.5);
    const auto voice = P->Source(0)->CurrentVoice();
    P->DOImposeDucking(0.7f, 1);
    Seconds(1.1);
    EXPECT_FLOAT_EQ(P->VolumeMultiplier, 0.7f);
    EXPECT_NEAR(P->Source(0)->volume(), 0.7f, 1e-4f);
    P->DOImposeDucking(0.2f, 2);
    Seconds(0.5);
    P->DOLiftDucking(1);  // replaces the running ducking
    Seconds(1.1);
    EXPECT_FLOAT_EQ(P->VolumeMultiplier, 1.0f);
    EXPECT_EQ(P->Source(0)->CurrentVoice(), voice);
}

// Play hands out the token and the source at once, and only the loading waits for the mixer. The
// four frames cover the mixer arriving and then the definition loading.
TEST_F(BgmPlayerTest, ARequestBeforeTheMasterIsReadyLoadsWhenItIs) {
    Start(false);
    AddDef("Bgm_A", 30);
    EXPECT_FALSE(P->IsInitialized());
    EXPECT_EQ(P->Play("Bgm_A"), 1);
    EXPECT_EQ(P->CurrentIndex(), 0);
    Frames(4);
    EXPECT_TRUE(P->IsInitialized());
    EXPECT_EQ(P->Source(0)->outputAudioMixerGroup(), AudioMaster::Bgm());
    EXPECT_EQ(ClipOf(0), "Bgm_A");
    EXPECT_TRUE(Playing(0));
}

TEST_F(BgmPlayerTest, FailedLoadsAndUnknownKindsPlayNothing) {
    Start();
    Engine::Addressables::RegisterBuilder<OtherMusic>("Bgm_Odd", [] { return std::make_shared<OtherMusic>(); });
    P->Play("Bgm_Missing");
    Frames(2);
    EXPECT_FALSE(Playing(0));
    // A failed load leaves its address in place, so asking for it again is ignored and not
    // retried. The next address moves on to source 1.
    EXPECT_EQ(P->AddressToPlay, "Bgm_Missing");
    EXPECT_EQ(P->Play("Bgm_Missing"), -1);
    P->Play("Bgm_Odd");
    Frames(2);
    EXPECT_FALSE(Playing(1));
    EXPECT_TRUE(Logged("알 수 없는 음원 타입입니다: Jingle"));
}

TEST_F(BgmPlayerTest, RestoreBehaviourRestoresOnlyWhenNothingTookOver) {
    Start();
    for (const char* a : {"Bgm_A", "Bgm_B", "Bgm_C"}) AddDef(a, 30);
    P->Play("Bgm_A");
    auto* go = Engine::GameObject::Create("Popup");
    // Adding the component to an inactive object leaves time to set ClipToPlay before enabling
    // reads it.
    go->SetActive(false);
    auto* restore = go->AddComponent<BgmPlayRestoreBehaviour>();
    restore->ClipToPlay = "Bgm_B";
    go->SetActive(true);
    EXPECT_EQ(P->AddressToPlay, "Bgm_B");
    go->SetActive(false);
    EXPECT_EQ(P->AddressToPlay, "Bgm_A");
    go->SetActive(true);
    P->Play("Bgm_C");  // another request takes over
    // Disabling gives back the earlier address only while the component's own request is still the
    // latest. Here C came after B, so A is not restored.
    go->SetActive(false);
    EXPECT_EQ(P->AddressToPlay, "Bgm_C");
}

TEST_F(BgmPlayerTest, DisposeEndsEveryLaterRequest) {
    Start();
    AddDef("Bgm_A", 30);
    P->Play("Bgm_A");
    Frames(2);
    // The instance is gone at once, while the object and its voices are checked after two more
    // frames.
    BgmPlayer::Dispose();
    EXPECT_EQ(BgmPlayer::Inst(), nullptr);
    Frames(2);
    EXPECT_EQ(Engine::GameObject::Find("BgmPlayer"), nullptr);
    EXPECT_EQ(Engine::AudioSystem::PlayingSourceCount(), 0);
}

}  // namespace
