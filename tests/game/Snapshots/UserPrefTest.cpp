// Per-save preferences: the exact keys, the defaults, the packed values and the
// separation of saves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "GameModels/UserPref.h"
#include "engine/Core/PlayerPrefs.h"

using namespace GameModels;
using Engine::PlayerPrefs;
using GameBase::Nonogram::NonogramDifficulty;
using GameBase::Nonogram::NonogramLevelIndex;
using GameBase::Nonogram::NonogramLevelKey;

namespace {

// Both hooks install a new, empty PreferenceStore, so a key written by one test cannot satisfy a
// check in the next and nothing stays behind for other suites that use PlayerPrefs.
class UserPrefTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>()); }
    void TearDown() override { PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>()); }
};

NonogramLevelKey Key(NonogramDifficulty d, int index) { return {d, static_cast<NonogramLevelIndex>(index)}; }

// The set is built for Rock whatever mission it is later paired with; the nerd checks below also
// pass Rock sets. An empty list gives the empty set that stands for "nothing new".
GameBase::InteriorBitField Interiors(std::initializer_list<int> indices) {
    GameBase::InteriorBitField set(GameBase::CatType::Rock);
    for (const int i : indices) set.Set(static_cast<GameBase::InteriorIndex>(i));
    return set;
}

}  // namespace

