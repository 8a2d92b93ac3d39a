/*
 * Gives each test a folder of its own and launches the framework over it. SetUp empties the folder
 * and creates the clock. Both SetUp and Relaunch then go through Configure, the framework's SetUp
 * and a prefs store on prefs.json, in that order. Relaunch keeps the folder and the clock, so the
 * next launch finds the files of the one before. Records and Events read the analytics files back.
 */
#include "PlatformFixture.h"

#include "FrameworkScene/FA.h"
#include "GameServicesScene/ServiceAnalyticsSink.h"
#include "engine/Core/Paths.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Platform/AnalyticsServices.h"
#include "support/TestRuntime.h"

namespace PlatformTest {

void PlatformFixture::SetUp() {
    _root = fs::path(ZEL_BINARY_DIR) / "test-platform" /
            (std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + "." +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that broke off may have left files, and the tests count on an empty start.
    fs::remove_all(_root);
    fs::create_directories(_root / "data");
    _clock = std::make_shared<Engine::ManualWallClock>(FixedUtcSeconds);
    Configure();
    FrameworkFixture::SetUp();
    Engine::PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>((_root / "data" / "prefs.json").string()));
}

void PlatformFixture::Configure() {
    Engine::Paths::SetDataFolder(_root / "data");
    Engine::Paths::SetCacheFolder(_root / "cache");
    Engine::WallClock::Set(_clock);
    _tables = std::make_unique<SaveTestSupport::InstalledTables>();
    Framework::FA::SetSink(std::make_shared<GameServicesScene::ServiceAnalyticsSink>());
}

void PlatformFixture::Relaunch() {
    // The old run's objects go before the runtime is restarted, and Configure then sets the
    // folders, clock, tables and sink again.
    if (Container) Container->Dispose();
    Container.reset();
    System.reset();
    _tables.reset();
    ZelTest::RestartTestRuntime();
    Configure();
    FrameworkFixture::SetUp();
    Engine::PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>((_root / "data" / "prefs.json").string()));
}

void PlatformFixture::TearDown() {
    FrameworkFixture::TearDown();
    _tables.reset();
    std::error_code ec;
    // With an error code a file that cannot be removed does not throw during the clean-up.
    fs::remove_all(_root, ec);
}

fs::path PlatformFixture::AnalyticsFolder() const { return _root / "data" / "Analytics"; }

std::vector<nlohmann::json> PlatformFixture::Records(const std::string& file) const {
    std::vector<nlohmann::json> out;
    for (const auto& line : Engine::JsonLinesFile::ReadLines(AnalyticsFolder() / file)) out.push_back(nlohmann::json::parse(line));
    return out;
}

std::vector<nlohmann::json> PlatformFixture::Events() const {
    std::vector<nlohmann::json> out;
    for (auto& r : Records("events.jsonl"))
        if (r.contains("event")) out.push_back(r);
    return out;
}

}  // namespace PlatformTest
