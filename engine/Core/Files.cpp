#include "engine/Core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

namespace {
std::function<bool(const fs::path&)>& Hook() {
    static std::function<bool(const fs::path&)> h;
    return h;
}
std::atomic<unsigned> g_tempCounter{0};
}  // namespace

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
    fs::path temp = path;
    temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(g_tempCounter++);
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
    if (ok && Hook() && !Hook()(temp)) {
        // A simulated crash: the temporary file stays behind, the target is untouched.
        return false;
    }
    if (ok) {
        fs::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(temp, ec);
    return ok;
}

void Files::SetBeforeRenameHookForTests(std::function<bool(const fs::path&)> hook) { Hook() = std::move(hook); }

}  // namespace Engine
