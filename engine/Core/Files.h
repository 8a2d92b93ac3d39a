#pragma once
// Small file helpers. WriteAtomic writes a temporary file beside the target, flushes
// it, renames it over the target and flushes the folder, so a crash leaves either the
// old or the new file, never a torn one. The temporary file is named
// "<target>.tmp<process id>_<n>"; those a killed writer left behind are removed when
// the folder is next written through WriteAtomic or cleaned by RemoveStaleTemporaries.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Files {
public:
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path);
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path);
    // Creates missing parent folders. Returns false (and leaves the target as it
    // was) when anything fails.
    static bool WriteAtomic(const std::filesystem::path& path, const void* data, std::size_t size);
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view text) {
        return WriteAtomic(path, text.data(), text.size());
    }
    static bool WriteAtomic(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
        return WriteAtomic(path, bytes.data(), bytes.size());
    }

    // Removes the temporary files of interrupted WriteAtomic calls directly in
    // `folder`: those of processes that no longer run, and this process's own that no
    // write is using. Returns how many were removed.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder);
    // Whether a file name is that of a WriteAtomic temporary file.
    static bool IsTemporaryName(std::string_view fileName);
    // Flushes a folder's entries (a rename in it) to the disk. False on failure.
    static bool SyncFolder(const std::filesystem::path& folder);

    // Test hook: called after the temporary file is written and before the rename;
    // returning false makes the write fail there, as a crash would.
    static void SetBeforeRenameHookForTests(std::function<bool(const std::filesystem::path& temp)> hook);
    // Test hook: called with each folder SyncFolder flushes and whether it succeeded.
    static void SetFolderSyncHookForTests(std::function<void(const std::filesystem::path& folder, bool ok)> hook);
};

}  // namespace Engine
