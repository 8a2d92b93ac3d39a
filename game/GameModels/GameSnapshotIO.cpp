/*
 * Turns level keys into file paths and moves snapshot bytes between those files and memory. The
 * path side builds its folder and name buffer on first use, and every path or root request passes
 * through EnsureBuffer before touching it. Loading leaves length checking to the GameSnapshot
 * constructor and handles its exception here, so callers see only true or false. File system
 * queries and removals use the error code forms, which report failure without throwing a
 * filesystem error.
 */
#include "GameModels/GameSnapshotIO.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/Core/Files.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Runtime.h"

namespace GameModels {

namespace fs = std::filesystem;


namespace {
constexpr std::size_t LevelPartLength = 10;  // the letter, four digits and ".snap"
// The buffer of the current runtime (its cache folder is read once).
struct PathBuffer {
    std::string _pathBuffer;
    std::string _root;
};
PathBuffer& S() { return Engine::Runtime::Current().Get<PathBuffer>(); }
}

void GameSnapshotPath::EnsureBuffer() {
    // A filled buffer means the root is set too, as both are laid out in the same call.
    if (!S()._pathBuffer.empty()) return;
    S()._root = Engine::Paths::TemporaryCacheFolder().string();
    if (S()._root.empty() || S()._root.back() != '/') S()._root += '/';
    S()._pathBuffer = S()._root + "N0000.snap";
}

std::string GameSnapshotPath::Get(GameBase::Nonogram::NonogramLevelKey key) {
    EnsureBuffer();
    const char letter = key.Difficulty == GameBase::Nonogram::NonogramDifficulty::Normal ? 'N' : 'H';
    // A negative index wraps to a very large number here, so it takes the branch below and never
    // reaches the digit loop.
    unsigned index = static_cast<unsigned>(key.LevelIndex);
    // No valid level has five digits; such an index gets a name of its own rather
    // than sharing another level's file.
    if (index > 9999) return S()._root + letter + std::to_string(index) + ".snap";
    // Points at the letter, counted from the end because the folder part varies in length.
    char* p = S()._pathBuffer.data() + S()._pathBuffer.size() - LevelPartLength;
    p[0] = letter;
    // Writes the lowest digit last in the name and works leftwards: 37 puts 7, 3, 0, 0 at
    // positions 4 to 1. All four are rewritten each time, so no digit of the previous level
    // remains.
    for (int d = 4; d >= 1; --d) {
        p[d] = static_cast<char>('0' + index % 10);
        index /= 10;
    }
    // Returned by value, so a later call that rewrites the buffer does not change a path already
    // handed out.
    return S()._pathBuffer;
}

const std::string& GameSnapshotPath::GetRoot() {
    EnsureBuffer();
    return S()._root;
}

bool GameSnapshotIO::Exists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool GameSnapshotIO::TryLoad(const std::string& path, GameSnapshot& snapshot) {
    snapshot = GameSnapshot();
    if (!Exists(path)) return false;
    try {
        auto bytes = Engine::Files::ReadAllBytes(path);
        // Thrown so that a failed read shares the handler and the deletion below with a file of
        // wrong length.
        if (!bytes) throw std::runtime_error("Could not read the snapshot file: " + path);
        snapshot = GameSnapshot(std::move(*bytes));
        return true;
    } catch (const std::exception& e) {
        Logger.Exception(e);
    }
    std::error_code error;
    // Removing the file keeps the same bad data from being loaded and reported again the next time
    // the level is opened.
    fs::remove(path, error);
    snapshot = GameSnapshot();
    return false;
}

bool GameSnapshotIO::Save(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (Engine::Files::WriteAtomic(path, bytes.data(), bytes.size())) return true;
    Logger.Error("스냅샷 파일을 저장하지 못했습니다: " + path);
    return false;
}

void GameSnapshotIO::Delete(GameBase::Nonogram::NonogramLevelKey key) {
    const std::string path = GameSnapshotPath::Get(key);
    std::error_code error;
    if (fs::exists(path, error) && !fs::remove(path, error))
        Logger.Error("스냅샷 파일을 지우지 못했습니다: " + path);
}

void GameSnapshotIO::DeleteAll() {
    // Temporary files of writes that were cut off go too.
    Engine::Files::RemoveStaleTemporaries(GameSnapshotPath::GetRoot());
    std::error_code error;
    // The increment sets the error code anew, so a file that could not be removed does not end the
    // sweep; only failing to open the folder or to step forward does.
    for (fs::directory_iterator it(GameSnapshotPath::GetRoot(), error), end; !error && it != end; it.increment(error)) {
        const fs::path& file = it->path();
        if (it->is_regular_file(error) && file.filename().string().ends_with(".snap")) fs::remove(file, error);
    }
}

}  // namespace GameModels
