/*
 * Files a save under a unique, sortable name in an archive folder, and finds, parses and restores
 * what was filed there. Both Archive overloads end in the same loop, which asks NextArchivePath
 * for names until one is free; the byte form only puts a temporary file in front. The look-ups for
 * restoring share one listing and one name parser, so the name alone, not the file's time or
 * content, decides age and fault state. The counter and its random source live in the current
 * runtime, so archives of one run draw on one sequence.
 */
#include "GameServices/UserDataArchive.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <tuple>

#include "Core/Chrono.h"
#include "Core/Exceptions.h"
#include "Framework/FileUtils.h"
#include "engine/Core/Random.h"
#include "engine/Core/Runtime.h"

namespace GameServices {

namespace fs = std::filesystem;
using Framework::FileUtils;

namespace {

std::shared_ptr<Engine::IRandomSource> SeededSource() {
    std::random_device device;
    return std::make_shared<Engine::XoshiroRandom>(device());
}

// The counter of the current runtime (one run) and the generator of its start.
struct ArchiveCounter {
    // -1 means that no start has been drawn yet; NextArchivePath draws one when it sees this
    // value.
    int SessionUniqueArchiveFileIndex = -1;
    std::shared_ptr<Engine::IRandomSource> Source = SeededSource();
};
ArchiveCounter& S() { return Engine::Runtime::Current().Get<ArchiveCounter>(); }

std::shared_ptr<Engine::IRandomSource>& IndexSource() { return S().Source; }

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Empty parts are kept, so n separators give n + 1 parts: UserData_240131_235959_42_Faulted gives
// five, with the counter at index 3. The parts are views into s, whose characters must outlive
// them.
std::vector<std::string_view> Split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(separator, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

// A whole decimal number, nothing else.
bool ParseInt(std::string_view text, long long& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so without the end check 12x would
    // pass as 12. It takes a leading minus but no plus or space, and reports a number too large
    // for long long as an error.
    return error == std::errc() && end == text.data() + text.size();
}

std::string StemOf(const std::string& path) { return fs::path(path).stem().string(); }

using ArchiveOrder = std::tuple<long long, long long, long long>;

// (date, time, counter) of an archive name, when it is one.
bool TryReadOrder(const std::string& path, bool includeFaulted, ArchiveOrder& order) {
    if (!EndsWith(path, ".bin")) return false;
    const std::string stem = StemOf(path);
    if (stem.rfind("UserData_", 0) != 0) return false;
    if (!includeFaulted && EndsWith(stem, UserDataArchive::_faultedTag)) return false;
    const auto fields = Split(stem, '_');
    long long date = 0, time = 0, counter = 0;
    if (fields.size() < 4 || !ParseInt(fields[1], date) || !ParseInt(fields[2], time) || !ParseInt(fields[3], counter))
        return false;
    // Tuples compare field by field, so the counter decides only between copies of the same
    // second: (240201, 0, 3) is newer than (240131, 235959, 7).
    order = {date, time, counter};
    return true;
}

}  // namespace

std::string UserDataArchive::NextArchivePath(const std::string& archiveDir, bool faulted) {
    int& index = S().SessionUniqueArchiveFileIndex;
    if (index == -1) index = IndexSource()->Range(0, ArchiveIndexLimit);
    const Core::DateTime now = Core::Chrono::UtcNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d_%02d%02d%02d", now.Year() % 100, now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    std::string path = archiveDir + "/UserData_" + stamp + "_" + std::to_string(index);
    // The counter moves on even if the caller finds the name taken, which is what makes the retry
    // in Archive ask for a different one.
    ++index;
    // The tag goes behind the counter and before the extension: the counter stays the fourth
    // field, and the suffix tests for faulted copies match.
    if (faulted) path += _faultedTag;
    path += ".bin";
    return path;
}

std::optional<std::string> UserDataArchive::Archive(const std::string& path, const std::string& archiveDir,
                                                    UserDataArchiveMode mode, bool faulted) {
    if (!FileUtils::FileExists(path)) {
        Logger.Error("주어진 파일이 존재하지 않습니다. 아카이브 요청을 무시합니다.");
        return std::nullopt;
    }
    fs::create_directories(archiveDir);
    // A taken name is never replaced (that would lose the copy there): the next counter
    // value is tried. Within one run the counter makes every name new, so this only
    // meets files of another run in the same second.
    for (int attempt = 0;; ++attempt) {
        const std::string archivePath = NextArchivePath(archiveDir, faulted);
        if (FileUtils::FileExists(archivePath)) {
            Logger.Error("이미 주어진 경로에 아카이브된 파일이 존재합니다. 다음 번호로 바꿉니다: " + archivePath);
            continue;
        }
        try {
            if (mode == UserDataArchiveMode::Copy) {
                FileUtils::CopyNoReplace(path, archivePath);
            } else {
                FileUtils::MoveNoReplace(path, archivePath);
                if (FileUtils::FileExists(path)) Logger.Error("파일을 옮겼음에도 불구하고 아직도 파일이 존재합니다.");
            }
        } catch (const fs::filesystem_error& e) {
            // Taken between the check and the move: try the next name.
            if (e.code() == std::errc::file_exists && attempt < 100) continue;
            // Other file-system errors leave here, and so does file_exists once attempt has
            // reached 100.
            throw;
        }
        return archivePath;
    }
}

std::string UserDataArchive::Archive(std::span<const std::uint8_t> bytes, const std::string& archiveDir, bool faulted) {
    const std::string temp = FileUtils::WriteToTemp(bytes);
    try {
        return *Archive(temp, archiveDir, UserDataArchiveMode::Move, faulted);
    } catch (...) {
        // The non-throwing remove keeps a failed clean-up from replacing the exception that is
        // being passed on.
        std::error_code ec;
        fs::remove(temp, ec);
        throw;
    }
}

bool UserDataArchive::IsFaulted(std::string_view path) { return EndsWith(path, "_Faulted.bin"); }

std::vector<std::string> UserDataArchive::GetArchiveFileList(const std::string& archiveDir) {
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(archiveDir, ec)) return files;
    for (fs::directory_iterator it(archiveDir, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code, because the loop ends when ec is set: an entry whose type cannot be
        // read is skipped and the listing goes on.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (it->path().extension() != ".bin") continue;
        files.push_back(it->path().string());
    }
    return files;
}

bool UserDataArchive::TryParseArchivedDateTime(const std::string& path, Core::DateTime& dateTime) {
    try {
        const std::string stem = StemOf(path);
        const auto fields = Split(stem, '_');
        long long a = 0, b = 0;
        // Thrown into the catch below, so a bad name ends like other failures here: logged,
        // default date, false. The prefix and the counter are not checked.
        if (fields.size() < 3 || !ParseInt(fields[1], a) || !ParseInt(fields[2], b))
            throw Core::FormatException("The archive name does not hold a date and a time: " + path);
        // Two-digit pairs are cut out by division: 240131 gives 2000 + 24, 2401 % 100 = 1 and 31;
        // 235959 gives 23, 59 and 59.
        dateTime = Core::DateTime(static_cast<int>(2000 + a / 10000), static_cast<int>((a / 100) % 100),
                                  static_cast<int>(a % 100), static_cast<int>(b / 10000), static_cast<int>((b / 100) % 100),
                                  static_cast<int>(b % 100), 0, Core::DateTimeKind::Utc);
        return true;
    } catch (const std::exception& e) {
        Logger.Exception(e);
        dateTime = Core::DateTime();
        return false;
    }
}

bool UserDataArchive::TryGetLatestArchivedFilePath(const std::string& archiveDir, bool includeFaulted,
                                                   std::string& latestFilePath) {
    latestFilePath.clear();
    std::error_code ec;
    if (!fs::is_directory(archiveDir, ec)) return false;
    ArchiveOrder newest{-1, -1, -1};
    bool found = false;
    for (const std::string& file : GetArchiveFileList(archiveDir)) {
        ArchiveOrder order;
        if (!TryReadOrder(file, includeFaulted, order)) continue;
        // Strictly greater, so of two equal keys the first one listed stays. The start value of -1
        // lies below any stamp NextArchivePath writes.
        if (order > newest) {
            newest = order;
            latestFilePath = file;
            found = true;
        }
    }
    return found;
}

std::vector<std::string> UserDataArchive::GetRestorableFilesNewestFirst(const std::string& archiveDir) {
    std::vector<std::pair<ArchiveOrder, std::string>> entries;
    for (const std::string& file : GetArchiveFileList(archiveDir)) {
        ArchiveOrder order;
        if (TryReadOrder(file, false, order)) entries.emplace_back(order, file);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> files;
    for (auto& e : entries) files.push_back(std::move(e.second));
    return files;
}

bool UserDataArchive::TryRestoreWithLatestArchivedFilePath(const std::string& path, const std::string& archiveDir) {
    if (FileUtils::FileExists(path)) {
        Logger.Error("복원을 원하는 경로에 이미 파일이 존재합니다: " + path);
        return false;
    }
    std::string latest;
    if (!TryGetLatestArchivedFilePath(archiveDir, false, latest)) return false;
    // Copied, not moved, so the archive keeps its file. The content is not read here.
    FileUtils::CopyNoReplace(latest, path);
    return true;
}

void UserDataArchive::Debug_Clear(const std::string& archiveDir) {
    std::error_code ec;
    if (fs::exists(archiveDir, ec)) fs::remove_all(archiveDir);
}

void UserDataArchive::SetRandomSourceForTests(std::shared_ptr<Engine::IRandomSource> source) {
    // A new source matters only before the first archive of the run, since the start is drawn once
    // and this call does not reset the counter.
    IndexSource() = source ? std::move(source) : SeededSource();
}

int UserDataArchive::SessionUniqueArchiveFileIndex() { return S().SessionUniqueArchiveFileIndex; }

}  // namespace GameServices
