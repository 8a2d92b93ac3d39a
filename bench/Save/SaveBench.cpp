// Writing and reading back a full player record: 15 cats owning every interior, every
// one of the 1,308 levels cleared, every achievement, interior unlocks and badges.
// Each direction should stay well under 50 microseconds, since the game saves on the
// frame after every change.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "GameData/Tables.h"
#include "GameModels/UserData.h"
#include "engine/Core/Runtime.h"

namespace {

using namespace GameModels;
using GameBase::CatType;
using GameBase::Nonogram::NonogramDifficulty;
using GameBase::Nonogram::NonogramLevelIndex;

// Builds the same record on each call, with fixed times and counts instead of the clock or random
// numbers, so that sizes and timings can be compared between runs.
std::shared_ptr<UserData> FullRecord() {
    std::vector<CatModel> cats;
    // Each cat gets all 64 interior bits (~0) and the five lowest relationship bits (31).
    for (CatType cat : GameBase::CatTypeUtils::AllInUnlockOrder)
        cats.emplace_back(cat, Core::StandardTime(1000u), GameBase::Relationship::Last, DiscoveredRelationshipMask(31),
                          BoxInteriorInven(cat, ~std::uint64_t{0}), BoxTreasureInven(cat, 3));
    auto normal = std::make_shared<NonogramResultRepo>(NonogramDifficulty::Normal);
    auto hard = std::make_shared<NonogramResultRepo>(NonogramDifficulty::Hard);
    // Results cycle through 1, 2 and 3: level 0 gets 1, level 2 gets 3, level 3 gets 1 again. The
    // bounds 780 and 528 add up to 1,308 and return below in NonogramProgressModel, each one past
    // the last index set here.
    for (int i = 0; i < 780; ++i) normal->SetCompleted(static_cast<NonogramLevelIndex>(i), 1 + i % 3);
    for (int i = 0; i < 528; ++i) hard->SetCompleted(static_cast<NonogramLevelIndex>(i), 1 + i % 3);
    std::vector<AchievementModel> achievements;
    for (int k = 0; k < 32; ++k)
        achievements.emplace_back(static_cast<GameBase::AchievementKey>(k), GameBase::AchievementStage::Stage2);
    // One entry for each of the 15 cats, with alternating bytes filled: 32 of 64 bits set.
    std::vector<Core::BitField64> unlocks(15, Core::BitField64(0x00FF00FF00FF00FFull));
    std::vector<NotiBadgeId> badges;
    for (std::uint8_t t = 0; t < 16; ++t) badges.emplace_back(NotiBadgeCategory::NonogramNormalThemeDone, t);
    const std::vector<std::uint8_t> counts = {5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    // The moved vectors are empty after this call, so nothing may read cats, achievements, unlocks
    // or badges later. The two result repositories are shared with the record, not copied.
    return std::make_shared<UserData>(
        0x12345678u, Core::StandardTime(90'000'000u), Core::Second(3600), std::make_shared<Wallet>(9000, 10, 30),
        std::make_shared<PencilState>(std::uint16_t{20}, Core::StandardTime(0u)),
        std::make_shared<CatRepo>(std::move(cats)), std::make_shared<MissionProgressModel>(MissionProgressModel::CreateInitialState()),
        std::make_shared<MissionResultRepo>(counts),
        std::make_shared<ChoreScheduleModel>(ChoreScheduleModel::CreateInitialState()),
        std::make_shared<NonogramProgressModel>(NonogramLevelIndex{780}, NonogramLevelIndex{528}, std::uint16_t{40}),
        normal, hard, std::make_shared<TowerSkinInven>(0xC7u), std::make_shared<NonogramSkinInven>(0x1FFFFu),
        std::make_shared<AchievementRepo>(std::move(achievements)),
        std::make_shared<TotemState>(TotemState::CreateInitialState()),
        std::make_shared<NotiBadgeRegistry>(std::move(badges)),
        std::make_shared<InteriorUnlockRegistry>(std::move(unlocks)),
        std::make_shared<Statistics>(Core::GameDate(6, 1, 2), std::uint16_t{10}, GameBase::Gold(100000)),
        std::make_shared<FlagList>(std::uint8_t{0x3D}), std::vector<FlatBufGen::ReservedRecord>(2));
}

// The record is built once, before the loop. Each timed pass covers Flat and the release of its
// buffer, since bytes dies at the end of the pass.
void BM_FlatFullRecord(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    const auto record = FullRecord();
    for (auto _ : state) {
        auto bytes = record->Flat();
        benchmark::DoNotOptimize(bytes.data());
    }
    // Serializes once more after the timing has ended, just to report the size.
    state.counters["bytes"] = static_cast<double>(record->Flat().size());
}
BENCHMARK(BM_FlatFullRecord)->Unit(benchmark::kMicrosecond);

// The reverse direction: the bytes are made once, and each pass times both UserData::Create and
// the destruction of the record it returns.
void BM_CreateFullRecord(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    // Must come before UserData::Create. Building and flattening the record needs no tables, as
    // BM_FlatFullRecord shows.
    GameData::Tables::LoadForTests(ZEL_TABLES_DIR);
    const auto bytes = FullRecord()->Flat();
    for (auto _ : state) {
        auto record = UserData::Create(bytes);
        benchmark::DoNotOptimize(record.get());
    }
}
BENCHMARK(BM_CreateFullRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
