#pragma once
// What the application tells the engine about itself when it starts: its name (the
// folder under the XDG data and cache homes that holds its files) and where its assets
// are. The engine has no name or folders of its own; Paths reads these.
// Unlike the engine's state this is one value for the whole process, not per runtime:
// it is given once before the first runtime is made, and every runtime's folders (and
// their overrides, Paths::Set...) stand on it.
#include <filesystem>
#include <string>

namespace Engine {

struct AppInfo {
    // A plain folder name: not empty, no '/', not "." or "..".
    std::string Name;
    // Assets shipped with the application (built-in resources and addressables).
    std::filesystem::path AssetsFolder;
    // Assets made at build time (language packs, copied fonts, level pictures).
    std::filesystem::path GeneratedAssetsFolder;

    // Given by main() (and by the test and benchmark programs) before the engine's
    // folders are used. Throws std::invalid_argument for a name that is not a plain
    // folder name.
    static void Set(AppInfo info);
    // The application's info; throws std::logic_error before Set.
    static const AppInfo& Current();
};

}  // namespace Engine
