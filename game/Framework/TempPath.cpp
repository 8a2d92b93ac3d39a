#include "Framework/TempPath.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "engine/Core/Paths.h"
#include "engine/Core/Random.h"

namespace Framework {

namespace fs = std::filesystem;

std::string TempPath::_root;
std::string TempPath::_format;
std::size_t TempPath::_formatIndex = 0;

namespace {

std::shared_ptr<Engine::IRandomSource> SeededSource() {
    std::random_device device;
    const std::uint32_t seed = device() ^ (static_cast<std::uint32_t>(device()) << 1);
    return std::make_shared<Engine::XoshiroRandom>(seed);
}

std::shared_ptr<Engine::IRandomSource>& NameSource() {
    static std::shared_ptr<Engine::IRandomSource> source = SeededSource();
    return source;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

void TempPath::SetUp() {
    std::string root = Engine::Paths::TemporaryCacheFolder().string();
    if (root.empty() || root.back() != '/') root += '/';
    root += "Zelmora_Temp";
    std::error_code ec;
    // Whatever an earlier run left behind goes now; a failure to delete is not fatal
    // (fresh names never clash with what stays).
    if (fs::exists(root, ec)) fs::remove_all(root, ec);
    _root = root;
    _format = _root + "/" + std::string(TempFileNameLength, 'A');
    _formatIndex = _root.size() + 1;
}

const std::string& TempPath::Root() {
    if (_root.empty()) SetUp();
    return _root;
}

std::string TempPath::Get() {
    Root();
    std::error_code ec;
    // A missing folder is an error the caller sees when it writes the file.
    fs::create_directories(_root, ec);

    auto draw = [] {
        auto& source = *NameSource();
        for (int i = 0; i < TempFileNameLength; ++i) {
            const int r = source.Range(0, 36);
            _format[_formatIndex + static_cast<std::size_t>(i)] = r < 26 ? static_cast<char>('A' + r) : static_cast<char>('0' + (r - 26));
        }
        return _format;
    };
    std::string path = draw();
    if (Exists(path)) {
        Logger.Error("주어진 경로에 임시 파일이 이미 존재합니다. 다시 시도합니다.");
        path = draw();
        if (Exists(path)) {
            Logger.Error("주어진 경로에 임시 파일이 여전히 존재합니다. 삭제 후 진행합니다.");
            fs::remove_all(path, ec);
        }
    }
    return path;
}

void TempPath::SetRandomSourceForTests(std::shared_ptr<Engine::IRandomSource> source) {
    NameSource() = source ? std::move(source) : SeededSource();
}

void TempPath::ResetForTests() {
    _root.clear();
    _format.clear();
    _formatIndex = 0;
}

}  // namespace Framework
