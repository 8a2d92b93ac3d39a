// One text lookup by set and key in the built-in pack, after the set is loaded.
#include <benchmark/benchmark.h>

#include <memory>

#include "Localization/LangPackCache.h"
#include "Localization/TextKeys.h"
#include "engine/Core/Paths.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Core/Runtime.h"

using namespace Localization;

namespace {

void Prepare() {
    Engine::PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>());
    Engine::Paths::SetGeneratedAssetsFolder(std::filesystem::path(ZEL_BINARY_DIR) / "assets");
    LangPackCache::ClearCache(GameLanguage::English);
}

// Through a held database: the hash-map lookup of the set, the binary search, the copy.
void BM_TextSetDB_Get(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    Prepare();
    const TextSetDB db = LangPackCache::TextSetDB();
    benchmark::DoNotOptimize(db.Get(SaveHistoryPopup::Time_DaysAgo));  // warm-up: loads the set
    for (auto _ : state) benchmark::DoNotOptimize(db.Get(TextSetType::SaveHistoryPopup, ToKey(SaveHistoryPopup::Title)));
}
BENCHMARK(BM_TextSetDB_Get);

// Through the static cache, as screens call it.
void BM_LangPackCache_Get(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    Prepare();
    benchmark::DoNotOptimize(LangPackCache::TextSetDB().Get(Common::Ask_Quit));
    for (auto _ : state) benchmark::DoNotOptimize(LangPackCache::TextSetDB().Get(Common::Ask_Quit));
}
BENCHMARK(BM_LangPackCache_Get);

// The search alone, without building a string.
void BM_TextSet_TryGet(benchmark::State& state) {
    Engine::Runtime runtime;  // the engine world of this benchmark
    Prepare();
    const TextSet set = LangPackCache::TextSetDB().Get(TextSetType::SettingsPopup);
    std::string_view text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(set.TryGet(SettingsPopup::SaveHistory_Button, text));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_TextSet_TryGet);

}  // namespace
