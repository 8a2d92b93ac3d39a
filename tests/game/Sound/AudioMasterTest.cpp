/*
 * Drives the mute choices for music and effects through AudioMaster, and the advert mute through
 * MuteManager. The two act at different places: a choice is stored in PlayerPrefs and written to a
 * mixer parameter, while the advert mute changes only the volume of the global listener. Until the
 * mixer has loaded, the listener is paused and choices are merely stored; loading applies them and
 * lifts the pause. Tests therefore step frames between providing a mixer and reading its
 * parameters.
 */
#include "SoundFixture.h"

#include "engine/Core/Application.h"
#include "engine/Core/PlayerPrefs.h"

using namespace Framework;
using SoundTest::SoundFixture;

namespace {

class AudioMasterTest : public SoundFixture {
protected:
    // The start value 99 is no level used here, so a failed lookup cannot pass for a real reading.
    // The check is an EXPECT because ASSERT needs a function that returns void.
    float Param(const char* name) const {
        float db = 99;
        EXPECT_TRUE(Mixer->GetFloat(name, db));
        return db;
    }
};

TEST_F(AudioMasterTest, OutputPausedUntilTheMixerLoadsThenStoredChoicesApply) {
    ProvideMixer();
    AudioMaster::SetBgmMuted(true);  // before the mixer: only the preference changes
    EXPECT_FALSE(AudioMaster::IsInitialized());
    EXPECT_TRUE(Engine::AudioListener::pause());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Sound_Bgm_Mute", 0), 1);
    Frames(1);
    ASSERT_TRUE(AudioMaster::IsInitialized());
    EXPECT_FALSE(Engine::AudioListener::pause());
    // The mute stored before loading reaches the mixer as -80 dB, while effects, which nobody
    // muted, come up at 0 dB.
    EXPECT_EQ(Param("BgmVolume"), -80.0f);
    EXPECT_EQ(Param("SfxVolume"), 0.0f);
    EXPECT_EQ(AudioMaster::Bgm()->Path(), "Master/Bgm");
    EXPECT_EQ(AudioMaster::Sfx()->Path(), "Master/Sfx");
}

TEST_F(AudioMasterTest, UnmutedLevelsAreMinusOneAndAHalfAndZeroDecibels) {
    ReadyMaster();
    struct Case {
        bool bgmMuted, sfxMuted;
        float bgmDb, sfxDb;
    };
    // Neighbouring cases differ in one flag only, so each later step also shows that changing one
    // channel leaves the other at its level.
    for (const Case& c : {Case{true, true, -80, -80}, Case{false, true, -1.5f, -80}, Case{false, false, -1.5f, 0},
                          Case{true, false, -80, 0}}) {
        AudioMaster::SetBgmMuted(c.bgmMuted);
        AudioMaster::SetSfxMuted(c.sfxMuted);
        EXPECT_EQ(AudioMaster::BgmMuted(), c.bgmMuted);
        EXPECT_EQ(AudioMaster::SfxMuted(), c.sfxMuted);
        EXPECT_EQ(Param("BgmVolume"), c.bgmDb);
        EXPECT_EQ(Param("SfxVolume"), c.sfxDb);
    }
}

TEST_F(AudioMasterTest, FocusChangeReappliesBothStoredChoices) {
    ReadyMaster();
    AudioMaster::SetSfxMuted(true);
    // Someone else moved the mixer (a designer snapshot, say): focus puts the choices back.
    Mixer->SetFloat("BgmVolume", -20);
    Mixer->SetFloat("SfxVolume", -20);
    // Both losing and regaining focus reapply the choices. Music was never muted here, so its
    // stored default brings back -1.5 dB rather than the -20 dB set by hand.
    Engine::Application::NotifyFocusChanged(false);
    EXPECT_EQ(Param("BgmVolume"), -1.5f);
    EXPECT_EQ(Param("SfxVolume"), -80.0f);
    Mixer->SetFloat("BgmVolume", -20);
    Engine::Application::NotifyFocusChanged(true);
    EXPECT_EQ(Param("BgmVolume"), -1.5f);
}

TEST_F(AudioMasterTest, AMixerThatNeverLoadsKeepsTheOutputPausedWithoutCrashing) {
    ProvideMixer(false);
    AudioMaster::EnsureSetUp();
    Frames(3);
    EXPECT_FALSE(AudioMaster::IsInitialized());
    EXPECT_TRUE(Engine::AudioListener::pause());
    // Without a mixer there is no group to route to, so callers must expect null here.
    EXPECT_EQ(AudioMaster::Bgm(), nullptr);
    AudioMaster::SetSfxMuted(true);  // stored, nothing to apply
    EXPECT_TRUE(AudioMaster::SfxMuted());
}

TEST_F(AudioMasterTest, WaitForInitializationCompletesInTheFrameTheMixerArrives) {
    ProvideMixer();
    auto wait = AudioMaster::WaitForInitializationAsync();
    EXPECT_FALSE(wait.IsCompleted());
    Frames(1);
    EXPECT_TRUE(AudioMaster::IsInitialized());
    Frames(1);
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
}

// The listener volume goes 0.8, 0.8, 0, then back to 0.8 and stays there. Unmute raises the volume
// but leaves Ads in the source set, so the following MuteByAds finds its source already present
// and does not silence again. UnmuteByAds then empties the set.
TEST_F(AudioMasterTest, AdvertMuteSourcesSilenceTheListenerAndGiveBackEightTenths) {
    MuteManager::Initialize();
    MuteFlag& flag = *MuteManager::Inst();
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0.8f);
    flag.UnmuteByAds();  // without a prior mute: nothing
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0.8f);
    flag.MuteByAds();
    EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
    flag.Unmute();  // the listener directly; the set stays
    flag.MuteByAds();  // already set: nothing changes
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0.8f);
    EXPECT_EQ(flag.Sources(), static_cast<int>(MuteSource::Ads));
    flag.UnmuteByAds();
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0.8f);
    EXPECT_EQ(flag.Sources(), 0);
}

// The advert source set before the second Initialize is gone afterwards, and the listener is back
// at 0.8 instead of staying silent.
TEST_F(AudioMasterTest, ASecondInitializeLogsAndLeavesAFreshFlag) {
    MuteManager::Initialize();
    MuteManager::Inst()->MuteByAds();
    MuteManager::Initialize();
    EXPECT_TRUE(Logged("이미 초기화가 완료된 상태입니다."));
    EXPECT_EQ(MuteManager::Inst()->Sources(), 0);
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0.8f);
    MuteManager::Dispose();
    EXPECT_EQ(MuteManager::Inst(), nullptr);
}

TEST_F(AudioMasterTest, AdvertMuteLeavesThePlayersChoicesOnTheMixer) {
    ReadyMaster();
    MuteManager::Initialize();
    AudioMaster::SetBgmMuted(true);
    MuteManager::Inst()->MuteByAds();
    MuteManager::Inst()->UnmuteByAds();
    EXPECT_EQ(Param("BgmVolume"), -80.0f);
    EXPECT_EQ(Param("SfxVolume"), 0.0f);
}

}  // namespace
