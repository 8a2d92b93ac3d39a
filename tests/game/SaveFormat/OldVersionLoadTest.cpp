// Loading the committed fixture of every version: each version's conversions, the
// values it derives and the repair pass. The fixtures are described in
// SaveFixtures.cpp (VersionFixture).
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "GameModels/UserData.h"
#include "SaveFixtures.h"
#include "SaveTestSupport.h"
#include "engine/Core/Log.h"

namespace {

using namespace GameModels;
using GameBase::CatType;

// Reads the committed bytes and does not call BuildSave, so a change in the builders cannot
// quietly change what these tests load.
std::vector<std::uint8_t> ReadFixture(int version) {
    const std::string path = std::string(ZEL_FIXTURES_DIR) + "/save/UserDataV" + std::to_string(version) + ".bin";
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), {}};
}

// The values a load should end with, which may differ from the stored ones because a conversion or
// the repair pass has changed them. An empty MissionInProgress means that no mission runs, and an
// empty NextFillTime that no refill is pending.
struct Expected {
    int Version;
    int NormalLevel;
    int HardLevel;
    int TowerLevel;
    std::optional<std::pair<CatType, int>> MissionInProgress;
    int Pencils;
    std::optional<std::uint32_t> NextFillTime;
    // Skin inventories are compared as bit sets: 5 is bits 0 and 2, 257 is bits 0 and 8, and 0x108
    // is bits 3 and 8.
    std::uint32_t TowerSkins;
    std::uint32_t BoardSkins;
    int EasySwitchOffLevel;  // -1: easy mode on
    int HardCompletedLevels;
};

// Compare these rows with VersionFixture. Version 1 stores 3 pencils and fill time 0 and loads
// with 8 and no fill time; version 2 stores 12 and 999, keeps the 12 and drops the time. Version 5
// stores 0 and 123456 and keeps both. Version 10 stores tower skins 1 and board skins 1 and gains
// bit 2 and bit 8, giving 5 and 257.
const Expected Cases[] = {
    // Five cleared levels: play level 2 moves past the highest (4) to 5. Old mission 2
    // done and 3 in progress: Normal 3 done, (Rock, 0) running.
    {1, 5, 0, 4, std::pair{CatType::Rock, 0}, 8, std::nullopt, 5, 257, -1, 0},
    {2, 2, 0, 1, std::pair{CatType::Normal, 0}, 12, std::nullopt, 5, 257, -1, 0},
    {3, 2, 0, 1, std::pair{CatType::Normal, 0}, 12, std::nullopt, 5, 257, -1, 0},
    // Play level 1 is cleared; the highest cleared level is 12.
    {4, 13, 0, 7, std::nullopt, 8, std::nullopt, 5, 257, 3, 0},
    // Old mission 40 done and "in progress": nothing follows it.
    {5, 1, 0, 42, std::nullopt, 0, 123456u, 5, 257, 0, 0},
    // Levels 4, 5, 6 and 10 cleared, play level 4: version 6 moves past the highest.
    {6, 11, 1, 2, std::nullopt, 6, 5000u, 5, 0x108, -1, 1},
    // The same data in version 7: only the repair pass runs, up to the first gap.
    {7, 7, 1, 2, std::nullopt, 6, 5000u, 5, 0x108, -1, 1},
    {8, 3, 0, 7, std::pair{CatType::Nerd, 1}, 5, 77777u, 5, 257, -1, 0},
    // 16-bit pencils.
    {9, 12, 8, 42, std::nullopt, 300, std::nullopt, 5, 257, -1, 8},
    // Stored skins lacking the premium ones gain them.
    {10, 5, 0, 2, std::pair{CatType::Normal, 1}, 2, 1'000'000u, 5, 257, -1, 0},
};

class OldVersionLoadTest : public ::testing::Test {
protected:
    SaveTestSupport::InstalledTables _tables;
    Engine::LogCapture _log;
};

