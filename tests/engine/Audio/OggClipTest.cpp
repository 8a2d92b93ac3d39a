// Ogg Vorbis clips: the length is read without decoding, and SDL2_mixer plays them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/Assets/Resources.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"

#ifdef ZEL_HAVE_VORBISENC
#include <vorbis/vorbisenc.h>
#endif

using namespace Engine;

namespace {

#ifdef ZEL_HAVE_VORBISENC
// A mono sine of `frames` samples encoded as Ogg Vorbis.
std::vector<std::uint8_t> EncodeOgg(int rate, long frames) {
    std::vector<std::uint8_t> out;
    auto put = [&](const unsigned char* p, long n) { out.insert(out.end(), p, p + n); };
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.3f) != 0) return {};
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_packet h0, h1, h2;
    vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
    ogg_stream_packetin(&os, &h0);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) {
        put(og.header, og.header_len);
        put(og.body, og.body_len);
    }
    float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(frames));
    for (long i = 0; i < frames; ++i) buffer[0][i] = 0.4f * std::sin(2 * 3.14159265f * 440 * static_cast<float>(i) / rate);
    vorbis_analysis_wrote(&vd, static_cast<int>(frames));
    vorbis_analysis_wrote(&vd, 0);
    ogg_packet op;
    bool eos = false;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &op)) {
            ogg_stream_packetin(&os, &op);
            while (!eos && ogg_stream_pageout(&os, &og)) {
                put(og.header, og.header_len);
                put(og.body, og.body_len);
                eos = ogg_page_eos(&og) != 0;
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

TEST(OggClipTest, LengthFromTheStreamAndPlaybackThroughSdlMixer) {
    auto bytes = EncodeOgg(22050, 11025);
    ASSERT_FALSE(bytes.empty());
    auto clip = AudioClip::Load(bytes, "Chime");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->IsEncoded());
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);

    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_TRUE(AudioSystem::UseSdlMixer());
    auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    src->SetClip(clip);
    src->SetPitch(0.5f);
    src->Play();
    EXPECT_GE(src->CurrentVoice(), 0);  // decoded and started by SDL2_mixer
    FrameLoop::Main().StepFrames(9, 0.1);
    EXPECT_TRUE(src->isPlaying());  // half speed: a second long
    FrameLoop::Main().StepFrames(2, 0.1);
    EXPECT_FALSE(src->isPlaying());
}
#endif

TEST(AudioClipResourcesTest, MixerFilesDecodeAsMixers) {
    AudioMixer::RegisterResourceDecoder();
    std::string json = R"({"groups": [{"name": "Bgm", "exposed": "BgmVolume"}, {"name": "Sfx", "exposed": "SfxVolume"}]})";
    auto mixer = Resources::DecodeFile(std::vector<std::uint8_t>(json.begin(), json.end()), ".mixer", "AudioMaster",
                                       TypeId::Of<AudioMixer>()).As<AudioMixer>();
    ASSERT_TRUE(mixer);
    EXPECT_EQ(mixer->FindMatchingGroups("Master/").size(), 2u);
    EXPECT_TRUE(mixer->SetFloat("SfxVolume", -80));
}

TEST(AudioClipResourcesTest, WavFilesDecodeAsClips) {
    AudioClip::RegisterResourceDecoders();
    auto wav = AudioClip::CreateTone("Pop", ToneShape::Triangle, 300, 0.25f)->EncodeWav();
    auto value = Resources::DecodeFile(wav, ".wav", "Pop", TypeId::Of<AudioClip>());
    auto clip = value.As<AudioClip>();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetName(), "Pop");
    EXPECT_NEAR(clip->length(), 0.25f, 1e-4f);
}

}  // namespace
