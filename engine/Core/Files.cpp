#include "engine/Core/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/Core/Runtime.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {
// The test hook of one runtime; file access itself needs no runtime.
struct HookState {
    static constexpr int RuntimeRank = 100;
    std::function<bool(const fs::path&)> BeforeRename;
    std::function<void(const fs::path&, bool)> FolderSynced;
};
std::atomic<unsigned> g_tempCounter{0};

// The temporary files this process is writing now, which a cleaner must leave alone.
// Kept for the process, not per runtime, as the temporary names are: they carry the
// process id, writers need no runtime and may run on any thread.
std::mutex& InFlightMutex() {
    static std::mutex m;
    return m;
}
std::set<fs::path>& InFlight() {
    static std::set<fs::path> s;
    return s;
}

// The process id in a temporary file name "<target>.tmp<pid>_<n>"; -1 when the name
// is not one.
long TemporaryOwner(std::string_view name) {
    const std::size_t at = name.rfind(".tmp");
    if (at == std::string_view::npos || at == 0) return -1;
    const std::string_view rest = name.substr(at + 4);
    const std::size_t underscore = rest.find('_');
    if (underscore == std::string_view::npos) return -1;
    const std::string_view pid = rest.substr(0, underscore), counter = rest.substr(underscore + 1);
    auto digits = [](std::string_view t, std::size_t most) {
        if (t.empty() || t.size() > most) return false;
        for (char c : t)
            if (c < '0' || c > '9') return false;
        return true;
    };
    if (!digits(pid, 9) || !digits(counter, 10)) return -1;
    return std::stol(std::string(pid));
}

bool ProcessRuns(long pid) {
    if (pid <= 0) return false;
    if (::kill(static_cast<pid_t>(pid), 0) == 0) return true;
    return errno == EPERM;  // it runs, under another user
}
}  // namespace

bool Files::IsTemporaryName(std::string_view fileName) { return TemporaryOwner(fileName) >= 0; }

int Files::RemoveStaleTemporaries(const fs::path& folder) {
    const long self = static_cast<long>(::getpid());
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        const long owner = TemporaryOwner(file.filename().string());
        if (owner < 0) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (owner == self) {
            std::lock_guard lock(InFlightMutex());
            if (InFlight().count(file)) continue;
        } else if (ProcessRuns(owner)) {
            continue;
        }
        std::error_code removeError;
        if (fs::remove(file, removeError)) ++removed;
    }
    return removed;
}

bool Files::SyncFolder(const fs::path& folder) {
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    bool ok = false;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ok = ::fsync(fd) == 0 || errno == EINVAL;  // EINVAL: the file system keeps no folder to flush
        ::close(fd);
    }
    if (const HookState* hook = Runtime::FindCurrent<HookState>(); hook && hook->FolderSynced) hook->FolderSynced(dir, ok);
    return ok;
}

std::optional<std::vector<std::uint8_t>> Files::ReadAllBytes(const fs::path& path) {
    // One open, one fstat and reads of the size it gives (files that grow meanwhile are
    // read to their end).
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) : 0);
    size_t used = 0;
    std::uint8_t more[4096];
    for (;;) {
        const bool full = used == bytes.size();
        ssize_t n = full ? ::read(fd, more, sizeof more) : ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;  // a read error midway
        }
        if (n == 0) break;
        if (full) bytes.insert(bytes.end(), more, more + n);
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(used);
    return bytes;
}

std::optional<std::string> Files::ReadAllText(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    try {
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        return text;
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
}

bool Files::WriteAtomic(const fs::path& path, const void* data, std::size_t size) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    RemoveStaleTemporaries(path.parent_path());
    fs::path temp = path;
    temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(g_tempCounter++);
    {
        std::lock_guard lock(InFlightMutex());
        InFlight().insert(temp);
    }
    struct Done {
        const fs::path& Temp;
        ~Done() {
            std::lock_guard lock(InFlightMutex());
            InFlight().erase(Temp);
        }
    } done{temp};
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const auto* p = static_cast<const char*>(data);
    std::size_t left = size;
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    const HookState* hook = Runtime::FindCurrent<HookState>();
    if (ok && hook && hook->BeforeRename && !hook->BeforeRename(temp)) {
        // A simulated crash: the temporary file stays behind, the target is untouched.
        return false;
    }
    if (ok) {
        fs::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        return false;
    }
    // The rename is on the disk only once the folder is flushed. The new file is in
    // place either way, so a failed flush is not reported as a failed write.
    SyncFolder(path.parent_path());
    return true;
}

void Files::SetBeforeRenameHookForTests(std::function<bool(const fs::path&)> hook) {
    Runtime::Current().Get<HookState>().BeforeRename = std::move(hook);
}
void Files::SetFolderSyncHookForTests(std::function<void(const fs::path&, bool)> hook) {
    Runtime::Current().Get<HookState>().FolderSynced = std::move(hook);
}

}  // namespace Engine