TEST_F(OldVersionLoadTest, EveryVersionLoadsWithItsDerivedValues) {
    for (const auto& e : Cases) {
        // Adds the version to any failure message below, since the checks themselves do not name
        // it.
        SCOPED_TRACE("version " + std::to_string(e.Version));
        const auto bytes = ReadFixture(e.Version);
        // The version is the last byte of the buffer. A failed ASSERT leaves the whole test, so
        // later versions would then go unchecked.
        ASSERT_EQ(bytes.back(), e.Version);
        const SaveTestSupport::AlignedCopy aligned(bytes);
        const auto u = UserData::Create(aligned.Span());

        // Carried the same in every version.
        EXPECT_EQ(u->SaveId, 0xC0FFEE00u + static_cast<std::uint32_t>(e.Version));
        // These three values are computed from the version number, so loading the wrong fixture
        // would show here.
        EXPECT_EQ(u->SaveTimestamp.Value(), 50'000'000u + static_cast<std::uint32_t>(e.Version));
        EXPECT_EQ(u->PlayTimeOnStartup.Value(), 3600 * e.Version);
        EXPECT_TRUE(*u->Wallet == Wallet(120, 3, 7));
        ASSERT_EQ(u->CatRepo->Count(), 2);
        EXPECT_EQ((*u->CatRepo)[1].Type, CatType::Rock);
        // Bits 63 and 0 are set, so a mask cut to 32 bits anywhere on the way would lose the upper
        // one.
        EXPECT_EQ((*u->CatRepo)[1].InteriorInven.Flat(), 0x8000000000000001ull);
        EXPECT_EQ((*u->CatRepo)[0].TreasureInven.Flat(), 1);
        EXPECT_EQ(u->ChoreSchedule->StartTime().Value(), 40'000'000u);
        ASSERT_EQ(u->NotiBadgeRegistry->Count(), 2);
        // The fixture stores badge (2, 0) before (0, 1), so this also checks that the stored order
        // is kept.
        EXPECT_EQ(u->NotiBadgeRegistry->Expose()[1], NotiBadgeId(NotiBadgeCategory::NewShard, 1));
        // Three values are stored, 0, 4 and 0; loading lengthens the list to 15 and leaves the 4
        // at index 1.
        EXPECT_EQ(u->InteriorUnlockRegistry->ExposeData().size(), 15u);
        EXPECT_EQ(u->InteriorUnlockRegistry->ExposeData()[1].GetValue(), 4u);
        EXPECT_EQ(u->FlagList->Flat(), 3);  // the reserved bit 2 is kept
        ASSERT_EQ(u->ReservedRecords.size(), 2u);
        EXPECT_EQ(u->ReservedRecords[1].Word0(), 0xDEADBEEFu);

        EXPECT_EQ(static_cast<int>(u->NonogramProgress->NormalLevel), e.NormalLevel);
        EXPECT_EQ(static_cast<int>(u->NonogramProgress->HardLevel), e.HardLevel);
        const auto off = u->NonogramProgress->EasySwitchOffLevel();
        // -1 replaces the empty optional so that both sides compare as plain integers; 0 is a real
        // level, as version 5 shows.
        EXPECT_EQ(off ? static_cast<int>(*off) : -1, e.EasySwitchOffLevel);
        // The repository has its full 66 words even for versions before 6, which store no Hard
        // results.
        EXPECT_EQ(u->NonogramHardModeResultRepo->ThemeWordCount(), 66);
        EXPECT_EQ(u->NonogramHardModeResultRepo->CountCompletedLevel(), e.HardCompletedLevels);
        EXPECT_EQ(static_cast<int>(u->TowerLevel()), e.TowerLevel);
        if (e.MissionInProgress) {
            // Checked with ASSERT because the two Force getters below are meant for a mission that
            // is running.
            ASSERT_TRUE(u->MissionProgress->InProgress());
            EXPECT_EQ(u->MissionProgress->ForceGetRequester(), e.MissionInProgress->first);
            EXPECT_EQ(static_cast<int>(u->MissionProgress->ForceGetSubIndex()), e.MissionInProgress->second);
        } else {
            EXPECT_TRUE(u->MissionProgress->NotInProgress());
        }
        EXPECT_EQ(u->PencilState->Pencil().Raw(), e.Pencils);
        const auto fill = u->PencilState->NextFillTime();
        // Comparing optionals keeps a missing fill time distinct from a fill time of 0.
        EXPECT_EQ(fill ? std::optional<std::uint32_t>(fill->Value()) : std::nullopt, e.NextFillTime);
        EXPECT_EQ(u->TowerSkinInven->Flat(), e.TowerSkins);
        EXPECT_EQ(u->NonogramSkinInven->Flat(), e.BoardSkins);

        // Stored again, it is a version-10 buffer that reads back the same.
        const auto again = u->Flat();
        EXPECT_EQ(again.back(), 10);
        SaveTestSupport::ExpectSameParts(*u, *UserData::Create(again));
    }
}

// Version 1 stores no statistics, achievements or totem state, so these come from the level
// results or start out empty.
TEST_F(OldVersionLoadTest, VersionOneRebuildsItsStatistics) {
    const SaveTestSupport::AlignedCopy bytes(ReadFixture(1));
    const auto u = UserData::Create(bytes.Span());
    EXPECT_EQ(u->NonogramNormalModeResultRepo->CountCompletedLevel(), 5);
    // The stored stars are 3 + 3 + 2 + 2 + 1.
    EXPECT_EQ(u->NonogramNormalModeResultRepo->CountTotalStars(), 11);
    // Gold earned is rebuilt as one per star and two per completed level: 11 + 2 * 5 = 21.
    EXPECT_EQ(u->Statistics->GoldEarn.Raw(), 11 + 2 * 5);
    EXPECT_EQ(u->Statistics->LastPlayDate, Core::GameDate(0, 0, 0));
    EXPECT_EQ(u->Statistics->ConsecutivePlayDays, 0);
    EXPECT_EQ(u->AchievementRepo->ExposeData().size(), 0u);
    EXPECT_TRUE(*u->TotemState == TotemState::CreateInitialState());
    // Old mission 2 is the last one done, and indices 0, 1 and 2 all belong to the first cat,
    // hence 3.
    EXPECT_EQ(u->MissionResult->ExposeData()[0], 3);
}

