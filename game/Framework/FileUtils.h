#pragma once
// The file operations the save store is built from, each durable when it returns:
// written files are flushed to the disk before they are moved into place, and the
// folders whose entries a move or delete changed are flushed after it (the swap
// through a backup flushes its folder after both moves and again after the
// backup's removal). Moves never
// replace a file silently: a move onto a path that is taken fails (EEXIST), so a file
// that must not exist is never overwritten. Every failure throws
// std::filesystem::filesystem_error with the system's error code and leaves no
// temporary file behind. Main thread only.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "Core/DebugLogger.h"

namespace Framework {

// The steps a test may make fail (see SetFaultForTests).
enum class FileOperation { Write, Move, Copy, Remove, Sync };

class FileUtils {
public:
    static inline const Core::DebugLogger Logger{"FileUtils"};

    // Writes the bytes to a fresh temporary file (TempPath) and returns its path.
    static std::string WriteToTemp(std::span<const std::uint8_t> bytes);

    // Replaces the file at `path` with the bytes: a temporary file is written; when no
    // file is at `path` it is moved there; otherwise the file at `path` is moved to
    // `backupPath`, the temporary file to `path`, and the backup is deleted (its absence
    // is logged). At every moment `path` or `backupPath` holds a complete file. A file
    // already at `backupPath` makes the call fail before anything is moved. When the
    // second move fails, the backup is moved back to `path`.
    static void WriteToTemp_Backup_Swap(std::span<const std::uint8_t> bytes, const std::string& path,
                                        const std::string& backupPath);

    // Creates or truncates the file and writes the bytes, flushed.
    static void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes);
    // All bytes of the file. A file larger than maxSize throws (EFBIG) without reading it.
    static std::vector<std::uint8_t> ReadAllBytes(const std::string& path, std::uintmax_t maxSize);

    // Moves `from` to `to` when nothing is at `to` (else EEXIST). Works across file
    // systems by copying. Both folders are flushed.
    static void MoveNoReplace(const std::string& from, const std::string& to);
    // Copies `from` to `to` when nothing is at `to` (else EEXIST): the copy is written
    // beside `to`, flushed, and then linked into place, so `to` is whole or absent.
    static void CopyNoReplace(const std::string& from, const std::string& to);
    // Deletes the file; false when there was none.
    static bool DeleteFile(const std::string& path);
    static bool FileExists(const std::string& path);
    // Flushes the folder that holds `path`.
    static void SyncFolderOf(const std::string& path);

    // Test hook, asked before each step: a non-zero errno makes that step fail with it
    // (a full disk is ENOSPC, a read-only folder EROFS or EACCES). Null removes it.
    static void SetFaultForTests(std::function<int(FileOperation, const std::string& path)> fault);
};

}  // namespace Framework
