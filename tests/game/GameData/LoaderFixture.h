#pragma once
// Points the built-in resources at one folder for a test and puts them back after.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Core/Paths.h"

class ResourceFolderTest : public ::testing::Test {
protected:
    void UseResources(const std::filesystem::path& assetsFolder) {
        _assets = Engine::Paths::AssetsFolder();
        _generated = Engine::Paths::GeneratedAssetsFolder();
        Engine::Paths::SetAssetsFolder(assetsFolder);
        // Nothing generated at build time takes part.
        Engine::Paths::SetGeneratedAssetsFolder(assetsFolder / "no-generated-assets");
        _set = true;
    }
    void TearDown() override {
        if (!_set) return;
        Engine::Paths::SetAssetsFolder(_assets);
        Engine::Paths::SetGeneratedAssetsFolder(_generated);
    }

private:
    std::filesystem::path _assets, _generated;
    bool _set = false;
};
