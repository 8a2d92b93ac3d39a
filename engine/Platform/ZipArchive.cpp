/*
 * Unpacks a zip file into a folder with libzip, in two passes. The first looks at each entry's
 * name, kind and declared size and writes nothing; the second creates folders and writes files,
 * counting the real bytes as they are inflated. The first failure in either pass ends the call
 * with Ok unset and a text in Error. The second pass relies on the first: it takes the names
 * collected there, by the same index, and does not test them again.
 */
#include "engine/Platform/ZipArchive.h"

#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

namespace Engine {

namespace fs = std::filesystem;

namespace {

struct ArchiveCloser {
    // Closes without writing changes back, which is all a read-only archive needs.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The returned string is a copy; the original text belongs to the archive and goes when that is
// closed.
std::string ZipError(zip_t* z) { return zip_strerror(z); }

bool IsSymlink(zip_t* z, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0) return false;
    if (opsys != ZIP_OPSYS_UNIX) return false;
    // For entries made on Unix the upper 16 bits hold the file mode: 0xA1FF0000 shifted by 16
    // gives 0xA1FF, octal 120777, a symbolic link.
    return S_ISLNK(static_cast<mode_t>(attributes >> 16));
}

}  // namespace

// Splits the name at each slash and judges whole parts. "a/../b" is refused although it would stay
// inside, while "a..b" passes. At least one part must name something, so "./" is refused and the
// folder name "a/" passes.
bool ZipArchive::IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    std::size_t start = 0;
    bool any = false;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part == "..") return false;
        if (!part.empty() && part != ".") any = true;
        start = end + 1;
    }
    return any;
}

ZipResult ZipArchive::ExtractAll(const fs::path& zipFile, const fs::path& targetFolder, const ZipLimits& limits) {
    ZipResult result;
    int errorCode = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(zipFile.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &errorCode));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        // The text belongs to error, so it is copied into the result before zip_error_fini
        // releases it.
        result.Error = "cannot open " + zipFile.string() + ": " + zip_error_strerror(&error);
        zip_error_fini(&error);
        return result;
    }
    zip_t* z = archive.get();
    const zip_int64_t count = zip_get_num_entries(z, 0);
    if (count < 0) {
        result.Error = "cannot list " + zipFile.string() + ": " + ZipError(z);
        return result;
    }

    // Negative counts have returned above, so the cast keeps the value. Testing here bounds both
    // the reserve and the loops below.
    if (static_cast<std::uint64_t>(count) > limits.MaxEntries) {
        result.Error = "refused archive: " + std::to_string(count) + " entries, more than the limit of " +
                       std::to_string(limits.MaxEntries);
        return result;
    }

    // Check every name and declared size first, so a refused archive writes nothing.
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    std::uint64_t declaredTotal = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!raw) {
            result.Error = "entry " + std::to_string(i) + " has no name: " + ZipError(z);
            return result;
        }
        std::string name(raw);
        if (!IsSafeEntryName(name)) {
            result.Error = "refused entry \"" + name + "\": it leaves the target folder";
            return result;
        }
        if (IsSymlink(z, static_cast<zip_uint64_t>(i))) {
            result.Error = "refused entry \"" + name + "\": symbolic link";
            return result;
        }
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The size field has a meaning only when libzip marks it valid; without it the limits
        // below could not be applied.
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
            result.Error = "entry \"" + name + "\" has no size: " + ZipError(z);
            return result;
        }
        if (stat.size > limits.MaxEntryBytes) {
            result.Error = "refused entry \"" + name + "\": " + std::to_string(stat.size) +
                           " bytes, more than the limit of " + std::to_string(limits.MaxEntryBytes);
            return result;
        }
        declaredTotal += stat.size;
        // Tested after each addition: with a limit of 100, entries of 60 and 50 bytes stop at the
        // second, at 110.
        if (declaredTotal > limits.MaxTotalBytes) {
            result.Error = "refused archive: more than the limit of " + std::to_string(limits.MaxTotalBytes) +
                           " bytes in all";
            return result;
        }
        names.push_back(std::move(name));
    }

    std::error_code ec;
    // From here on the disk is changed, and a failure leaves in place what has already been
    // written.
    fs::create_directories(targetFolder, ec);
    if (ec) {
        result.Error = "cannot create " + targetFolder.string() + ": " + ec.message();
        return result;
    }
    std::vector<char> buffer(64 * 1024);
    // Sizes are counted again while inflating: a declared size may lie.
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const std::string& name = names[static_cast<std::size_t>(i)];
        // This only tidies the path, such as "a/./b" to "a/b"; the name holds no ".." part, as the
        // first pass refused those.
        const fs::path out = (targetFolder / fs::path(name)).lexically_normal();
        // A trailing slash marks a folder. back() needs a non-empty name, which the first pass
        // ensures.
        if (name.back() == '/') {
            fs::create_directories(out, ec);
            if (ec) {
                result.Error = "cannot create " + out.string() + ": " + ec.message();
                return result;
            }
            continue;
        }
        // An archive need not list its folders, so the parent is created for each file; one that
        // already exists is no error.
        fs::create_directories(out.parent_path(), ec);
        if (ec) {
            result.Error = "cannot create " + out.parent_path().string() + ": " + ec.message();
            return result;
        }
        std::unique_ptr<zip_file_t, FileCloser> in(zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0));
        if (!in) {
            result.Error = "cannot read entry \"" + name + "\": " + ZipError(z);
            return result;
        }
        // trunc replaces an existing file, so of two entries with the same name the later one
        // stays.
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        if (!file) {
            result.Error = "cannot write " + out.string();
            return result;
        }
        std::uint64_t entryBytes = 0;
        for (;;) {
            zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
            if (n < 0) {
                result.Error = "cannot read entry \"" + name + "\": " + zip_file_strerror(in.get());
                return result;
            }
            if (n == 0) break;
            entryBytes += static_cast<std::uint64_t>(n);
            total += static_cast<std::uint64_t>(n);
            // Both limits are tested before the write, so the chunk that passes one never reaches
            // the file.
            if (entryBytes > limits.MaxEntryBytes) {
                result.Error = "refused entry \"" + name + "\": more than the limit of " +
                               std::to_string(limits.MaxEntryBytes) + " bytes";
                return result;
            }
            if (total > limits.MaxTotalBytes) {
                result.Error = "refused archive: more than the limit of " + std::to_string(limits.MaxTotalBytes) +
                               " bytes in all";
                return result;
            }
            file.write(buffer.data(), static_cast<std::streamsize>(n));
            if (!file) {
                result.Error = "cannot write " + out.string();
                return result;
            }
        }
        file.close();
        // close flushes the stream's buffer, so a write error may appear only now.
        if (!file) {
            result.Error = "cannot write " + out.string();
            return result;
        }
    }
    result.Ok = true;
    return result;
}

}  // namespace Engine
