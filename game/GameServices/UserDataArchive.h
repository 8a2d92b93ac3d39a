#pragma once
// The folder of dated copies of the player record, "UserDataArchive" in the data
// folder. A copy is named "UserData_" + the UTC time of archiving as yyMMdd_HHmmss +
// "_" + a counter of this run + ("_Faulted" for a copy that failed to load) + ".bin";
// the counter starts at a random value below 10,000,000 at the first archive of a run
// (an Engine::Runtime) and grows by one with each archive. The newest copy is the one with the greatest
// (date, time, counter). Archives are never deleted or replaced here (Debug_Clear
// aside). Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Core/DateTime.h"
#include "Core/DebugLogger.h"

namespace Engine {
class IRandomSource;
}

namespace GameServices {

enum class UserDataArchiveMode : std::uint8_t {
    Move = 0,  // the source file is moved into the folder
    Copy = 1,  // the source file is copied and stays
};

class UserDataArchive {
public:
    static inline const Core::DebugLogger Logger{"UserDataArchive"};
    static constexpr std::string_view _faultedTag = "_Faulted";
    static constexpr int ArchiveIndexLimit = 10'000'000;

    // The archive's path, or none when the source file does not exist (logged). A name
    // that is already taken is not replaced: the next counter value is used.
    // File-system failures throw std::filesystem::filesystem_error.
    static std::optional<std::string> Archive(const std::string& path, const std::string& archiveDir,
                                              UserDataArchiveMode mode, bool faulted);
    // Writes the bytes to a temporary file and moves it into the folder.
    static std::string Archive(std::span<const std::uint8_t> bytes, const std::string& archiveDir, bool faulted);

    // The path ends with "_Faulted.bin".
    static bool IsFaulted(std::string_view path);
    static bool IsNotFaulted(std::string_view path) { return !IsFaulted(path); }

    // Every "*.bin" file of the folder, in listing order; empty when there is no folder.
    static std::vector<std::string> GetArchiveFileList(const std::string& archiveDir);
    // The UTC time a name carries; false (and the default date) for a name that does
    // not parse.
    static bool TryParseArchivedDateTime(const std::string& path, Core::DateTime& dateTime);
    // The newest archive; faulted copies only when includeFaulted. Names whose date,
    // time or counter are not decimal numbers are passed over.
    static bool TryGetLatestArchivedFilePath(const std::string& archiveDir, bool includeFaulted,
                                             std::string& latestFilePath);
    // Every archive that is not faulted, newest first.
    static std::vector<std::string> GetRestorableFilesNewestFirst(const std::string& archiveDir);
    // Copies the newest archive that is not faulted to `path`, which must not exist
    // (else logged, false). False when there is no such archive.
    static bool TryRestoreWithLatestArchivedFilePath(const std::string& path, const std::string& archiveDir);
    static void Debug_Clear(const std::string& archiveDir);

    // The counter of this run; -1 until the first archive.
    static int SessionUniqueArchiveFileIndex();
    // The counter's start is drawn from a generator seeded by the operating system;
    // tests may replace it (null restores a fresh one).
    static void SetRandomSourceForTests(std::shared_ptr<Engine::IRandomSource> source);

private:
    static std::string NextArchivePath(const std::string& archiveDir, bool faulted);
};

}  // namespace GameServices
