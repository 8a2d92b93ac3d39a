#include "engine/Core/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/Core/Runtime.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {
// The test hook of one runtime; file access itself needs no runtime.
struct HookState {
    static constexpr int RuntimeRank = 100;
    std::function<bool(const fs::path&)> BeforeRename;
};
std::atomic<unsigned> g_tempCounter{0};
}  // namespace

std::optional<std::vector<std::uint8_t>> Files::ReadAllBytes(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    try {
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        return bytes;
    } catch (const std::ios_base::failure&) {  // a read error midway
        return std::nullopt;
    }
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
    const HookState* hook = Runtime::FindCurrent<HookState>();
    if (ok && hook && hook->BeforeRename && !hook->BeforeRename(temp)) {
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

void Files::SetBeforeRenameHookForTests(std::function<bool(const fs::path&)> hook) {
    Runtime::Current().Get<HookState>().BeforeRename = std::move(hook);
}

}  // namespace Engine
