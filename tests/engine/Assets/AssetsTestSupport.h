#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Assets/Addressables.h"
#include "engine/Assets/Resources.h"
#include "engine/Core/Paths.h"

// Points the asset folders at the fixture folder (and the generated one at an empty
// temporary folder) and forgets registrations between tests.
class AssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        generated = std::filesystem::temp_directory_path() /
                    ("zel-assets-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(generated);
        std::filesystem::create_directories(generated);
        Engine::Paths::SetAssetsFolder(std::filesystem::path(ZEL_FIXTURES_DIR) / "assets");
        Engine::Paths::SetGeneratedAssetsFolder(generated);
    }
    void TearDown() override {
        std::filesystem::remove_all(generated);
    }
    std::filesystem::path generated;
};
