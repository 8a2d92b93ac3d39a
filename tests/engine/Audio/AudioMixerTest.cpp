/*
 * Checks the tree of mixer groups: finding groups by path, turning exposed decibel values into
 * linear gains, and building the tree from JSON. A group's effective gain is its own gain
 * multiplied by those of its ancestors, so changing one exposed value reaches the groups below it
 * and leaves its siblings alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Audio/AudioMixer.h"
#include "engine/Core/Log.h"

using namespace Engine;

TEST(AudioMixerTest, DefaultLayoutFindsBgmThenSfxUnderMaster) {
    auto mixer = AudioMixer::CreateDefault();
    auto groups = mixer->FindMatchingGroups("Master/");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->Path(), "Master/Bgm");
    EXPECT_EQ(groups[1]->Path(), "Master/Sfx");
    EXPECT_EQ(groups[0]->audioMixer(), mixer.get());
    ASSERT_EQ(mixer->FindMatchingGroups("Master/Sfx").size(), 1u);
    // Part of a path is enough to match, and the result is the same group object as before.
    EXPECT_EQ(mixer->FindMatchingGroups("Sfx").at(0), groups[1]);
    EXPECT_TRUE(mixer->FindMatchingGroups("Master/Voice").empty());
    // "Master/" does not match the master itself.
    EXPECT_EQ(mixer->FindMatchingGroups("Master").at(0), mixer->master());
}

TEST(AudioMixerTest, ExposedDecibelsBecomeLinearGainsDownTheTree) {
    auto mixer = AudioMixer::CreateDefault();
    auto* bgm = mixer->FindMatchingGroups("Master/Bgm").at(0);
    auto* sfx = mixer->FindMatchingGroups("Master/Sfx").at(0);
    struct Case {
        float MasterDb, BgmDb;
        float BgmGain;
    };
    // Gain is 10^(dB / 20): -1.5 dB gives 0.8414, and half in both master and group gives 0.5 *
    // 0.5 = 0.25. The 40 is cut to 20, so 10^1 = 10.
    const Case cases[] = {
        {0, 0, 1.0f},
        {0, -1.5f, 0.841395f},
        {0, -6.0206f, 0.5f},
        {-6.0206f, -6.0206f, 0.25f},
        {0, -80, 0.0f},     // the floor is silence, not 1e-4
        {0, -200, 0.0f},    // clamped to the floor
        {0, 40, 10.0f},     // clamped to +20 dB
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(mixer->SetFloat("MasterVolume", c.MasterDb));
        ASSERT_TRUE(mixer->SetFloat("BgmVolume", c.BgmDb));
        EXPECT_NEAR(bgm->EffectiveGain(), c.BgmGain, 1e-4f) << c.MasterDb << " " << c.BgmDb;
        // Sfx keeps its own 0 dB, so it follows the master only, whatever Bgm is set to.
        EXPECT_NEAR(sfx->EffectiveGain(), AudioMixer::DbToLinear(c.MasterDb), 1e-4f);
    }
    float db = 1;
    EXPECT_TRUE(mixer->GetFloat("BgmVolume", db));
    // The last case set 40: reading back gives the clamped value, not the one passed in.
    EXPECT_EQ(db, 20.0f);
    EXPECT_TRUE(mixer->ClearFloat("BgmVolume"));
    EXPECT_TRUE(mixer->GetFloat("BgmVolume", db));
    // Clearing returns the parameter to the 0 dB of the default layout.
    EXPECT_EQ(db, 0.0f);
    // Parameter names are case-sensitive, and an unknown one is reported by the return value.
    EXPECT_FALSE(mixer->SetFloat("bgmvolume", -3));
    EXPECT_FALSE(mixer->GetFloat("Missing", db));
    EXPECT_EQ(AudioMixer::LinearToDb(0), AudioMixer::MinDb);
    EXPECT_NEAR(AudioMixer::LinearToDb(0.5f), -6.0206f, 1e-3f);
}

TEST(AudioMixerTest, JsonLayoutAndItsErrors) {
    auto mixer = AudioMixer::FromJson(R"({"groups": [
        {"name": "Bgm", "exposed": "BgmVolume", "volume": -1.5},
        {"name": "Sfx", "exposed": "SfxVolume"},
        {"name": "Ui", "parent": "Master/Sfx"}]})", "AudioMaster");
    ASSERT_TRUE(mixer);
    auto below = mixer->FindMatchingGroups("Master/");
    ASSERT_EQ(below.size(), 3u);
    EXPECT_EQ(below[2]->Path(), "Master/Sfx/Ui");
    EXPECT_NEAR(below[0]->VolumeDb(), -1.5f, 1e-6f);
    mixer->SetFloat("SfxVolume", -80);
    // Ui has no volume set of its own; it is silent because its parent Sfx is at the floor.
    EXPECT_EQ(below[2]->EffectiveGain(), 0.0f);

    LogCapture log;
    // Three layouts that give no mixer: an unknown parent, two groups of one name, and text that
    // is not JSON.
    EXPECT_FALSE(AudioMixer::FromJson(R"({"groups": [{"name": "Ui", "parent": "Nowhere"}]})", "m"));
    EXPECT_FALSE(AudioMixer::FromJson(R"({"groups": [{"name": "A"}, {"name": "A"}]})", "m"));
    EXPECT_FALSE(AudioMixer::FromJson("{not json", "m"));
    EXPECT_TRUE(log.Contains("unknown parent group \"Nowhere\""));
    EXPECT_TRUE(log.Contains("given twice"));
}
