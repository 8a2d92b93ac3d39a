#pragma once
// Zip extraction on libzip. Every entry name is checked before anything is written:
// an archive with an absolute entry, an entry that climbs out of the target folder
// ("..") or a symbolic link is refused as a whole. Size limits keep a small download
// from filling the disk: an archive with too many entries, or whose entries (as
// declared, and as actually inflated) are too large one by one or together, is
// refused.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

struct ZipResult {
    bool Ok = false;
    std::string Error;  // why it failed (empty on success)
};

// Far above any archive the game installs (a language pack is a few megabytes in
// under a thousand files).
struct ZipLimits {
    std::uint64_t MaxEntries = 20000;
    std::uint64_t MaxEntryBytes = std::uint64_t{64} << 20;
    std::uint64_t MaxTotalBytes = std::uint64_t{256} << 20;
};

class ZipArchive {
public:
    // Extracts every entry of `zipFile` below `targetFolder` (created when missing).
    // On failure the target may hold part of the archive; the caller removes it.
    static ZipResult ExtractAll(const std::filesystem::path& zipFile, const std::filesystem::path& targetFolder,
                                const ZipLimits& limits = {});
    // Whether an entry name stays inside the folder it is extracted into.
    static bool IsSafeEntryName(std::string_view name);
};

}  // namespace Engine
