// Loading one 15 x 15 level the way the puzzle does when it starts: the picture read
// and decoded from the built-in resources, the hint file, the solution, then every
// lane's clue and the empty lanes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "GameData/NonogramLevelLoader.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Runtime.h"

using namespace GameBase::Nonogram;
using GameData::NonogramLevelLoader;

namespace {

void UseCommittedAssets() {
    Engine::Paths::SetAssetsFolder(std::filesystem::path(ZEL_SOURCE_DIR) / "assets");
}

// Furniture_Hard 5, the bed: the first 15 x 15 level of the Hard play order.
const NonogramThemeLevelKey BedKey{static_cast<NonogramThemeKey>(55), static_cast<NonogramThemeLevel>(5)};

void BM_Load15x15Level(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    UseCommittedAssets();
    for (auto _ : state) {
        NonogramLevelLoader::LevelTexture texture;
        LevelData level = NonogramLevelLoader::CreateLevelData(BedKey, true, texture);
        int clueSum = 0;
        for (int i = 0; i < level.Size; ++i) {
            for (LaneSpan s : level.EachBlocksOfLane(Lane::Horizontal(i))) clueSum += s.Length();
            for (LaneSpan s : level.EachBlocksOfLane(Lane::Vertical(i))) clueSum += s.Length();
        }
        int empty = 0;
        for (Lane l : level.EachEmptyLanes()) empty += l.Index + 1;
        benchmark::DoNotOptimize(clueSum);
        benchmark::DoNotOptimize(empty);
        if (level.Size != 15) state.SkipWithError("the level is not 15 x 15");
    }
}
BENCHMARK(BM_Load15x15Level)->Unit(benchmark::kMicrosecond);

// The part that does not touch files: solution, lanes and clues from pixels in memory.
void BM_Build15x15LevelFromPixels(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    UseCommittedAssets();
    auto texture = NonogramLevelLoader::GetNormalLevelTexture(BedKey);
    if (!texture) {
        state.SkipWithError("no picture");
        return;
    }
    for (auto _ : state) {
        LevelData level(texture->GetPixels32(), {});
        int clueSum = 0;
        for (int i = 0; i < level.Size; ++i) {
            for (LaneSpan s : level.EachBlocksOfLane(Lane::Horizontal(i))) clueSum += s.Length();
            for (LaneSpan s : level.EachBlocksOfLane(Lane::Vertical(i))) clueSum += s.Length();
        }
        benchmark::DoNotOptimize(clueSum);
    }
}
BENCHMARK(BM_Build15x15LevelFromPixels)->Unit(benchmark::kMicrosecond);

}  // namespace
