/*
 * Builds the data that the record tests share and compares two records. FullRecord derives its
 * values from loop indices, so neighbouring entries differ and a swapped, dropped or truncated one
 * shows in the comparison. ExpectSameParts takes two such records and reports each differing part
 * by itself. InstalledTables writes to a process-wide slot, so it has to be alive while code that
 * looks up achievement rows runs. AlignedCopy stands apart from the records and hands out a view
 * into storage it owns.
 */
#include "SaveTestSupport.h"

#include <cstring>

#include <gtest/gtest.h>

#include "GameData/Tables.h"

namespace SaveTestSupport {

using namespace GameModels;
using GameBase::CatType;
using GameBase::Nonogram::NonogramDifficulty;

// Rows go in by ascending key, so a row's index equals its key. Keys from 8 upwards have no row
// here, although FullRecord makes achievements up to key 31.
InstalledTables::InstalledTables() {
    auto tables = std::make_shared<GameData::TableContainer>();
    for (int k = 0; k < 8; ++k) {
        GameData::AchievementInfo row;
        row.Key = static_cast<GameBase::AchievementKey>(k);
        row.Is5 = k == 1 || k == 3 || k == 7;
        tables->Achievement._data.push_back(row);
    }
    GameData::Tables::Install(tables);
}

// Empties the slot instead of restoring what was there before, so two of these must not overlap:
// the first to end would take the tables from the other.
InstalledTables::~InstalledTables() { GameData::Tables::Install(nullptr); }

std::shared_ptr<UserData> FullRecord() {
    std::vector<CatModel> cats;
    // Each field comes from the cat's number. Cat 9, for example, gets time 1009, relationship 9 %
    // 6 = 3, mask 31 - 9 = 22, the low 55 interior bits and treasure 9 % 4 = 1. The mask stays
    // within five bits and the shift below 64 as long as cat numbers stay below 32.
    for (CatType cat : GameBase::CatTypeUtils::AllInUnlockOrder)
        cats.emplace_back(cat, Core::StandardTime(1000u + static_cast<std::uint32_t>(cat)),
                          static_cast<GameBase::Relationship>(static_cast<int>(cat) % 6),
                          DiscoveredRelationshipMask(static_cast<std::uint8_t>(31 - static_cast<int>(cat))),
                          BoxInteriorInven(cat, ~std::uint64_t{0} >> static_cast<int>(cat)),
                          BoxTreasureInven(cat, static_cast<std::uint8_t>(static_cast<int>(cat) % 4)));

    // Normal results cycle 1, 2, 3 and Hard results 3, 2, 1, so exchanging the two repositories
    // cannot go unnoticed. The counts 780 and 528 match the play levels given below, which stand
    // one past the last cleared index.
    auto normal = std::make_shared<NonogramResultRepo>(NonogramDifficulty::Normal);
    auto hard = std::make_shared<NonogramResultRepo>(NonogramDifficulty::Hard);
    for (int i = 0; i < 780; ++i)
        normal->SetCompleted(static_cast<GameBase::Nonogram::NonogramLevelIndex>(i), 1 + i % 3);
    for (int i = 0; i < 528; ++i)
        hard->SetCompleted(static_cast<GameBase::Nonogram::NonogramLevelIndex>(i), 3 - i % 3);

    std::vector<AchievementModel> achievements;
    // Stages run from 1 to 5 and are never 0, because a model at stage 0 is not stored and would
    // be missing after a round trip.
    for (int k = 0; k < 32; ++k)
        achievements.emplace_back(static_cast<GameBase::AchievementKey>(k),
                                  static_cast<GameBase::AchievementStage>(1 + k % 5));

    std::vector<Core::BitField64> unlocks;
    // One bit in each byte, moved up by c % 8: entry 9 holds 0x02 in all eight bytes. A shift of
    // at most 7 pushes no bit out, and no entry is zero, so none can be trimmed from the end.
    for (int c = 0; c < 15; ++c) unlocks.emplace_back(std::uint64_t{0x0101010101010101ull} << (c % 8));

    std::vector<NotiBadgeId> badges;
    for (std::uint8_t t = 0; t < 20; ++t) badges.emplace_back(NotiBadgeCategory::NonogramNormalThemeDone, t);
    badges.emplace_back(NotiBadgeCategory::NewShard, 14);

    std::vector<std::uint8_t> counts = {5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};

    // Several numbers use the top bit of their unsigned type, such as the save id and the reserved
    // values 0xFFFFFFFF and 0x80000000, so a detour through a signed or narrower type would change
    // them.
    return std::make_shared<UserData>(
        0xA1B2C3D4u, Core::StandardTime(90'000'000u), Core::Second(123'456),
        std::make_shared<Wallet>(65000, 42, 9),
        std::make_shared<PencilState>(std::uint16_t{3}, Core::StandardTime(88'000'000u)),
        std::make_shared<CatRepo>(std::move(cats)),
        std::make_shared<MissionProgressModel>(CatType::Scientist, GameBase::MissionSubIndex{3}),
        std::make_shared<MissionResultRepo>(counts),
        std::make_shared<ChoreScheduleModel>(FlatBufGen::ChoreScheduleModel(77'000'000u, FlatBufGen::CatType::NONE)),
        std::make_shared<NonogramProgressModel>(GameBase::Nonogram::NonogramLevelIndex{780},
                                                GameBase::Nonogram::NonogramLevelIndex{528}, std::uint16_t{40}),
        normal, hard, std::make_shared<TowerSkinInven>(0b11000111u), std::make_shared<NonogramSkinInven>(0x1FFFFu),
        std::make_shared<AchievementRepo>(std::move(achievements)),
        std::make_shared<TotemState>(FlatBufGen::TotemStateV5(9, 0x7FFF)),
        std::make_shared<NotiBadgeRegistry>(std::move(badges)),
        std::make_shared<InteriorUnlockRegistry>(std::move(unlocks)),
        std::make_shared<Statistics>(Core::GameDate(6, 12, 31), std::uint16_t{365}, GameBase::Gold(1'000'000)),
        std::make_shared<FlagList>(std::uint8_t{0x3F}),
        std::vector<FlatBufGen::ReservedRecord>{FlatBufGen::ReservedRecord(1, 2, 3),
                                                FlatBufGen::ReservedRecord(0xFFFFFFFFu, 0, 0x80000000u)});
}

namespace {
// Compares raw memory, pad bytes included, so it suits element types without padding, such as the
// three 32-bit values of a reserved record. The empty check comes first because data() may be null
// then, which memcmp does not allow even for length 0.
bool SameStructBytes(const auto& a, const auto& b) {
    if (a.size() != b.size()) return false;
    return a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
}
}  // namespace

// Compares the objects behind the shared pointers, not the pointers, so all parts must be set in
// both records. The checks are non-fatal, so one run lists all the parts that differ.
void ExpectSameParts(const UserData& a, const UserData& b) {
    EXPECT_EQ(a.SaveId, b.SaveId);
    EXPECT_EQ(a.SaveTimestamp, b.SaveTimestamp);
    EXPECT_TRUE(*a.Wallet == *b.Wallet);
    EXPECT_TRUE(*a.PencilState == *b.PencilState);
    EXPECT_TRUE(*a.CatRepo == *b.CatRepo);
    EXPECT_TRUE(*a.MissionProgress == *b.MissionProgress);
    EXPECT_TRUE(*a.MissionResult == *b.MissionResult);
    EXPECT_TRUE(*a.ChoreSchedule == *b.ChoreSchedule);
    EXPECT_TRUE(*a.NonogramProgress == *b.NonogramProgress);
    EXPECT_TRUE(*a.NonogramNormalModeResultRepo == *b.NonogramNormalModeResultRepo);
    EXPECT_TRUE(*a.NonogramHardModeResultRepo == *b.NonogramHardModeResultRepo);
    EXPECT_TRUE(*a.TowerSkinInven == *b.TowerSkinInven);
    EXPECT_TRUE(*a.NonogramSkinInven == *b.NonogramSkinInven);
    EXPECT_TRUE(*a.AchievementRepo == *b.AchievementRepo);
    EXPECT_TRUE(*a.TotemState == *b.TotemState);
    EXPECT_EQ(a.NotiBadgeRegistry->Expose(), b.NotiBadgeRegistry->Expose());
    EXPECT_TRUE(*a.InteriorUnlockRegistry == *b.InteriorUnlockRegistry);
    EXPECT_TRUE(*a.Statistics == *b.Statistics);
    EXPECT_TRUE(*a.FlagList == *b.FlagList);
    EXPECT_TRUE(SameStructBytes(a.ReservedRecords, b.ReservedRecords));
}

// Rounds up to whole 8-byte words and adds one, so the storage is never empty: 0 bytes take one
// word, 9 bytes take three. The span keeps the exact byte count, leaving the spare bytes out of
// view, and is valid only while this object's storage lives.
AlignedCopy::AlignedCopy(const std::vector<std::uint8_t>& bytes) : _words((bytes.size() + 7) / 8 + 1) {
    if (!bytes.empty()) std::memcpy(_words.data(), bytes.data(), bytes.size());
    _span = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(_words.data()), bytes.size());
}

}  // namespace SaveTestSupport
