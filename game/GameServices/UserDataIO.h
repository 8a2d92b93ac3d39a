#pragma once
// The save file "UserData.bin" in the data folder, guarded during each write by the
// backup "UserData.bin.b", and the way a record is read back. The file holds exactly
// the record's save buffer. A write goes through a flushed temporary file and moves
// that never replace a file silently, so that at every instant the save file or the
// backup holds a whole record. A load repairs an interrupted write, and every buffer
// read from disk passes the record's verifier and range checks before it is used; a
// buffer that fails goes to the archive as faulted and the newest good archive is
// tried next, so a new record is made only when no good copy is left. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Core/DebugLogger.h"
#include "GameModels/UserData.h"

namespace GameServices {

class UserDataIO {
public:
    static inline const Core::DebugLogger Logger{"UserDataIO"};
    static constexpr std::string_view _backUpExtension = ".b";
    // A save buffer is a few kilobytes; a file far larger than any record is refused
    // unread (and archived as faulted) rather than loaded into memory.
    static constexpr std::uintmax_t MaxRecordFileSize = 4u << 20;

    // The data folder + "UserData.bin", computed once per run (Engine::Runtime).
    static const std::string& GetDefaultDataPath();
    // The data folder + "UserDataArchive" + "/", computed once per run (Engine::Runtime).
    static const std::string& GetDefaultArchiveDir();

    // Stamps the record with the current time and replaces the save file with its
    // buffer; returns the bytes written. A backup left by an interrupted write is
    // repaired first: the save file and the backup both go to the archive, then the
    // write proceeds normally. File-system failures throw
    // std::filesystem::filesystem_error, leave the previous file loadable and give the
    // record its previous stamp back.
    static std::vector<std::uint8_t> Save(const std::string& path, const std::string& archiveDir,
                                          GameModels::UserData& userData);
    // True with the record read from the save file, after repairing an interrupted
    // write; when the save file is missing or fails to load, the newest good archive is
    // copied into place and loaded (archives that fail are renamed faulted). False
    // only when no good copy exists; the caller then makes a new record.
    // File-system failures other than reading throw.
    static bool TryLoad(const std::string& path, const std::string& archiveDir,
                        std::shared_ptr<GameModels::UserData>& userData);

    // Writes the record's buffer to the path as it is (no stamp, backup or archive).
    static void SaveAsIs(const std::string& path, const GameModels::UserData& userData);
    static std::string SaveAsIsToTemp(const GameModels::UserData& userData);
    // A copy of the record as it is in the archive (the losing side of a conflict).
    static void ArchiveAsIs(const GameModels::UserData& userData, const std::string& archiveDir);
    // The record in the file when there is one; a failed read or a bad buffer throws.
    static bool TryLoadAsIs(const std::string& path, std::shared_ptr<GameModels::UserData>& userData);
    // Deletes the save file, the backup and the archive folder (a developer reset).
    static void Debug_Clear(const std::string& dataPath, const std::string& archiveDir);

    // Reads and builds one record file: the size limit, the verifier and the range
    // checks. Throws what they throw.
    static std::shared_ptr<GameModels::UserData> ReadRecordFile(const std::string& path);

private:
    static void Write(const std::string& path, const std::string& archiveDir, std::span<const std::uint8_t> bytes);
    static bool TryLoadInPlace(const std::string& path, const std::string& archiveDir,
                               std::shared_ptr<GameModels::UserData>& userData);
};

}  // namespace GameServices
