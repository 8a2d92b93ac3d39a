#pragma once
// Shared pieces of the save-store tests: a fixture that gives each test its own data
// and cache folders and a fixed clock (in the test's own Engine::Runtime, so the store
// keeps nothing from another test), and the next launch; a scripted random source;
// small file helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameModels/UserData.h"
#include "GameServices/ICloudSaveManager.h"
#include "SaveTestSupport.h"
#include "engine/Core/Random.h"
#include "engine/Core/WallClock.h"

namespace SaveStoreSupport {

namespace fs = std::filesystem;

// Range() answers from the script (clamped into the asked range), then min.
class ScriptedRandom final : public Engine::IRandomSource {
public:
    explicit ScriptedRandom(std::vector<int> values) : _values(values.begin(), values.end()) {}
    int Range(int min, int maxExclusive) override {
        if (_values.empty()) return min;
        const int v = _values.front();
        _values.pop_front();
        return v < min ? min : (v >= maxExclusive ? maxExclusive - 1 : v);
    }
    float Value() override { return 0.5f; }

private:
    std::deque<int> _values;
};

// A cloud provider whose state the test sets; it records what is sent.
class FakeProvider final : public GameServices::ICloudStorageProvider {
public:
    bool Enabled() const override { return IsEnabled; }
    std::optional<std::string> GetUserData() const override { return Text; }
    Engine::Task<bool> SetUserDataAsync(std::string value) override {
        Sent.push_back(value);
        Text = value;
        co_return Answer;
    }
    bool IsEnabled = true;
    bool Answer = true;
    std::optional<std::string> Text;
    std::vector<std::string> Sent;
};

// 2024-05-17 09:30:05 UTC.
inline constexpr double FixedUtcSeconds = 1715938205.0;

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The next launch: a new runtime with the same folders, clock and tables (the files
    // stay; whatever else the test set up must be set up again).
    void Relaunch();

    std::string DataPath() const;
    std::string BackupPath() const { return DataPath() + ".b"; }
    std::string ArchiveDir() const;
    std::vector<std::string> ArchiveNames() const;  // file names, sorted
    std::vector<std::string> TempFiles() const;

    fs::path _root;
    std::shared_ptr<Engine::ManualWallClock> _clock;
    std::unique_ptr<SaveTestSupport::InstalledTables> _tables;

private:
    void Configure();
};

std::vector<std::uint8_t> ReadFile(const fs::path& path);
void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes);
// A record whose gold tells it apart.
std::shared_ptr<GameModels::UserData> RecordWithGold(int gold);
int GoldOf(const GameModels::UserData& record);
// The bytes UserData::Flat gives for the record read back from `bytes` (what a load
// of those bytes must give).
std::vector<std::uint8_t> Normalised(const std::vector<std::uint8_t>& bytes);

}  // namespace SaveStoreSupport
