// Where the game finds its assets: beside an installed executable, or in the build tree.
#include <gtest/gtest.h>

#include <fstream>

#include "Info/ZelmoraAppInfo.h"
#include "support/TestRuntime.h"

namespace fs = std::filesystem;

TEST(AssetFolders, InstalledLayoutWinsOnlyWhenBothFoldersExist) {
    const fs::path root = ZelTest::FreshTestFolder("AppInfo");
    const Zelmora::AssetFolders buildTree{"/build/assets-src", "/build/assets"};
    const fs::path prefix = root / "prefix";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/zelmora/assets");
    const fs::path exe = prefix / "bin/zelmora";
    std::ofstream(exe) << "";

    // Only one of the two folders: a half-installed tree is not used.
    EXPECT_EQ(Zelmora::ResolveAssetFolders(exe, buildTree).Assets, buildTree.Assets);

    fs::create_directories(prefix / "share/zelmora/generated-assets");
    const auto installed = Zelmora::ResolveAssetFolders(exe, buildTree);
    EXPECT_EQ(installed.Assets, prefix / "share/zelmora/assets");
    EXPECT_EQ(installed.GeneratedAssets, prefix / "share/zelmora/generated-assets");

    // A program elsewhere, or no known path, keeps the build tree.
    EXPECT_EQ(Zelmora::ResolveAssetFolders(root / "build/app/zelmora", buildTree).GeneratedAssets, buildTree.GeneratedAssets);
    EXPECT_EQ(Zelmora::ResolveAssetFolders({}, buildTree).Assets, buildTree.Assets);
}
