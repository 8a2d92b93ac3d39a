#include "Framework/FileUtils.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#include "Framework/TempPath.h"
#include "engine/Core/Runtime.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace Framework {

namespace fs = std::filesystem;

namespace {

// The test hook and the generator of copy names of the current runtime.
struct FileUtilsState {
    std::function<int(FileOperation, const std::string&)> Fault;
    std::mt19937 PartialNames{std::random_device{}()};
};
FileUtilsState& S() { return Engine::Runtime::Current().Get<FileUtilsState>(); }
std::function<int(FileOperation, const std::string&)>& Fault() { return S().Fault; }

[[noreturn]] void Throw(int error, const char* what, const std::string& path) {
    throw fs::filesystem_error(what, fs::path(path), std::error_code(error, std::system_category()));
}
[[noreturn]] void Throw(int error, const char* what, const std::string& a, const std::string& b) {
    throw fs::filesystem_error(what, fs::path(a), fs::path(b), std::error_code(error, std::system_category()));
}

void CheckFault(FileOperation op, const std::string& path, const char* what) {
    const auto& fault = Fault();
    if (!fault) return;
    if (const int error = fault(op, path); error != 0) Throw(error, what, path);
}

std::string FolderOf(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Closes the descriptor when the scope ends (errors of a late close are ignored
// there; WriteFd closes explicitly to see them).
class Fd {
public:
    explicit Fd(int fd) : _fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (_fd >= 0) ::close(_fd);
    }
    int Get() const { return _fd; }
    int Release() {
        const int fd = _fd;
        _fd = -1;
        return fd;
    }

private:
    int _fd;
};

// Writes everything and flushes; on any failure the file is removed and the error
// thrown.
void WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes, int openFlags) {
    CheckFault(FileOperation::Write, path, "write");
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | openFlags, 0644));
    if (fd.Get() < 0) Throw(errno, "open", path);
    auto fail = [&](int error, const char* what) {
        ::close(fd.Release());
        ::unlink(path.c_str());
        Throw(error, what, path);
    };
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd.Get(), p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno, "write");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // fdatasync flushes the content and the size, which is all a reader needs.
    if (::fdatasync(fd.Get()) != 0) fail(errno, "fdatasync");
    if (::close(fd.Release()) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        Throw(error, "close", path);
    }
}

// A name beside `to` for a copy in progress; it never ends in ".bin", so listings of
// records do not see it.
std::string PartialNameFor(const std::string& to) {
    std::mt19937& gen = S().PartialNames;
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string name = to + ".partial";
    for (int i = 0; i < 8; ++i) name += digits[gen() % 36];
    return name;
}

// rename without replacing: RENAME_NOREPLACE, or link + unlink where the file system
// lacks it. Returns 0 or the errno.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP) return error;
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    const int linkError = errno;
    if (linkError != EPERM && linkError != ENOTSUP && linkError != EOPNOTSUPP) return linkError;
    // A file system with neither: check, then rename (one process owns these files).
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void CopyToPartialThenLink(const std::string& from, const std::string& to) {
    if (FileUtils::FileExists(to)) Throw(EEXIST, "copy", from, to);
    const auto bytes = FileUtils::ReadAllBytes(from, UINTMAX_MAX);
    const std::string partial = PartialNameFor(to);
    WriteNewFile(partial, bytes, O_EXCL);
    if (const int error = RenameNoReplace(partial, to); error != 0) {
        ::unlink(partial.c_str());
        Throw(error, "copy", from, to);
    }
}

}  // namespace

bool FileUtils::FileExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

void FileUtils::SyncFolderOf(const std::string& path) {
    const std::string folder = FolderOf(path);
    CheckFault(FileOperation::Sync, folder, "fsync");
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) Throw(errno, "open", folder);
    // Some file systems cannot flush a folder (EINVAL); their entries are as durable
    // as they get.
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) Throw(errno, "fsync", folder);
}

