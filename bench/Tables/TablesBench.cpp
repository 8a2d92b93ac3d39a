// Start-up cost of the data tables: reading, parsing and checking every table file,
// as the title scene's prewarm does. The budget is 10 ms for all of it.
#include <benchmark/benchmark.h>

#include <optional>

#include "GameData/TableLoader.h"
#include "GameData/Tables.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Runtime.h"

using namespace GameData;

namespace {

void SetAssets() { Engine::Paths::SetAssetsFolder(std::string(ZEL_SOURCE_DIR_BENCH) + "/assets"); }

// The container through the accessor (file reads, JSON, validation), from nothing each time.
void BM_TablesInstance(benchmark::State& state) {
    std::optional<Engine::Runtime> runtime;
    for (auto _ : state) {
        // A fresh engine world each time (not timed): nothing is registered or loaded.
        state.PauseTiming();
        runtime.reset();
        runtime.emplace();
        SetAssets();
        state.ResumeTiming();
        benchmark::DoNotOptimize(&Tables::Instance());
    }
}
BENCHMARK(BM_TablesInstance)->Unit(benchmark::kMillisecond);

// Everything at start-up: the container and the four tables screens hold.
void BM_AllTables(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    SetAssets();
    auto read = TableLoader::AddressableReader();
    for (auto _ : state) {
        auto container = TableLoader::LoadContainer(read);
        auto gifts = TableLoader::LoadGiftTable(*read("Gift.json"));
        auto treasures = TableLoader::LoadTreasureTable(*read("Treasure.json"));
        auto diaries = TableLoader::LoadCatDiaryTable(*read("CatDiary.json"));
        auto gallery = TableLoader::LoadNonogramGalleryThemeList(*read("NonogramGalleryThemeList.json"));
        benchmark::DoNotOptimize(container);
        benchmark::DoNotOptimize(gifts);
        benchmark::DoNotOptimize(treasures);
        benchmark::DoNotOptimize(diaries);
        benchmark::DoNotOptimize(gallery);
    }
}
BENCHMARK(BM_AllTables)->Unit(benchmark::kMillisecond);

// The checks alone, on tables already read.
void BM_Validate(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    SetAssets();
    auto container = TableLoader::LoadContainer(TableLoader::AddressableReader());
    for (auto _ : state) TableValidator::Validate(*container);
}
BENCHMARK(BM_Validate)->Unit(benchmark::kMicrosecond);

}  // namespace
