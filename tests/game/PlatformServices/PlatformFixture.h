#pragma once
// Shared pieces of the platform-service tests: the framework's installation (popups,
// locks, loading indicator, toast) over a data folder of the test's own, a fixed clock,
// the tables, the analytics builder writing to the JSON-lines stand-in, and readers of
// the JSON-lines files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FrameworkFixture.h"
#include "SaveTestSupport.h"
#include "engine/Core/WallClock.h"

namespace PlatformTest {

namespace fs = std::filesystem;

// 2026-03-02 15:00:00 UTC, a Monday; the local zone is UTC.
inline constexpr double FixedUtcSeconds = 1772463600.0;

class PlatformFixture : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // The next launch: a fresh runtime over the same folders (and the same prefs file).
    void Relaunch();

    fs::path Root() const { return _root; }
    fs::path AnalyticsFolder() const;
    // Every record of a JSON-lines file of the analytics folder ("events.jsonl", ...).
    std::vector<nlohmann::json> Records(const std::string& file) const;
    // The event records only ({"event", "params"}), in order.
    std::vector<nlohmann::json> Events() const;
    std::shared_ptr<Engine::ManualWallClock> Clock() const { return _clock; }

private:
    void Configure();
    fs::path _root;
    std::shared_ptr<Engine::ManualWallClock> _clock;
    std::unique_ptr<SaveTestSupport::InstalledTables> _tables;
};

}  // namespace PlatformTest