std::string FileUtils::WriteToTemp(std::span<const std::uint8_t> bytes) {
    const std::string path = TempPath::Get();
    WriteNewFile(path, bytes, O_EXCL);
    return path;
}

void FileUtils::WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    WriteNewFile(path, bytes, O_TRUNC);
}

std::vector<std::uint8_t> FileUtils::ReadAllBytes(const std::string& path, std::uintmax_t maxSize) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) Throw(errno, "open", path);
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0) Throw(errno, "stat", path);
    if (!S_ISREG(st.st_mode)) Throw(EISDIR, "read", path);
    if (static_cast<std::uintmax_t>(st.st_size) > maxSize) Throw(EFBIG, "read", path);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Throw(errno, "read", path);
        }
        if (n == 0) break;  // shrank while reading
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    // Grew while reading: take the rest too, within the limit.
    std::uint8_t chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            Throw(errno, "read", path);
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > maxSize) Throw(EFBIG, "read", path);
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

namespace {
// The move alone, without flushing a folder.
void MoveWithoutSync(const std::string& from, const std::string& to) {
    CheckFault(FileOperation::Move, to, "rename");
    int error = RenameNoReplace(from, to);
    if (error == EXDEV) {
        CopyToPartialThenLink(from, to);
        if (::unlink(from.c_str()) != 0) Throw(errno, "unlink", from);
        error = 0;
    }
    if (error != 0) Throw(error, "rename", from, to);
}
}  // namespace

void FileUtils::MoveNoReplace(const std::string& from, const std::string& to) {
    MoveWithoutSync(from, to);
    SyncFolderOf(to);
    if (FolderOf(from) != FolderOf(to)) SyncFolderOf(from);
}

void FileUtils::CopyNoReplace(const std::string& from, const std::string& to) {
    CheckFault(FileOperation::Copy, to, "copy");
    CopyToPartialThenLink(from, to);
    SyncFolderOf(to);
}

bool FileUtils::DeleteFile(const std::string& path) {
    CheckFault(FileOperation::Remove, path, "unlink");
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return false;
        Throw(errno, "unlink", path);
    }
    SyncFolderOf(path);
    return true;
}

void FileUtils::WriteToTemp_Backup_Swap(std::span<const std::uint8_t> bytes, const std::string& path,
                                       const std::string& backupPath) {
    // Three flushes in all: the temporary file's content before any move, the folder
    // after the moves, before the backup goes, and the folder after the backup went.
    // Until the second flush a crash leaves the old file at `path`, the old file at
    // `backupPath`, or the new file at `path` with the old one at `backupPath`: each
    // loads (the load prefers the backup, the old record, and archives the new one).
    // After the third, only the new file is there.
    const std::string temp = WriteToTemp(bytes);
    try {
        if (!FileExists(path)) {
            MoveWithoutSync(temp, path);
            SyncFolderOf(path);
            return;
        }
        MoveWithoutSync(path, backupPath);
        MoveWithoutSync(temp, path);
        SyncFolderOf(path);
    } catch (...) {
        // The old file went to the backup and the new one did not take its place: put
        // the old one back, so that no backup is left for the next load to repair; if
        // even that fails the backup stays and the load repairs it.
        if (!FileExists(path) && FileExists(backupPath)) {
            try {
                MoveNoReplace(backupPath, path);
            } catch (const std::exception& e) {
                Logger.Exception(e);
            }
        }
        ::unlink(temp.c_str());
        throw;
    }
    if (::unlink(backupPath.c_str()) != 0) {
        if (errno != ENOENT) Throw(errno, "unlink", backupPath);
        Logger.Error("백업파일이 더이상 존재하지 않습니다: " + backupPath);
        return;
    }
    // The backup's removal is flushed too before the write counts as done: a backup
    // that came back after a power loss would make the next load restore it, the
    // record before this write, and put the one just written aside in the archive.
    SyncFolderOf(path);
}

void FileUtils::SetFaultForTests(std::function<int(FileOperation, const std::string&)> fault) { Fault() = std::move(fault); }

}  // namespace Framework
