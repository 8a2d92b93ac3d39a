#pragma once
// Zip extraction on libzip. Every entry name is checked before anything is written:
// an archive with an absolute entry, an entry that climbs out of the target folder
// ("..") or a symbolic link is refused as a whole.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

struct ZipResult {
    bool Ok = false;
    std::string Error;  // why it failed (empty on success)
};

class ZipArchive {
public:
    // Extracts every entry of `zipFile` below `targetFolder` (created when missing).
    // On failure the target may hold part of the archive; the caller removes it.
    static ZipResult ExtractAll(const std::filesystem::path& zipFile, const std::filesystem::path& targetFolder);
    // Whether an entry name stays inside the folder it is extracted into.
    static bool IsSafeEntryName(std::string_view name);
};

}  // namespace Engine
