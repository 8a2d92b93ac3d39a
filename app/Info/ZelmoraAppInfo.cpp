/*
 * Finds the asset folders from the running executable's path, preferring an installed layout to
 * the build tree, and hands them to the engine with the program's name.
 */
#include "Info/ZelmoraAppInfo.h"

#include <system_error>

namespace Zelmora {

namespace fs = std::filesystem;

AssetFolders ResolveAssetFolders(const fs::path& executable, const AssetFolders& buildTree) {
    if (executable.empty()) return buildTree;
    // /usr/bin/zelmora gives /usr/share/zelmora: one parent_path drops the file name, the next
    // drops bin.
    const fs::path share = executable.parent_path().parent_path() / "share" / "zelmora";
    AssetFolders installed{share / "assets", share / "generated-assets"};
    std::error_code ec;
    // With the error code, a folder that cannot be examined counts as absent instead of throwing.
    if (fs::is_directory(installed.Assets, ec) && fs::is_directory(installed.GeneratedAssets, ec)) return installed;
    return buildTree;
}

Engine::AppInfo MakeAppInfo() {
    std::error_code ec;
    // The running program's own path; a failure (no /proc) falls back to the build tree.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const AssetFolders folders = ResolveAssetFolders(ec ? fs::path{} : self, {ZEL_ASSETS_DIR, ZEL_GENERATED_ASSETS_DIR});
    return Engine::AppInfo{"zelmora", folders.Assets, folders.GeneratedAssets};
}

}  // namespace Zelmora
