// Ogg Vorbis clips: the length is read without decoding, and SDL2_mixer plays them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/Assets/Resources.h"
#include "engine/Audio/AudioBackend.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"

#include "Synth.h"

using namespace Engine;

namespace {

// A mono sine of `frames` samples encoded as Ogg Vorbis by the sound pipeline's encoder.
std::vector<std::uint8_t> EncodeOgg(int rate, long frames) {
    // One channel of a 440 Hz tone at amplitude 0.4. The sample index goes through float, which is
    // exact here: the longest clip in these tests has 176400 samples, well under the 2^24 where
    // float starts skipping integers.
    SoundTools::Clip sine;
    sine.Rate = rate;
    for (long i = 0; i < frames; ++i) sine.Samples.push_back(0.4f * std::sin(2 * 3.14159265f * 440 * static_cast<float>(i) / rate));
    return SoundTools::EncodeOgg(sine, 0.3f);
}

TEST(OggClipTest, LengthFromTheStreamAndPlaybackThroughSdlMixer) {
    // 11025 samples at 22050 Hz make the half second expected below.
    auto bytes = EncodeOgg(22050, 11025);
    ASSERT_FALSE(bytes.empty());
    auto clip = AudioClip::Load(bytes, "Chime");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->IsEncoded());
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);

    // Set before the backend is chosen, because SDL reads this variable when its audio starts. The
    // final 0 keeps a driver the environment already names.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_TRUE(AudioSystem::UseSdlMixer());
    auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    src->SetClip(clip);
    src->SetPitch(0.5f);
    src->Play();
    EXPECT_GE(src->CurrentVoice(), 0);  // decoded and started by SDL2_mixer
    // At pitch 0.5 the 0.5 s clip lasts 1.0 s. Nine steps reach 0.9 s and two more reach 1.1 s, so
    // neither check falls on the exact end.
    FrameLoop::Main().StepFrames(9, 0.1);
    EXPECT_TRUE(src->isPlaying());  // half speed: a second long
    FrameLoop::Main().StepFrames(2, 0.1);
    EXPECT_FALSE(src->isPlaying());
}

// A tune's decoded samples are let go when it stops (and decoded again when it plays
// again); a short effect stays decoded for its next play.
TEST(OggClipTest, ALongClipIsDecodedOnlyWhileItPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_TRUE(AudioSystem::UseSdlMixer());
    auto* mixer = dynamic_cast<SdlMixerAudioBackend*>(&AudioSystem::Backend());
    // The cast gives null for any other backend, so the test stops here rather than dereference it
    // below.
    ASSERT_NE(mixer, nullptr);
    auto tune = AudioClip::Load(EncodeOgg(22050, 22050 * 8), "Tune");  // 8 s: ~1.4 MiB decoded
    auto pop = AudioClip::Load(EncodeOgg(22050, 2205), "Pop");
    auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    // The second round shows that samples freed by Stop are decoded again on the next Play.
    for (int round = 0; round < 2; ++round) {
        src->SetClip(tune);
        src->Play();
        ASSERT_GE(src->CurrentVoice(), 0);
        EXPECT_GT(mixer->DecodedBytes(), 1u << 20) << "round " << round;
        src->Stop();
        // The total covers whatever the mixer holds decoded. It can be zero here because pop is
        // loaded but has not been played yet.
        EXPECT_EQ(mixer->DecodedBytes(), 0u) << "round " << round;
    }
    src->SetClip(pop);
    src->Play();
    // Pop lasts 2205 / 22050 = 0.1 s, so three steps carry it past its end without a call to Stop.
    FrameLoop::Main().StepFrames(3, 0.1);
    EXPECT_FALSE(src->isPlaying());
    // The loop left the total at zero, so these bytes belong to pop and were kept after it ended.
    EXPECT_GT(mixer->DecodedBytes(), 0u);
}

TEST(AudioClipResourcesTest, MixerFilesDecodeAsMixers) {
    // Registered first, so that DecodeFile has a decoder to find for the extension.
    AudioMixer::RegisterResourceDecoder();
    std::string json = R"({"groups": [{"name": "Bgm", "exposed": "BgmVolume"}, {"name": "Sfx", "exposed": "SfxVolume"}]})";
    auto mixer = Resources::DecodeFile(std::vector<std::uint8_t>(json.begin(), json.end()), ".mixer", "AudioMaster",
                                       TypeId::Of<AudioMixer>()).As<AudioMixer>();
    ASSERT_TRUE(mixer);
    // The JSON names no Master group; the path still matches both groups listed under it.
    EXPECT_EQ(mixer->FindMatchingGroups("Master/").size(), 2u);
    // The parameter is addressed by its exposed name, SfxVolume, not by the group name Sfx.
    EXPECT_TRUE(mixer->SetFloat("SfxVolume", -80));
}

TEST(AudioClipResourcesTest, WavFilesDecodeAsClips) {
    AudioClip::RegisterResourceDecoders();
    // The bytes come from encoding a generated tone, so the test needs no sound file on disk.
    auto wav = AudioClip::CreateTone("Pop", ToneShape::Triangle, 300, 0.25f)->EncodeWav();
    auto value = Resources::DecodeFile(wav, ".wav", "Pop", TypeId::Of<AudioClip>());
    auto clip = value.As<AudioClip>();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetName(), "Pop");
    EXPECT_NEAR(clip->length(), 0.25f, 1e-4f);
}

}  // namespace
