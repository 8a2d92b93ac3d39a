/*
 * Works out folder paths without creating them. Each getter prefers the override held by the
 * current runtime, then falls back to the environment or AppInfo, so results can change between
 * calls.
 */
#include "engine/Core/Paths.h"

#include <cstdlib>
#include <optional>

#include "engine/Core/AppInfo.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {
// The folders set for one runtime (by the app's flags or a test).
struct Overrides {
    static constexpr int RuntimeRank = 100;
    std::optional<fs::path> Data, Cache, Assets, Generated;
};
Overrides& O() { return Runtime::Current().Get<Overrides>(); }
fs::path XdgFolder(const char* var, const char* fallbackUnderHome) {
    const std::string& name = AppInfo::Current().Name;
    // A variable that is set but empty counts as unset.
    if (const char* v = std::getenv(var); v && *v) return fs::path(v) / name;
    const char* home = std::getenv("HOME");
    // With HOME=/home/player and the name Game, data lands in /home/player/.local/share/Game.
    return fs::path(home && *home ? home : "/tmp") / fallbackUnderHome / name;
}
}  // namespace

// An override is returned as given, without the application name appended.
fs::path Paths::DataFolder() { return O().Data ? *O().Data : XdgFolder("XDG_DATA_HOME", ".local/share"); }
fs::path Paths::CacheFolder() { return O().Cache ? *O().Cache : XdgFolder("XDG_CACHE_HOME", ".cache"); }
// Built on CacheFolder, so it follows a cache override.
fs::path Paths::TemporaryCacheFolder() { return CacheFolder() / "tmp"; }
fs::path Paths::AssetsFolder() { return O().Assets ? *O().Assets : AppInfo::Current().AssetsFolder; }
fs::path Paths::GeneratedAssetsFolder() { return O().Generated ? *O().Generated : AppInfo::Current().GeneratedAssetsFolder; }

// Even an empty path counts as an override once set.
void Paths::SetDataFolder(fs::path p) { O().Data = std::move(p); }
void Paths::SetCacheFolder(fs::path p) { O().Cache = std::move(p); }
void Paths::SetAssetsFolder(fs::path p) { O().Assets = std::move(p); }
void Paths::SetGeneratedAssetsFolder(fs::path p) { O().Generated = std::move(p); }

}  // namespace Engine
