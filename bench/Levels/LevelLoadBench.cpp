// Loading one 15 x 15 level the way the puzzle does when it starts: the picture read
// and decoded from the built-in resources, the hint file, the solution, then every
// lane's clue and the empty lanes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameData/NonogramLevelLoader.h"
#include "engine/Assets/Resources.h"
#include "engine/Core/AppInfo.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Runtime.h"

using namespace GameBase::Nonogram;
using GameData::NonogramLevelLoader;

namespace {

void UseCommittedAssets() {
    Engine::Paths::SetAssetsFolder(std::filesystem::path(ZEL_SOURCE_DIR) / "assets");
    Engine::Paths::SetGeneratedAssetsFolder(Engine::AppInfo::Current().GeneratedAssetsFolder);
}

// Furniture_Hard 5, the bed: the first 15 x 15 level of the Hard play order.
const NonogramThemeLevelKey BedKey{static_cast<NonogramThemeKey>(55), static_cast<NonogramThemeLevel>(5)};

void LoadBed(benchmark::State& state) {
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

void BM_Load15x15Level(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    UseCommittedAssets();
    LoadBed(state);  // the folders are listed into the index once, here
    for (auto _ : state) LoadBed(state);
}
BENCHMARK(BM_Load15x15Level)->Unit(benchmark::kMicrosecond);

// The same load with the level's picture folder and the hint folder holding `range(0)`
// more files each (a catalogue many times this one's size): loads stay as fast.
void BM_Load15x15LevelFullFolders(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    namespace fs = std::filesystem;
    const int extra = static_cast<int>(state.range(0));
    const fs::path from = Engine::AppInfo::Current().GeneratedAssetsFolder / "Resources";
    const fs::path root = fs::temp_directory_path() / ("zel-levels-bench-" + std::to_string(extra));
    fs::remove_all(root);
    const fs::path levels = root / "Resources/NonogramLevels/055_Furniture_Hard", hints = root / "Resources/NonogramHints";
    fs::create_directories(levels);
    fs::create_directories(hints);
    for (const auto& f : fs::directory_iterator(from / "NonogramLevels/055_Furniture_Hard"))
        fs::copy_file(f.path(), levels / f.path().filename());
    for (const auto& f : fs::directory_iterator(from / "NonogramHints")) fs::copy_file(f.path(), hints / f.path().filename());
    for (int i = 0; i < extra; ++i) {
        const std::string n = std::to_string(100000 + i);
        std::ofstream(levels / ("Filler_" + n + ".png")).put('x');
        std::ofstream(hints / (n + ".bytes")).put('x');
    }
    // Folders as a shipped game has them: unchanged for a while.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::path& d : {levels, hints, levels.parent_path(), root / "Resources"}) fs::last_write_time(d, old);
    Engine::Paths::SetAssetsFolder(root);
    Engine::Paths::SetGeneratedAssetsFolder(root / "none");
    LoadBed(state);  // the folders are listed into the index once, here
    for (auto _ : state) LoadBed(state);
    state.counters["files_per_folder"] = static_cast<double>(extra + 150);
    fs::remove_all(root);
    UseCommittedAssets();
}
BENCHMARK(BM_Load15x15LevelFullFolders)->Arg(0)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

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
