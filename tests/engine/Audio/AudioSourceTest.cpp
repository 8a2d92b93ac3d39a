/*
 * Checks how audio sources start, advance, pause and end their voices. Most tests use the silent
 * backend, which plays nothing but records each voice's gain, start settings and pause state;
 * stepping the frame loop moves playback on by exact amounts. A source has one current voice for
 * its clip, -1 when there is none, and one-shots get voices of their own beside it. The last tests
 * switch to SDL's mixer, and those that end by restarting the runtime do so to close the device
 * again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <SDL.h>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioListener.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Core/Runtime.h"
#include "support/TestRuntime.h"

using namespace Engine;

namespace {

// Gives each test a one-second tone, a default mixer and a source that starts only when told to.
// With steps of 0.1 s, ten frames play the clip through.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::Main().ResetClocks();
        clip = AudioClip::CreateTone("Beep", ToneShape::Sine, 440, 1.0f);
        mixer = AudioMixer::CreateDefault();
        go = GameObject::Create("Speaker");
        source = go->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(clip);
    }
    static void Frames(int n, double dt = 0.1) { FrameLoop::Main().StepFrames(n, dt); }
    // Only for tests on the silent backend: AudioSystem::Silent() is null once SDL's mixer is in
    // use, and this dereferences it.
    static SilentAudioBackend& Silent() { return *AudioSystem::Silent(); }

    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixer> mixer;
    GameObject* go = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, HeardAtVolumeTimesGroupTimesListener) {
    source->SetOutputAudioMixerGroup(mixer->FindMatchingGroups("Master/Bgm").at(0));
    source->SetVolume(0.5f);
    source->Play();
    // Changed after Play, so the new group gain has to reach a voice that is already running by
    // the next frame.
    mixer->SetFloat("BgmVolume", -6.0206f);
    AudioListener::SetVolume(0.8f);
    Frames(1);
    const auto* voice = Silent().Find(source->CurrentVoice());
    ASSERT_NE(voice, nullptr);
    // Source 0.5, group 0.5 (-6.0206 dB) and listener 0.8 multiply to 0.2.
    EXPECT_NEAR(voice->Gain, 0.5f * 0.5f * 0.8f, 1e-4f);
    mixer->SetFloat("BgmVolume", -80);
    Frames(1);
    EXPECT_EQ(Silent().Find(source->CurrentVoice())->Gain, 0.0f);
    mixer->SetFloat("BgmVolume", 0);
    source->SetMute(true);
    Frames(1);
    EXPECT_EQ(Silent().Find(source->CurrentVoice())->Gain, 0.0f);
    source->SetMute(false);
    AudioListener::SetVolume(0);  // applied at once, not a frame later
    EXPECT_EQ(Silent().Find(source->CurrentVoice())->Gain, 0.0f);
}

TEST_F(AudioSourceTest, ClipEndsWhenItsLengthHasPlayedOnUnscaledTime) {
    FrameLoop::Main().SetTimeScale(0);  // sound does not follow the game clock
    source->Play();
    ASSERT_TRUE(source->isPlaying());
    Frames(9);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.9f, 1e-4f);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    // A clip that ran out rewinds: the position reads 0, not the clip's length.
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_TRUE(Silent().Voices().empty());
    EXPECT_EQ(AudioSystem::PlayingSourceCount(), 0);
}

TEST_F(AudioSourceTest, LoopPitchAndStartPosition) {
    source->SetLoop(true);
    source->SetTime(0.5f);
    source->Play();
    EXPECT_NEAR(Silent().Find(source->CurrentVoice())->Start.Position, 0.5, 1e-6);
    Frames(6);  // 0.5 + 0.6 wraps to 0.1; the part-way voice is replaced by a looping one
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 1e-4f);
    const auto* voice = Silent().Find(source->CurrentVoice());
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->Start.Loop);
    // The replacement starts at the beginning of the clip even though the source's own time is
    // already 0.1 past the wrap.
    EXPECT_EQ(voice->Start.Position, 0.0);
    // Only one voice remains, so the part-way one was stopped and not left to sound beside the
    // loop.
    EXPECT_EQ(Silent().Voices().size(), 1u);

    source->SetLoop(false);
    source->Stop();
    source->SetPitch(2);
    source->Play();
    EXPECT_EQ(Silent().Find(source->CurrentVoice())->Start.Pitch, 2.0f);
    // At pitch 2 the one-second clip lasts 0.5 s: still playing after 0.4 s, over with the next
    // frame.
    Frames(4);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PausesOfTheSourceAndOfTheListenerHoldThePosition) {
    source->Play();
    Frames(3);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Silent().Find(source->CurrentVoice())->Paused);
    // Two seconds pass, longer than the whole clip, and the position must stay at 0.3.
    Frames(20);
    EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(Silent().Find(source->CurrentVoice())->Paused);

    // One-shots pause with their source, also one started while it is paused.
    auto tick = AudioClip::CreateTone("Tick", ToneShape::Square, 880, 0.2f);
    source->PlayOneShot(tick);
    source->Pause();
    // Started on a paused source, so its voice has to begin paused.
    source->PlayOneShot(tick);
    for (const auto& [id, voice] : Silent().Voices()) EXPECT_TRUE(voice.Paused) << id;
    Frames(10);
    // The clip and both ticks are still there after a second, though a tick lasts only 0.2 s:
    // paused voices do not use up their length.
    EXPECT_EQ(Silent().Voices().size(), 3u);
    source->UnPause();
    for (const auto& [id, voice] : Silent().Voices()) EXPECT_FALSE(voice.Paused) << id;
    // 0.2 s finish both ticks, while the clip goes on from 0.3 to 0.5.
    Frames(2);
    EXPECT_EQ(Silent().Voices().size(), 1u);
    EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
    source->SetTime(0.3f);

    AudioListener::SetPause(true);
    EXPECT_TRUE(Silent().AllPaused());
    Frames(20);
    EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
    // Unlike the source's own Pause, a listener pause leaves isPlaying true.
    EXPECT_TRUE(source->isPlaying());
    AudioListener::SetPause(false);
    Frames(2);
    EXPECT_NEAR(source->time(), 0.5f, 1e-4f);

    // A source that only plays one-shots pauses too.
    source->Stop();
    // Follows a Stop, so this one-shot is all the source has to play, and isPlaying depends on it
    // alone.
    source->PlayOneShot(AudioClip::CreateTone("Tock", ToneShape::Sine, 440, 0.2f));
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Frames(5);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // The five paused frames did not count, so the 0.2 s tone still needs these two.
    Frames(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioSystem::PlayingSourceCount(), 0);
}

TEST_F(AudioSourceTest, DelayedPlayCountsAsPlayingAndStartsLater) {
    source->PlayDelayed(0.25f);
    EXPECT_TRUE(source->isPlaying());
    // A delayed source counts as playing but has no voice until its time comes.
    EXPECT_EQ(source->CurrentVoice(), -1);
    Frames(2);
    EXPECT_EQ(source->CurrentVoice(), -1);
    Frames(1);  // 0.3 s: started, 0.05 s in
    ASSERT_NE(source->CurrentVoice(), -1);
    // The start falls inside the third frame: 0.3 - 0.25 leaves 0.05 s already played.
    EXPECT_NEAR(source->time(), 0.05f, 1e-4f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Silent().Voices().empty());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwnOrWithStop) {
    auto tick = AudioClip::CreateTone("Tick", ToneShape::Square, 880, 0.2f);
    source->SetVolume(0.5f);
    source->PlayOneShot(tick, 0.5f);
    source->PlayOneShot(tick);
    EXPECT_TRUE(source->isPlaying());
    // One-shots make the source count as playing without taking its current voice.
    EXPECT_EQ(source->CurrentVoice(), -1);
    ASSERT_EQ(Silent().Voices().size(), 2u);
    // The one-shot's own scale multiplies the source volume: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(Silent().Voices().begin()->second.Gain, 0.25f, 1e-5f);
    Frames(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Silent().Voices().empty());

    source->Play();
    source->PlayOneShot(tick);
    EXPECT_EQ(Silent().Voices().size(), 2u);
    // Stop ends the one-shots as well as the clip.
    source->Stop();
    EXPECT_TRUE(Silent().Voices().empty());
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingOrDestroyingStops) {
    source->SetPlayOnAwake(true);
    // Play-on-awake acts when the object becomes active, so it is switched off and on again to
    // trigger it.
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Silent().Voices().empty());
    // Brings the sound back, so that the destruction below has a running voice to end.
    go->SetActive(true);
    DestroyImmediate(go);
    EXPECT_TRUE(Silent().Voices().empty());
    EXPECT_EQ(AudioSystem::PlayingSourceCount(), 0);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsAndANullClipPlaysNothing) {
    source->Play();
    // The new clip is not started in place of the old; playback just ends.
    source->SetClip(AudioClip::CreateTone("Other", ToneShape::Triangle, 220, 0.5f));
    EXPECT_FALSE(source->isPlaying());
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Silent().Voices().empty());
}

TEST(AudioClipTest, GeneratedToneRoundTripsThroughWav) {
    auto tone = AudioClip::CreateTone("Blip", ToneShape::Sine, 660, 0.5f, 0.5f, 3.0f, 22050);
    // 0.5 s at 22050 samples a second is 11025.
    EXPECT_EQ(tone->samples(), 11025);
    EXPECT_NEAR(tone->length(), 0.5f, 1e-6f);
    EXPECT_EQ(tone->Pcm().front(), 0);  // faded in
    auto wav = tone->EncodeWav();
    // A 44-byte WAV header, then two bytes for each sample of the single channel.
    ASSERT_EQ(wav.size(), 44u + 2 * 11025);
    auto back = AudioClip::Load(wav, "Blip");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->channels(), 1);
    EXPECT_EQ(back->frequency(), 22050);
    // Exact equality holds because the samples are stored as they are, without conversion.
    EXPECT_EQ(back->Pcm(), tone->Pcm());
    // The same noise every time.
    EXPECT_EQ(AudioClip::CreateTone("N", ToneShape::Noise, 0, 0.1f)->Pcm(),
              AudioClip::CreateTone("N", ToneShape::Noise, 0, 0.1f)->Pcm());

    LogCapture log;
    EXPECT_FALSE(AudioClip::Load({'n', 'o', 'p', 'e'}, "Bad"));
    EXPECT_FALSE(AudioClip::Load({}, "Empty"));
    EXPECT_TRUE(log.Contains("Bad"));
}

TEST(SdlMixerBackendTest, PlaysIntoTheDummyDevice) {
    // The last argument 0 keeps a driver that the environment already names.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_TRUE(AudioSystem::UseSdlMixer());
    EXPECT_EQ(AudioSystem::Silent(), nullptr);
    auto* go = GameObject::Create("Speaker");
    auto* src = go->AddComponent<AudioSource>();
    src->SetClip(AudioClip::CreateTone("Beep", ToneShape::Sine, 440, 0.3f));
    src->SetPitch(1.5f);
    src->SetTime(0.1f);
    src->Play();
    EXPECT_GE(src->CurrentVoice(), 0);
    for (int i = 0; i < 20; ++i) src->PlayOneShot(src->clip(), 0.5f);  // grows the channels
    AudioListener::SetPause(true);
    AudioListener::SetPause(false);
    // At pitch 1.5 the 0.2 s left of the clip take about 0.13 s. Even at normal speed the 0.3 s
    // one-shots would be over within these 0.5 s.
    FrameLoop::Main().StepFrames(5, 0.1);
    EXPECT_FALSE(src->isPlaying());
    // The device closes with the runtime; the next one starts silent.
    ZelTest::RestartTestRuntime();
    EXPECT_NE(AudioSystem::Silent(), nullptr);
}

// The device may open after the first sounds started (the window comes first): a playing
// source goes on on the device from where it got to; a paused one starts when it resumes.
TEST(SdlMixerBackendTest, SourcesPlayingWhenTheDeviceOpensGoOnFromWhereTheyAre) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto* go = GameObject::Create("Speakers");
    auto* music = go->AddComponent<AudioSource>();
    music->SetClip(AudioClip::CreateTone("Tune", ToneShape::Sine, 330, 2.0f));
    music->SetLoop(true);
    music->Play();
    auto* paused = go->AddComponent<AudioSource>();
    paused->SetClip(AudioClip::CreateTone("Hum", ToneShape::Sine, 220, 2.0f));
    paused->Play();
    paused->Pause();
    // Takes the music to 0.3 s on the silent backend, the position it must keep when the device
    // opens.
    FrameLoop::Main().StepFrames(3, 0.1);
    const VoiceId silentVoice = music->CurrentVoice();
    ASSERT_GE(silentVoice, 0);
    ASSERT_TRUE(AudioSystem::UseSdlMixer());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_GE(music->CurrentVoice(), 0);
    EXPECT_NEAR(music->time(), 0.3, 1e-6);
    // The paused source gets no voice on the device yet; UnPause below has to create one.
    EXPECT_EQ(paused->CurrentVoice(), -1);
    paused->UnPause();
    EXPECT_GE(paused->CurrentVoice(), 0);
    FrameLoop::Main().StepFrames(2, 0.1);
    // Two more frames continue from the carried-over 0.3, so no time was lost or played twice.
    EXPECT_NEAR(music->time(), 0.5, 1e-6);
    EXPECT_TRUE(music->isPlaying());
}

// A device that will not open leaves the sound silent at once; SDL's audio layer is let
// go when the runtime ends (quitting it on the spot waits out SDL's card-watching thread).
TEST(SdlMixerBackendTest, ADeviceThatWillNotOpenKeepsTheSilentBackendAndLetsSdlGoWithTheRuntime) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied now because the setenv calls below may invalidate the pointer from getenv; after
    // them, before only tells whether the variable was set.
    const std::string saved = before ? before : "";
    // SDL's file-writing driver, told to write where no file can be made.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/zelmora-sound.raw", 1);
    {
        LogCapture log;
        EXPECT_FALSE(AudioSystem::UseSdlMixer());
        EXPECT_TRUE(log.Contains("Audio device cannot be opened"));
    }
    EXPECT_NE(AudioSystem::Silent(), nullptr);
    // SDL's audio layer is still up after the failure; the restart below is what takes it down.
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    ZelTest::RestartTestRuntime();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // The environment belongs to the whole process. The other device tests do not overwrite a
    // driver that is already set, so "disk" left behind would be used by them too.
    unsetenv("SDL_DISKAUDIOFILE");
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
