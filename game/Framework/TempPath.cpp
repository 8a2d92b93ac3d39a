#include "Framework/TempPath.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "engine/Core/Paths.h"
#include "engine/Core/Random.h"
#include "engine/Core/Runtime.h"

namespace Framework {

namespace fs = std::filesystem;

namespace {

std::shared_ptr<Engine::IRandomSource> SeededSource() {
    std::random_device device;
    const std::uint32_t seed = device() ^ (static_cast<std::uint32_t>(device()) << 1);
    return std::make_shared<Engine::XoshiroRandom>(seed);
}

// The folder and the name generator of the current runtime.
struct TempState {
    std::string Root;
    std::string Format;  // the next name, written over in place
    std::size_t FormatIndex = 0;
    std::shared_ptr<Engine::IRandomSource> Source = SeededSource();
};
TempState& S() { return Engine::Runtime::Current().Get<TempState>(); }

std::shared_ptr<Engine::IRandomSource>& NameSource() { return S().Source; }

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
    TempState& s = S();
    s.Root = root;
    s.Format = s.Root + "/" + std::string(TempFileNameLength, 'A');
    s.FormatIndex = s.Root.size() + 1;
}

const std::string& TempPath::Root() {
    if (S().Root.empty()) SetUp();
    return S().Root;
}

std::string TempPath::Get() {
    Root();
    TempState& s = S();
    std::error_code ec;
    // A missing folder is an error the caller sees when it writes the file.
    fs::create_directories(s.Root, ec);

    auto draw = [&s] {
        auto& source = *s.Source;
        for (int i = 0; i < TempFileNameLength; ++i) {
            const int r = source.Range(0, 36);
            s.Format[s.FormatIndex + static_cast<std::size_t>(i)] = r < 26 ? static_cast<char>('A' + r) : static_cast<char>('0' + (r - 26));
        }
        return s.Format;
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

}  // namespace Framework
