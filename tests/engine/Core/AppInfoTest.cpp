// The application's name and folders, which the engine's folders are made from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Core/AppInfo.h"
#include "engine/Core/Paths.h"

namespace {

using Engine::AppInfo;
using Engine::Paths;

// Puts back the program's app info and XDG_DATA_HOME after the test.
class AppInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        _saved = AppInfo::Current();
        if (const char* v = std::getenv("XDG_DATA_HOME")) _xdg = v;
    }
    void TearDown() override {
        AppInfo::Set(_saved);
        if (_xdg) setenv("XDG_DATA_HOME", _xdg->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }

private:
    AppInfo _saved;
    std::optional<std::string> _xdg;
};

TEST_F(AppInfoTest, TheNameMustBeAPlainFolderName) {
    const std::string before = AppInfo::Current().Name;
    for (const char* bad : {"", ".", "..", "a/b", "/abs"}) {
        EXPECT_THROW(AppInfo::Set({bad, "/assets", "/generated"}), std::invalid_argument) << bad;
        EXPECT_EQ(AppInfo::Current().Name, before) << "a refused info changes nothing";
    }
}

TEST_F(AppInfoTest, TheFoldersComeFromTheAppInfo) {
    AppInfo::Set({"some-app", "/srv/some-app/assets", "/srv/some-app/generated"});
    setenv("XDG_DATA_HOME", "/home/u/.data", 1);
    EXPECT_EQ(AppInfo::Current().Name, "some-app");
    EXPECT_EQ(AppInfo::Current().AssetsFolder, "/srv/some-app/assets");
    EXPECT_EQ(AppInfo::Current().GeneratedAssetsFolder, "/srv/some-app/generated");
    // Without an override the data folder is the XDG one named after the app.
    EXPECT_EQ(Paths::DataFolder(), "/home/u/.data/some-app");
}

}  // namespace
