#pragma once
// zelmora's name and asset folders, which the engine is given at start.
#include <filesystem>

#include "engine/Core/AppInfo.h"

namespace Zelmora {

// The two asset folders of an installed game, beside its executable:
// <prefix>/bin/zelmora finds <prefix>/share/zelmora/assets and
// <prefix>/share/zelmora/generated-assets.
struct AssetFolders {
    std::filesystem::path Assets;
    std::filesystem::path GeneratedAssets;
};

// The installed folders when the executable at `executable` sits in an installed layout
// (both folders exist), otherwise the build tree's folders it was compiled with.
AssetFolders ResolveAssetFolders(const std::filesystem::path& executable, const AssetFolders& buildTree);

Engine::AppInfo MakeAppInfo();

}  // namespace Zelmora