// Checks key names only, not the values behind them. Renaming a key would orphan what players have
// already stored under it, so these strings must stay as they are, including the mix of underscore
// and plain spellings. The id 4000000001 is above the signed 32-bit limit of 2147483647; printed
// as signed it would become -294967295 and every lookup would miss.
TEST_F(UserPrefTest, EveryValueUsesItsExactKey) {
    // A save id with the top bit set is written unsigned.
    constexpr std::uint32_t saveId = 4'000'000'001u;
    const UserPref pref(saveId);
    struct Case {
        const char* Key;
        std::function<void()> Write;
    };
    // The lambdas capture pref by reference and run inside this test, while pref is still alive.
    const Case cases[] = {
        {"4000000001:_nonogramSelectedSkinKey", [&] { pref.NonogramGame.SetSelectedSkinKey(GameBase::NonogramSkinKey::Pool); }},
        {"4000000001:_nonogramSelectedDifficulty", [&] { pref.NonogramGame.SetSelectedDifficulty(NonogramDifficulty::Hard); }},
        {"4000000001:_nonogramControlType",
         [&] { pref.NonogramGame.SetControlType(GameBase::Nonogram::NonogramControlType::Cross); }},
        {"4000000001:_nonogramActionButtonTutorialDoneKey", [&] { pref.NonogramGame.ActionButtonTutorialDone.On(); }},
        {"4000000001:_currentNonogramLevelPlayTimeKey",
         [&] { pref.NonogramGame.LastPlayTimeForLevel.Set(Key(NonogramDifficulty::Normal, 1), Core::Second(5)); }},
        {"4000000001:_lastSeenMissionProgressKeyV2",
         [&] { pref.LastSeenMissionProgress.ResetAndMask(GameBase::MissionKey::First, Interiors({1})); }},
        {"4000000001:SelectedTowerSkin", [&] { pref.SelectedTowerSkinKey.Set(GameBase::TowerSkinKey::Autumn); }},
        {"4000000001:TowerPremiumSkinNotiBadgeOn", [&] { pref.TowerPremiumSkinNotiBadgeOn.On(); }},
        {"4000000001:_nonogramPremiumSkinNotiBadgeOn", [&] { pref.NonogramPremiumSkinNotiBadgeOn.On(); }},
        {"4000000001:DailyAdsWatchDate", [&] { pref.LastDailyAdsWatchDate.Set(Core::GameDateV2(100)); }},
        {"4000000001:_otherlandEntranceStage", [&] { pref.OtherlandEntranceStage.SetValue(OtherlandEntranceStage::Open); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        // Emptying the store before each write means HasKey can succeed only through the write of
        // this very case.
        PlayerPrefs::DeleteAll();
        c.Write();
        EXPECT_TRUE(PlayerPrefs::HasKey(c.Key));
    }
    EXPECT_EQ(UserPrefAccessor(saveId).CreateKey("X"), "4000000001:X");
    // The prefix and the colon are written even for save 0 and an empty name.
    EXPECT_EQ(UserPrefAccessor(0).CreateKey(""), "0:");
}

TEST_F(UserPrefTest, DefaultsWhileNothingIsStored) {
    const UserPref pref(7);
    EXPECT_EQ(pref.NonogramGame.SelectedSkinKey(), GameBase::NonogramSkinKey::SkyDay);
    EXPECT_EQ(pref.NonogramGame.SelectedDifficulty(), NonogramDifficulty::Normal);
    EXPECT_EQ(pref.NonogramGame.ControlType(), GameBase::Nonogram::NonogramControlType::Touch);
    EXPECT_FALSE(pref.NonogramGame.ActionButtonTutorialDone.Value());
    EXPECT_EQ(pref.NonogramGame.LastPlayTimeForLevel.Get(Key(NonogramDifficulty::Normal, 0)), Core::Second(0));
    // All four bytes are 255. In the packed layout 255 marks an unused interior slot, so the
    // default holds no seen interior.
    EXPECT_EQ(pref.LastSeenMissionProgress.Property().Value(), 0xFFFFFFFFu);
    EXPECT_EQ(pref.SelectedTowerSkinKey.Get(), GameBase::TowerSkinKey::Day);
    EXPECT_FALSE(pref.TowerPremiumSkinNotiBadgeOn.Value());
    EXPECT_FALSE(pref.NonogramPremiumSkinNotiBadgeOn.Value());
    // Read through Property to see the raw stored number rather than a date.
    EXPECT_EQ(pref.LastDailyAdsWatchDate.Property().Value(), -12341234);
    EXPECT_EQ(pref.OtherlandEntranceStage.Value(), OtherlandEntranceStage::Hiding);
    // Reading stores nothing.
    EXPECT_FALSE(PlayerPrefs::Store().Dirty());
}

// One integer holds both the level and its time: the level key in the upper 16 bits, the seconds
// in the lower 16. There is a single slot per save, so storing a time for one level replaces that
// of any other.
TEST_F(UserPrefTest, PlayTimeBelongsToOneLevel) {
    const UserPref pref(1);
    const auto hard3 = Key(NonogramDifficulty::Hard, 3);
    pref.NonogramGame.LastPlayTimeForLevel.Set(hard3, Core::Second(70000));
    // Hard 3 packs to 32771, which is 32768 + 3, and 70000 seconds are capped at 65535, the
    // largest value 16 bits hold. The upper key bit lands on the sign bit of the stored int, hence
    // the cast to unsigned before comparing.
    EXPECT_EQ(static_cast<std::uint32_t>(PlayerPrefs::GetInt("1:_currentNonogramLevelPlayTimeKey")),
              (32771u << 16) + 65535u);
    EXPECT_EQ(pref.NonogramGame.LastPlayTimeForLevel.Get(hard3), Core::Second(65535));
    // The same index under another difficulty does not match the stored level, so the time reads
    // as zero instead of 65535.
    EXPECT_EQ(pref.NonogramGame.LastPlayTimeForLevel.Get(Key(NonogramDifficulty::Normal, 3)), Core::Second(0));
    pref.NonogramGame.LastPlayTimeForLevel.Set(hard3, Core::Second(42));
    EXPECT_EQ(pref.NonogramGame.LastPlayTimeForLevel.Get(hard3), Core::Second(42));
    pref.NonogramGame.LastPlayTimeForLevel.Delete();
    EXPECT_FALSE(PlayerPrefs::HasKey("1:_currentNonogramLevelPlayTimeKey"));
}

// ResetAndMask returns the given interiors minus those stored for the same mission, then stores
// the given set. The packed int has the mission number in its top byte and three interior slots
// below it, filled from the lowest byte.
TEST_F(UserPrefTest, ResetAndMaskReturnsWhatWasNotSeenForTheMission) {
    const UserPref pref(1);
    const GameBase::MissionKey rock(GameBase::CatType::Rock, GameBase::MissionSubIndex::Second);  // canonical 6
    const GameBase::MissionKey nerd(GameBase::CatType::Nerd, GameBase::MissionSubIndex::First);

    EXPECT_EQ(pref.LastSeenMissionProgress.ResetAndMask(rock, Interiors({2, 5})), Interiors({2, 5}));
    // Mission 6 with interiors 2 and 5: 2 in the low byte, 5 in the next, and 255 in the third
    // slot because it is unused.
    EXPECT_EQ(pref.LastSeenMissionProgress.Property().Value(), (6u << 24) | (255u << 16) | (5u << 8) | 2u);
    // 2 and 5 are already stored for mission 6, so only 7 comes back, and 7 then takes the slot
    // that held 255.
    EXPECT_EQ(pref.LastSeenMissionProgress.ResetAndMask(rock, Interiors({2, 5, 7})), Interiors({7}));
    EXPECT_EQ(pref.LastSeenMissionProgress.Property().Value(), (6u << 24) | (7u << 16) | (5u << 8) | 2u);
    EXPECT_EQ(pref.LastSeenMissionProgress.ResetAndMask(rock, Interiors({2, 5, 7})), Interiors({}));
    // Another mission: everything given is new.
    EXPECT_EQ(pref.LastSeenMissionProgress.ResetAndMask(nerd, Interiors({2, 5})), Interiors({2, 5}));
    pref.LastSeenMissionProgress.Clear();
    // Interior 2 had been stored for nerd just before Clear, so getting it back shows that Clear
    // forgot it.
    EXPECT_EQ(pref.LastSeenMissionProgress.ResetAndMask(nerd, Interiors({2})), Interiors({2}));
}

// With nothing stored the advert may be watched. Setting day 2000 blocks that day only, and the
// next day is open again without any reset. The date is kept as its plain day number.
TEST_F(UserPrefTest, TheDailyAdvertOncePerDay) {
    const UserPref pref(1);
    const Core::GameDateV2 today(2000);
    EXPECT_TRUE(pref.LastDailyAdsWatchDate.CanWatch(today));
    pref.LastDailyAdsWatchDate.Set(today);
    EXPECT_FALSE(pref.LastDailyAdsWatchDate.CanWatch(today));
    EXPECT_TRUE(pref.LastDailyAdsWatchDate.CanWatch(today.Tomorrow()));
    EXPECT_EQ(PlayerPrefs::GetInt("1:DailyAdsWatchDate"), 2000);
}

// Each UserPref here is a temporary, so the values must survive in PlayerPrefs and not in the
// object. Save 12 still reads the default after save 11 was written.
TEST_F(UserPrefTest, EachSaveHasItsOwnValues) {
    UserPref(11).SelectedTowerSkinKey.Set(GameBase::TowerSkinKey::Autumn);
    EXPECT_EQ(UserPref(11).SelectedTowerSkinKey.Get(), GameBase::TowerSkinKey::Autumn);
    EXPECT_EQ(UserPref(12).SelectedTowerSkinKey.Get(), GameBase::TowerSkinKey::Day);
    // The cached accessor follows the save asked for.
    EXPECT_EQ(UserPrefAccessor::Get(11).CreateKey("a"), "11:a");
    EXPECT_EQ(UserPrefAccessor::Get(12).CreateKey("a"), "12:a");
    // Going from 11 to 12 and back to 11 shows that the cached accessor is not stuck on either id.
    EXPECT_EQ(UserPrefAccessor::Get(11).SaveId(), 11u);
    // Values stored outside the property read through its low byte.
    PlayerPrefs::SetInt("11:SelectedTowerSkin", 0x107);
    // 0x107 has the low byte 7, which reads as Winter; the bits above that byte are ignored.
    EXPECT_EQ(UserPref(11).SelectedTowerSkinKey.Get(), GameBase::TowerSkinKey::Winter);
    // Booleans are stored as 1 and 0.
    UserPref(11).TowerPremiumSkinNotiBadgeOn.On();
    EXPECT_EQ(PlayerPrefs::GetInt("11:TowerPremiumSkinNotiBadgeOn"), 1);
}
