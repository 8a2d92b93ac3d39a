// The save store on this machine's disk: a full record saved through the store (the
// write, the flushes of file and folder, the backup swap) should take under 2 ms; the
// save system's tick with nothing to do under 1 microsecond. The kill benchmark runs
// the kill test's loop 1,000 times and fails on the first wrong load.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "GameBase/SaveFlag.h"
#include "GameData/TableContainer.h"
#include "GameData/Tables.h"
#include "GameModels/UserData.h"
#include "GameServices/CloudSaveManager.h"
#include "GameServices/SaveSystem.h"
#include "GameServices/UserDataIO.h"
#include "KillHarness.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Runtime.h"

namespace {

namespace fs = std::filesystem;
using namespace GameModels;
using GameBase::CatType;
using GameBase::Nonogram::NonogramDifficulty;
using GameBase::Nonogram::NonogramLevelIndex;

// 15 cats owning every interior, every level cleared, achievements, unlocks, badges.
std::shared_ptr<UserData> FullRecord() {
    // The vectors are filled first and moved into their repositories at the end, so they are empty
    // once the record exists.
    std::vector<CatModel> cats;
    for (CatType cat : GameBase::CatTypeUtils::AllInUnlockOrder)
        cats.emplace_back(cat, Core::StandardTime(1000u), GameBase::Relationship::Last, DiscoveredRelationshipMask(31),
                          BoxInteriorInven(cat, ~std::uint64_t{0}), BoxTreasureInven(cat, 3));
    auto normal = std::make_shared<NonogramResultRepo>(NonogramDifficulty::Normal);
    auto hard = std::make_shared<NonogramResultRepo>(NonogramDifficulty::Hard);
    // Levels 0 to 779 and 0 to 527 get results 1, 2, 3, 1 and so on; the progress model below then
    // stands at 780 and 528, one past the last of each.
    for (int i = 0; i < 780; ++i) normal->SetCompleted(static_cast<NonogramLevelIndex>(i), 1 + i % 3);
    for (int i = 0; i < 528; ++i) hard->SetCompleted(static_cast<NonogramLevelIndex>(i), 1 + i % 3);
    std::vector<AchievementModel> achievements;
    for (int k = 0; k < 32; ++k)
        achievements.emplace_back(static_cast<GameBase::AchievementKey>(k), GameBase::AchievementStage::Stage2);
    std::vector<Core::BitField64> unlocks(15, Core::BitField64(0x00FF00FF00FF00FFull));
    std::vector<NotiBadgeId> badges;
    for (std::uint8_t t = 0; t < 16; ++t) badges.emplace_back(NotiBadgeCategory::NonogramNormalThemeDone, t);
    const std::vector<std::uint8_t> counts = {5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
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

// Gives a benchmark an empty folder of its own and points the engine's paths there. Call it after
// the Runtime is constructed and before asking UserDataIO for its default paths, which would
// otherwise not refer to this folder.
void UseFolder(const char* name) {
    const fs::path root = fs::path(ZEL_BENCH_DIR) / name;
    // Deletes whatever an earlier run left, with all subfolders; a missing folder is no error.
    // Other failures throw, which ends the benchmark run.
    fs::remove_all(root);
    fs::create_directories(root / "data");
    Engine::Paths::SetDataFolder(root / "data");
    // The cache folder is only named, while the data folder was created above.
    Engine::Paths::SetCacheFolder(root / "cache");
}

// Installs a table with one achievement row for each of the keys 0 to 31, the same 32 that
// FullRecord stores. The two loops must change together. Other fields of a row keep their
// defaults.
void InstallTables() {
    auto tables = std::make_shared<GameData::TableContainer>();
    for (int k = 0; k < 32; ++k) {
        GameData::AchievementInfo row;
        row.Key = static_cast<GameBase::AchievementKey>(k);
        tables->Achievement._data.push_back(row);
    }
    GameData::Tables::Install(tables);
}

// The folder is prepared once, so only the first save finds it empty; later ones replace an
// existing save, which is the usual case in the game.
void BM_SaveFullRecordThroughStore(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    UseFolder("save");
    using GameServices::UserDataIO;
    auto record = FullRecord();
    std::size_t bytes = 0;
    // The paths are looked up in each pass and count towards the time. The size of the last save
    // is kept for the counter.
    for (auto _ : state) bytes = UserDataIO::Save(UserDataIO::GetDefaultDataPath(), UserDataIO::GetDefaultArchiveDir(), *record).size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveFullRecordThroughStore)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A cloud provider that is switched off: it has no stored data, and an upload finishes at once
// with false. This keeps the network out of the tick's time.
class OffProvider final : public GameServices::ICloudStorageProvider {
public:
    bool Enabled() const override { return false; }
    std::optional<std::string> GetUserData() const override { return std::nullopt; }
    Engine::Task<bool> SetUserDataAsync(std::string) override { co_return false; }
};

// The save flag is new and nothing here raises it, so each tick takes the path with no save to
// make. The record is built before the loop and does not count.
void BM_SaveSystemTickNothingDirty(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    UseFolder("tick");
    auto flag = std::make_shared<GameBase::SaveFlag>();
    auto cloud = std::make_shared<GameServices::CloudSaveManager>(std::make_shared<OffProvider>());
    // Both callbacks are stubs: the first is a coroutine that reports success at once, the second
    // does nothing.
    auto system = std::make_shared<GameServices::SaveSystem>(
        FullRecord(), GameServices::UserDataIO::GetDefaultDataPath(), flag, cloud,
        [](auto, auto) -> Engine::Task<bool> { co_return true; }, [](auto) {});
    for (auto _ : state) {
        system->Tick();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SaveSystemTickNothingDirty)->Unit(benchmark::kNanosecond);

// One benchmark pass holds the whole run of 1,000 kills, so the reported time is that of all of
// them, not of one.
void BM_KillAndRecover1000(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    // Silences the log for the run. The function has no early return, so the line at the end turns
    // it on again after a failed run too.
    Engine::Log::SetConsoleEnabled(false);
    InstallTables();
    for (auto _ : state) {
        // Clearing the folder and writing the first save are left out of the time.
        state.PauseTiming();
        UseFolder("kill");
        auto first = FullRecord();
        // A complete save must be on disk before the harness starts, so that even a kill during
        // the first write leaves an earlier record to load.
        GameServices::UserDataIO::Save(GameServices::UserDataIO::GetDefaultDataPath(),
                                       GameServices::UserDataIO::GetDefaultArchiveDir(), *first);
        state.ResumeTiming();
        const auto result = KillHarness::Run(ZEL_SAVE_WRITER_CHILD, 1000, 1000u);
        state.counters["kills"] = result.Kills;
        state.counters["killsMidRun"] = result.KillsMidRun;
        // An empty Failure means that the run passed; otherwise its text becomes the benchmark's
        // error. The counters are set before this, so they are filled in either case.
        if (!result.Failure.empty()) state.SkipWithError(result.Failure.c_str());
    }
    Engine::Log::SetConsoleEnabled(true);
}
// Fixed at one pass, since the library would otherwise choose the number itself and might repeat
// the 1,000 kills.
BENCHMARK(BM_KillAndRecover1000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