// The stored date is (6 << 9) | (3 << 5) | 14 = 3182, which unpacks to 6, 3, 14. Among these
// fixtures only version 5 has a totem cat in progress, number 4; versions 2 to 4 have no totem
// field.
TEST_F(OldVersionLoadTest, LaterVersionsKeepTheirStoredStatisticsAndTotem) {
    for (int v = 2; v <= 10; ++v) {
        const SaveTestSupport::AlignedCopy bytes(ReadFixture(v));
        const auto u = UserData::Create(bytes.Span());
        EXPECT_EQ(u->Statistics->LastPlayDate, Core::GameDate(6, 3, 14)) << v;
        EXPECT_EQ(u->Statistics->ConsecutivePlayDays, 4) << v;
        EXPECT_EQ(u->Statistics->GoldEarn.Raw(), 500) << v;
        EXPECT_EQ(u->TotemState->CatInProgress.HasValue(), v == 5) << v;
    }
}

// Version 2 stores five 16-bit numbers after the key and stage, 12 bytes in all, while version 3
// stores the key and stage alone. Both fixtures hold the same pairs, so equality shows that the
// extra numbers do not reach the repository.
TEST_F(OldVersionLoadTest, TwelveAndTwoByteAchievementsGiveTheSameRepository) {
    const SaveTestSupport::AlignedCopy v2(ReadFixture(2));
    const SaveTestSupport::AlignedCopy v3(ReadFixture(3));
    const auto a = UserData::Create(v2.Span());
    const auto b = UserData::Create(v3.Span());
    EXPECT_TRUE(*a->AchievementRepo == *b->AchievementRepo);
    EXPECT_EQ(a->AchievementRepo->GetStage(GameBase::AchievementKey{7}), GameBase::AchievementStage::AllCompleted);
    EXPECT_EQ(a->AchievementRepo->GetStage(GameBase::AchievementKey{5}), GameBase::AchievementStage::Stage1);
    EXPECT_EQ(a->AchievementRepo->ExposeData().size(), 3u);
}

// The correction belongs to the repair pass in Create, not to the version reader: CreateV10 still
// returns Stage4 for key 2. It depends on how many stages an achievement has, so 4 becomes
// AllCompleted for key 2 but stays Stage4 for key 3.
TEST_F(OldVersionLoadTest, StoredThreeStageAchievementsAtStageFourLoadAllCompleted) {
    auto content = SaveFixtures::VersionFixture(10);
    content.Achievements = {{2, 4}, {3, 4}, {6, 3}};  // 3 has five stages
    const SaveTestSupport::AlignedCopy bytes(SaveFixtures::BuildSave(10, content));
    const auto u = UserData::Create(bytes.Span());
    EXPECT_EQ(u->AchievementRepo->GetStage(GameBase::AchievementKey{2}), GameBase::AchievementStage::AllCompleted);
    EXPECT_EQ(u->AchievementRepo->GetStage(GameBase::AchievementKey{3}), GameBase::AchievementStage::Stage4);
    EXPECT_EQ(u->AchievementRepo->GetStage(GameBase::AchievementKey{6}), GameBase::AchievementStage::AllCompleted);
    // The reader alone leaves them as stored.
    EXPECT_EQ(UserData::CreateV10(bytes.Span())->AchievementRepo->GetStage(GameBase::AchievementKey{2}),
              GameBase::AchievementStage::Stage4);
}

TEST_F(OldVersionLoadTest, MissionCountsOfVersionEightAreLengthenedToFifteen) {
    const SaveTestSupport::AlignedCopy bytes(ReadFixture(8));
    const auto u = UserData::Create(bytes.Span());
    ASSERT_EQ(u->MissionResult->ExposeData().size(), 15u);
    // The fixture stores ten counts, of which 3, 2 and 1 are not zero. The five added counts must
    // be zero for the total to stay 6.
    EXPECT_EQ(u->MissionResult->TotalCompletedMissionCount(), 6);
}

TEST_F(OldVersionLoadTest, TheLastOldMissionFlaggedInProgressLogsTheMigrationError) {
    const SaveTestSupport::AlignedCopy bytes(ReadFixture(5));
    // Drops what was logged earlier, so the message found below comes from this load. Old mission
    // 40 is done and flagged in progress, which makes 40 + 1 = 41 the running one.
    _log.Clear();
    (void)UserData::Create(bytes.Span());
    EXPECT_TRUE(_log.Contains("주어진 onProgress 값이 예상되는 범위를 벗어납니다: 41"));
}

}  // namespace
