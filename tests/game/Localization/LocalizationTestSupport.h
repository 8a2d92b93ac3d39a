#pragma once
// Shared helpers of the localisation tests: a fresh preference store and pack state
// per test, temporary folders, zip archives made on the fly and a small HTTP server
// on 127.0.0.1.
#include <gtest/gtest.h>
#include <zip.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Localization/FontStyle.h"
#include "Localization/GameLanguage.h"
#include "Localization/LangPackCache.h"
#include "Localization/TextSetType.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Core/Paths.h"
#include "engine/Platform/SystemLanguage.h"
#include "support/TestRuntime.h"

namespace LocalizationTests {

namespace fs = std::filesystem;

inline fs::path Fixtures() { return fs::path(ZEL_FIXTURES_DIR) / "localization"; }
inline fs::path GeneratedAssets() { return fs::path(ZEL_BINARY_DIR) / "assets"; }

inline void WriteFile(const fs::path& p, const std::string& content) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A folder that is removed with the object.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        _path = fs::temp_directory_path() / ("zel-loc-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(_path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// Each test starts (in its own runtime: no resolved language, empty caches) with an
// empty preference store, English as the system language, a temporary data folder and
// the fixture's built-in resources.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { Configure(); }
    // The next launch: a new runtime that keeps the preference store (and the files).
    void Relaunch() {
        ZelTest::RestartTestRuntime();
        Configure();
    }
    fs::path DataFolder() const { return _data.Path() / "data"; }

    TempDir _data;
    std::shared_ptr<Engine::PreferenceStore> _prefs = std::make_shared<Engine::PreferenceStore>();

private:
    void Configure() {
        Engine::PlayerPrefs::Use(_prefs);
        Engine::SystemLocale::SetLanguageOverride(Engine::SystemLanguage::English);
        Engine::Paths::SetDataFolder(_data.Path() / "data");
        Engine::Paths::SetAssetsFolder(_data.Path() / "no-assets");
        Engine::Paths::SetGeneratedAssetsFolder(Fixtures() / "builtin");
    }
};

// Builds a zip archive entry by entry; names are written exactly as given.
class ZipBuilder {
public:
    struct Entry {
        std::string Name;
        std::string Content;
        bool Symlink = false;
    };
    ZipBuilder& Add(std::string name, std::string content) {
        _entries.push_back({std::move(name), std::move(content), false});
        return *this;
    }
    ZipBuilder& AddSymlink(std::string name, std::string target) {
        _entries.push_back({std::move(name), std::move(target), true});
        return *this;
    }
    // Every file of a whole pack whose texts say which language they are in.
    ZipBuilder& AddWholePack(const std::string& marker) {
        for (const auto& set : Localization::TextSetTypeUtils::All) {
            const std::string name(set.Name);
            std::string keys;
            if (set.Type == Localization::TextSetType::Common) {
                const std::uint32_t k = 145515825u;  // Common.Button_Confirm
                for (int b = 0; b < 4; ++b) keys += static_cast<char>((k >> (8 * b)) & 0xFF);
            }
            Add("_TextSets/" + name + ".bin", keys);
            for (auto lang : Localization::GameLanguageUtils::MemberNames) {
                const std::string text = set.Type == Localization::TextSetType::Common
                                             ? marker + " " + std::string(lang)
                                             : "";
                Add(std::string(lang) + "/" + name + ".txt", text);
            }
        }
        return *this;
    }
    void Write(const fs::path& file) const {
        int error = 0;
        zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(z, nullptr);
        for (const auto& e : _entries) {
            zip_source_t* src = zip_source_buffer(z, e.Content.data(), e.Content.size(), 0);
            ASSERT_NE(src, nullptr);
            const zip_int64_t index = zip_file_add(z, e.Name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
            ASSERT_GE(index, 0) << e.Name << ": " << zip_strerror(z);
            if (e.Symlink)
                zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                 static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
        ASSERT_EQ(zip_close(z), 0);
    }
    std::string Bytes() const {
        TempDir dir;
        Write(dir.Path() / "a.zip");
        return ReadFile(dir.Path() / "a.zip");
    }

private:
    std::vector<Entry> _entries;
};

// A small HTTP/1.0 server on 127.0.0.1 that answers GETs from a table of paths.
class TestHttpServer {
public:
    struct Response {
        int Status = 200;
        std::string Body;
    };
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    void Serve(const std::string& path, Response response);
    // "http://127.0.0.1:<port>/"
    std::string BaseUrl() const;
    int RequestCount() const { return _requests.load(); }
    std::vector<std::string> RequestedPaths() const;

private:
    void Run();
    void Handle(int client);

    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    mutable std::mutex _mutex;
    std::map<std::string, Response> _responses;
    std::vector<std::string> _paths;
    std::thread _thread;
};

}  // namespace LocalizationTests
