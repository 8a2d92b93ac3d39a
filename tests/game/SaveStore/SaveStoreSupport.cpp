/*
 * Builds and tears down the small world each save-store test runs in, and gives the tests their
 * records and raw file access. SetUp makes the folders and the clock once, then Configure points
 * the current runtime at them and installs the tables. Relaunch swaps the runtime and calls
 * Configure again, so files and clock time carry over while in-memory state does not.
 */
#include "SaveStoreSupport.h"

#include <algorithm>
#include <fstream>

#include "Framework/FileUtils.h"
#include "Framework/TempPath.h"
#include "GameServices/UserDataArchive.h"
#include "GameServices/UserDataIO.h"
#include "engine/Core/Paths.h"
#include "support/TestRuntime.h"

namespace SaveStoreSupport {

void StoreFixture::SetUp() {
    _root = ZelTest::FreshTestFolder("test-savestore");
        fs::create_directories(_root / "data");
    _clock = std::make_shared<Engine::ManualWallClock>(FixedUtcSeconds);
    Configure();
}

void StoreFixture::Configure() {
    Engine::Paths::SetDataFolder(_root / "data");
    Engine::Paths::SetCacheFolder(_root / "cache");
    Engine::WallClock::Set(_clock);
    _tables = std::make_unique<SaveTestSupport::InstalledTables>();
}

void StoreFixture::Relaunch() {
    // The tables go while the runtime they were installed in still stands; Configure then installs
    // new ones in its successor.
    _tables.reset();
    ZelTest::RestartTestRuntime();
    Configure();
}

void StoreFixture::TearDown() {
    _tables.reset();
    // With an error code remove_all does not throw, so a folder that cannot be deleted does not
    // break the teardown.
    std::error_code ec;
    fs::remove_all(_root, ec);
}

std::string StoreFixture::DataPath() const { return GameServices::UserDataIO::GetDefaultDataPath(); }
std::string StoreFixture::ArchiveDir() const { return GameServices::UserDataIO::GetDefaultArchiveDir(); }

std::vector<std::string> StoreFixture::ArchiveNames() const {
    std::vector<std::string> names;
    for (const auto& path : GameServices::UserDataArchive::GetArchiveFileList(ArchiveDir()))
        names.push_back(fs::path(path).filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> StoreFixture::TempFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing folder sets ec and gives the end iterator, so the result is an empty list.
    for (fs::directory_iterator it(Framework::TempPath::Root(), ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    // A bare file name has an empty parent path, which create_directories must not be given.
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::shared_ptr<GameModels::UserData> RecordWithGold(int gold) {
    auto record = SaveTestSupport::FullRecord();
    record->Wallet->SetGold(GameBase::Gold(gold));
    return record;
}

int GoldOf(const GameModels::UserData& record) { return static_cast<int>(record.Wallet->Gold().Raw()); }

std::vector<std::uint8_t> Normalised(const std::vector<std::uint8_t>& bytes) {
    // Reading and writing back applies whatever Create changes in a record, so a loaded record can
    // be compared byte for byte.
    return GameModels::UserData::Create(bytes)->Flat();
}

}  // namespace SaveStoreSupport
