#pragma once
// Where the application keeps its files. Persistent data goes under
// $XDG_DATA_HOME/<name> (~/.local/share/<name>), the cache under $XDG_CACHE_HOME/<name>
// (~/.cache/<name>), with the name and the asset folders the application gives in its
// AppInfo. Each can be overridden (command-line flags, tests).
#include <filesystem>

namespace Engine {

class Paths {
public:
    static std::filesystem::path DataFolder();
    static std::filesystem::path CacheFolder();
    // Temporary cache folder (inside the cache folder).
    static std::filesystem::path TemporaryCacheFolder();
    // Source assets (built-in resources and addressables) shipped with the game.
    static std::filesystem::path AssetsFolder();
    // Assets generated at build time (language packs, copied fonts).
    static std::filesystem::path GeneratedAssetsFolder();

    static void SetDataFolder(std::filesystem::path p);
    static void SetCacheFolder(std::filesystem::path p);
    static void SetAssetsFolder(std::filesystem::path p);
    static void SetGeneratedAssetsFolder(std::filesystem::path p);
};

}  // namespace Engine
