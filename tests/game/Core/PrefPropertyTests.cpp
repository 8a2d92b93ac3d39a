/*
 * Checks typed properties that read and write one key of the preference store. A property returns
 * its default while the key is absent, writes through on assignment, and falls back to the default
 * after Delete. The tests also look at the store directly to verify the stored form.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Core/PrefProperty_Bool.h"
#include "Core/PrefProperty_Float.h"
#include "Core/PrefProperty_Int.h"
#include "Core/PrefProperty_String.h"
#include "Core/PrefProperty_UInt.h"
#include "engine/Core/PlayerPrefs.h"

using namespace Core;
using Engine::PlayerPrefs;

namespace {
class PrefFixture : public ::testing::Test {
protected:
    // A new store before and after each test keeps saved keys from leaking into the next one.
    void SetUp() override { PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>()); }
    void TearDown() override { PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>()); }
};
}  // namespace

TEST_F(PrefFixture, BoolReadsOnlyOneAsTrue) {
    PrefProperty_Bool mute("Mute", true);
    EXPECT_TRUE(mute.Value());
    mute.Off();
    EXPECT_FALSE(mute);
    // The fallback 9 tells a stored 0 apart from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("Mute", 9), 0);
    mute.Delete();
    EXPECT_TRUE(mute.Value());

    // Only a stored 1 counts as true, so 2 reads as false, and toggling it writes 1.
    PlayerPrefs::SetInt("Mute", 2);
    EXPECT_FALSE(mute.Value());
    EXPECT_TRUE(mute.Toggle());
    EXPECT_EQ(PlayerPrefs::GetInt("Mute"), 1);
    EXPECT_FALSE(mute.Toggle());
    EXPECT_EQ(PlayerPrefs::GetInt("Mute"), 0);

    PrefProperty_Bool offByDefault("Other", false);
    EXPECT_FALSE(offByDefault);
    offByDefault.On();
    EXPECT_TRUE(PrefProperty_Bool("Other", false).Value());  // same key, same value
    EXPECT_TRUE(PrefProperty_Bool().IsInvalid());
    EXPECT_FALSE(mute.IsInvalid());
}

TEST_F(PrefFixture, UIntKeepsAllThirtyTwoBits) {
    PrefProperty_UInt u("Progress", 4294967295u);
    EXPECT_EQ(u.Value(), 4294967295u);
    // Reading the default does not write it to the store.
    EXPECT_FALSE(PlayerPrefs::HasKey("Progress"));
    u.SetValue(4294967295u);
    // The store holds signed integers, so the same 32 bits appear as -1 and convert back without
    // loss.
    EXPECT_EQ(PlayerPrefs::GetInt("Progress"), -1);
    EXPECT_EQ(u.Value(), 4294967295u);
    PlayerPrefs::SetInt("Progress", -2);
    EXPECT_EQ(static_cast<std::uint32_t>(u), 4294967294u);
    u.SetValue(2147483648u);
    // Written as a subtraction because 2147483648 does not fit in an int, so the minimum cannot be
    // a plain int literal.
    EXPECT_EQ(PlayerPrefs::GetInt("Progress"), -2147483647 - 1);
    EXPECT_EQ(PrefProperty_UInt::ToInt(2147483648u), -2147483647 - 1);
    EXPECT_EQ(PrefProperty_UInt::ToUInt(-1), 4294967295u);
    EXPECT_TRUE(PrefProperty_UInt().IsInvalid());
}

TEST_F(PrefFixture, IntFloatStringReadDefaultsAndWriteThrough) {
    PrefProperty_Int i("Stage", 3);
    PrefProperty_Float f("Volume", 0.5f);
    PrefProperty_String s("Root", "builtin");
    EXPECT_EQ(i.Value(), 3);
    EXPECT_FLOAT_EQ(f, 0.5f);
    EXPECT_EQ(static_cast<std::string>(s), "builtin");
    i.SetValue(-7);
    f.SetValue(0.25f);
    s.SetValue("");
    EXPECT_EQ(PlayerPrefs::GetInt("Stage"), -7);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Volume"), 0.25f);
    EXPECT_TRUE(PlayerPrefs::HasKey("Root"));
    EXPECT_EQ(s.Value(), "");  // an empty stored text is a value, not absence
    // Deleting removes the key, so the defaults given at construction show again.
    i.Delete();
    f.Delete();
    s.Delete();
    EXPECT_EQ(i, 3);
    EXPECT_FLOAT_EQ(f.Value(), 0.5f);
    EXPECT_EQ(s.Value(), "builtin");
    EXPECT_TRUE(PrefProperty_Int().IsInvalid());
}
