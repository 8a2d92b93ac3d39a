// The language-pack download against a local HTTP server, with zips made on the fly.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Localization/LangPackCache.h"
#include "Localization/LangPackLocator.h"
#include "Localization/LanguageDeferredUpdater.h"
#include "LocalizationTestSupport.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Platform/ZipArchive.h"

using namespace Localization;
namespace fs = std::filesystem;
using LocalizationTests::TestHttpServer;
using LocalizationTests::ZipBuilder;

namespace {

// Each test runs against its own server, which starts without pages and without counted requests.
// UpdateAsync starts the work, RunUntilIdle turns the main loop until it has finished, and then
// the test looks at the disk, the preference, the log and the texts.
class LanguageDeferredUpdaterTest : public LocalizationTests::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        // The updater is used through static calls, so its domain outlives a test. Setting it each
        // time matters because one test points it at a dead port.
        LanguageDeferredUpdater::SetDomain(_server.BaseUrl());
    }
    // Runs frames until the update has finished on the main thread.
    void RunUntilIdle() {
        // The deadline turns a stuck download into a failed test instead of a run that never ends.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (LanguageDeferredUpdater::IsProcessing() && std::chrono::steady_clock::now() < deadline) {
            // The update finishes on the main thread, which is this one: without these steps
            // IsProcessing would stay true however fast the server is.
            Engine::FrameLoop::Main().Step(1.0 / 60);
            // The pause keeps the loop from using a whole core while the download is under way.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A fatal failure here ends only this helper; the calling test goes on to its next line.
        ASSERT_FALSE(LanguageDeferredUpdater::IsProcessing());
    }
    void ServeZip(const std::string& pack, const ZipBuilder& zip) { _server.Serve("/" + pack + ".zip", {200, zip.Bytes()}); }
    fs::path Pack(const std::string& name) const { return DataFolder() / "LangPacks" / name; }
    // Reads through the cache, so it shows what the game would display now and not merely what is
    // on disk.
    std::string CurrentConfirmText() { return LangPackCache::TextSetDB().Get(Common::Button_Confirm); }

    TestHttpServer _server;
};

}  // namespace

TEST_F(LanguageDeferredUpdaterTest, InstallsAPackAndSwitchesTheRoot) {
    ServeZip("pack-2", ZipBuilder().AddWholePack("Downloaded"));
    // This lookup also loads the old pack's texts, so the check after the run shows that
    // installing replaces texts already loaded.
    EXPECT_EQ(CurrentConfirmText(), "Built-in okay");

    LanguageDeferredUpdater::UpdateAsync("pack-2");
    LanguageDeferredUpdater::UpdateAsync("pack-2");  // a second call while running returns at once
    EXPECT_TRUE(LanguageDeferredUpdater::IsProcessing());
    // Until the main thread finishes the run, texts come from the old pack.
    EXPECT_EQ(CurrentConfirmText(), "Built-in okay");
    RunUntilIdle();

    // Two calls, one request: the second did not start a download of its own.
    EXPECT_EQ(_server.RequestCount(), 1);
    EXPECT_EQ(_server.RequestedPaths(), (std::vector<std::string>{"/pack-2.zip"}));
    // The root is stored with the closing "/".
    EXPECT_EQ(Engine::PlayerPrefs::GetString(LangPackLocator::PrefKey()), Pack("pack-2").string() + "/");
    // The texts of a whole test pack consist of the given word and the language, hence "Downloaded
    // English".
    EXPECT_EQ(CurrentConfirmText(), "Downloaded English");
    // The .zip and the .tmp folder next to the pack exist only for the time of the installation.
    EXPECT_FALSE(fs::exists(Pack("pack-2").string() + ".zip"));
    EXPECT_FALSE(fs::exists(Pack("pack-2").string() + ".tmp"));

    // An installed pack causes no request.
    LanguageDeferredUpdater::UpdateAsync("pack-2");
    // No frame has run since the call, so an installed pack is dealt with inside UpdateAsync
    // itself.
    EXPECT_FALSE(LanguageDeferredUpdater::IsProcessing());
    EXPECT_EQ(_server.RequestCount(), 1);
}

TEST_F(LanguageDeferredUpdaterTest, AnInstalledPackIsUsedAgainAfterAnAppUpdate) {
    ServeZip("pack-3", ZipBuilder().AddWholePack("Kept"));
    LanguageDeferredUpdater::UpdateAsync("pack-3");
    RunUntilIdle();
    // A new app version reads another preference key: simulate it with an empty store.
    Engine::PlayerPrefs::DeleteKey(LangPackLocator::PrefKey());
    // Forgets the resolved root. The pack is still on disk, but nothing points to it now.
    LangPackCache::ClearCache();
    EXPECT_EQ(CurrentConfirmText(), "Built-in okay");

    LanguageDeferredUpdater::UpdateAsync("pack-3");
    EXPECT_FALSE(LanguageDeferredUpdater::IsProcessing());
    // The one request is that of the first installation: the folder was found complete and only
    // the preference was written again.
    EXPECT_EQ(_server.RequestCount(), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetString(LangPackLocator::PrefKey()), Pack("pack-3").string() + "/");
    EXPECT_EQ(CurrentConfirmText(), "Kept English");
}

TEST_F(LanguageDeferredUpdaterTest, ADamagedInstalledPackIsDownloadedAgain) {
    // The folder exists but holds a single file, so its mere presence must not count as an
    // installed pack.
    LocalizationTests::WriteFile(Pack("pack-5") / "English" / "Common.txt", "half a pack");
    ServeZip("pack-5", ZipBuilder().AddWholePack("Repaired"));
    Engine::LogCapture log;
    LanguageDeferredUpdater::UpdateAsync("pack-5");
    // Logged before the first frame: the damage is found during the call, and the download
    // follows.
    EXPECT_TRUE(log.Contains("installed language pack pack-5 is damaged"));
    RunUntilIdle();
    EXPECT_EQ(_server.RequestCount(), 1);
    EXPECT_EQ(CurrentConfirmText(), "Repaired English");
}

TEST_F(LanguageDeferredUpdaterTest, FailuresKeepTheCurrentPackAndSayWhy) {
    // The name of a case is also its pack name, and so its address on the server and its folder.
    // Where a case adds an entry to a whole pack, that entry alone is the reason for the refusal.
    // Strings with zero bytes need their length: "\2\0\0\0\1\0\0\0" with length 8 is the keys 2
    // and 1, but without it the string would end after one byte. In "short-texts" two keys face an
    // empty Korean file, while the other languages are left as they were.
    const struct {
        const char* Name;
        int Status;  // 0: serve the zip below
        ZipBuilder Zip;
        const char* Logged;
    } cases[] = {
        {"missing", 404, {}, "download of"},
        {"server-error", 500, {}, "download of"},
        {"not-a-zip", 0, ZipBuilder(), "archive refused"},  // replaced by garbage below
        {"climbs-out", 0, ZipBuilder().AddWholePack("Evil").Add("../escaped.txt", "x"), "leaves the target folder"},
        {"deep-climb", 0, ZipBuilder().AddWholePack("Evil").Add("English/../../../escaped.txt", "x"), "leaves the target folder"},
        {"absolute", 0, ZipBuilder().AddWholePack("Evil").Add("/tmp/zel-absolute-entry.txt", "x"), "leaves the target folder"},
        {"symlink", 0, ZipBuilder().AddWholePack("Evil").AddSymlink("English/link", "/etc"), "symbolic link"},
        {"incomplete", 0, ZipBuilder().Add("_TextSets/Common.bin", "abcd").Add("English/Common.txt", "x"), "incomplete pack: missing"},
        // A download of some 64 KiB that would inflate to 65 MiB.
        {"bomb", 0, ZipBuilder().AddWholePack("Evil").Add("English/huge.txt", std::string(std::size_t{65} << 20, '\0')),
         "bytes, more than the limit of"},
        // Keys 2 then 1 (little-endian): the lookup's binary search would miss key 1.
        {"unsorted-keys", 0,
         ZipBuilder().AddWholePack("Unsorted").Add("_TextSets/Common.bin", std::string("\2\0\0\0\1\0\0\0", 8)),
         "incomplete pack: _TextSets/Common.bin is not in ascending order: key 1 at position 1 follows 2"},
        {"repeated-key", 0,
         ZipBuilder().AddWholePack("Repeated").Add("_TextSets/Common.bin", std::string("\1\0\0\0\1\0\0\0", 8)),
         "key 1 at position 1 follows 1"},
        {"short-texts", 0,
         ZipBuilder().AddWholePack("Short").Add("Korean/Common.txt", "").Add("_TextSets/Common.bin",
                                                                             std::string("\1\0\0\0\2\0\0\0", 8)),
         "texts for 2 keys"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A status other than 0 is served with a dummy body. The garbage of "not-a-zip" begins
        // with the signature of a zip entry, so looking at the first four bytes would not be
        // enough to refuse it.
        if (c.Status) _server.Serve(std::string("/") + c.Name + ".zip", {c.Status, "nope"});
        else if (std::string(c.Name) == "not-a-zip") _server.Serve("/not-a-zip.zip", {200, "PK\3\4 this is no archive"});
        else ServeZip(c.Name, c.Zip);
        Engine::LogCapture log;
        LanguageDeferredUpdater::UpdateAsync(c.Name);
        RunUntilIdle();
        EXPECT_TRUE(log.Contains(std::string("[LanguageDeferredUpdater] language pack ") + c.Name + " not installed"));
        EXPECT_TRUE(log.Contains(c.Logged));
        // Neither the pack nor its working files may remain, or a later call would find something
        // at that path.
        EXPECT_FALSE(fs::exists(Pack(c.Name)));
        EXPECT_FALSE(fs::exists(Pack(c.Name).string() + ".zip"));
        EXPECT_FALSE(fs::exists(Pack(c.Name).string() + ".tmp"));
        // The preference is written only for a pack that has passed every check, so the built-in
        // texts stay in use.
        EXPECT_FALSE(Engine::PlayerPrefs::HasKey(LangPackLocator::PrefKey()));
        EXPECT_EQ(CurrentConfirmText(), "Built-in okay");
    }
    // These are the places the climbing entries would reach. From a folder directly inside
    // LangPacks, "../escaped.txt" lands in LangPacks and "English/../../../escaped.txt" in the
    // data folder; the parent of the data folder is checked as well.
    EXPECT_FALSE(fs::exists(DataFolder().parent_path() / "escaped.txt"));
    EXPECT_FALSE(fs::exists(DataFolder() / "escaped.txt"));
    EXPECT_FALSE(fs::exists(Pack("escaped.txt")));
    EXPECT_FALSE(fs::exists("/tmp/zel-absolute-entry.txt"));
}

TEST_F(LanguageDeferredUpdaterTest, UnreachableServerAndLeftoversOfAnEarlierRun) {
    // Files a crashed run left behind are cleared by the next one.
    LocalizationTests::WriteFile(Pack("pack-4").string() + ".zip", "stale");
    // The .tmp path is a folder with a partly unpacked pack, while the .zip is a file; both kinds
    // have to be cleared.
    LocalizationTests::WriteFile(Pack("pack-4").string() + ".tmp/English/Common.txt", "stale");
    // Nothing is expected to listen on port 1 of the local machine, so the connection fails
    // quickly and without a network.
    LanguageDeferredUpdater::SetDomain("http://127.0.0.1:1/");
    Engine::LogCapture log;
    LanguageDeferredUpdater::UpdateAsync("pack-4");
    RunUntilIdle();
    EXPECT_TRUE(log.Contains("download of http://127.0.0.1:1/pack-4.zip failed"));
    // The stale archive is gone although the download failed, so it cannot be taken for a finished
    // one.
    EXPECT_FALSE(fs::exists(Pack("pack-4").string() + ".zip"));

    LanguageDeferredUpdater::SetDomain(_server.BaseUrl());
    ServeZip("pack-4", ZipBuilder().AddWholePack("Fresh"));
    LanguageDeferredUpdater::UpdateAsync("pack-4");
    RunUntilIdle();
    // This run succeeds, and the texts have to come from the new zip and not from the stale
    // Common.txt.
    EXPECT_FALSE(fs::exists(Pack("pack-4").string() + ".tmp"));
    EXPECT_EQ(CurrentConfirmText(), "Fresh English");
}

TEST_F(LanguageDeferredUpdaterTest, PackNamesAreOnePathComponent) {
    // A name becomes part of a path and of an address, so separators, spaces, "?" and letters
    // outside ASCII are refused. The endings .zip and .tmp are refused too: "pack.tmp" is the
    // working folder of "pack".
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a b", "pack\\x", "/abs", "päck", "x?y=1", "pack.zip", "pack.tmp"}) {
        Engine::LogCapture log;
        EXPECT_FALSE(LanguageDeferredUpdater::IsValidPackName(bad)) << bad;
        // UpdateAsync applies the rule itself, so a caller need not check the name first.
        LanguageDeferredUpdater::UpdateAsync(bad);
        EXPECT_FALSE(LanguageDeferredUpdater::IsProcessing());
        EXPECT_TRUE(log.Contains("refused language pack name")) << bad;
    }
    // Dots are harmless within a longer name: only "." and ".." as the whole name have a meaning
    // in a path.
    for (const char* good : {"pack", "Lang_1.2.3-rc", "...", "a..b"}) EXPECT_TRUE(LanguageDeferredUpdater::IsValidPackName(good)) << good;
    EXPECT_EQ(_server.RequestCount(), 0);
}

// Pack names that name the game's data files install into the packs folder and
// leave those files alone; whatever stands at a pack's path and is not a pack folder
// is refused without a download and left as it is.
TEST_F(LanguageDeferredUpdaterTest, PacksStayInTheirFolderAndNothingElseIsReplaced) {
    LocalizationTests::WriteFile(DataFolder() / "prefs.json", "the preferences");
    LocalizationTests::WriteFile(DataFolder() / "UserData.bin", "the save");
    for (const char* name : {"prefs.json", "UserData.bin"}) {
        SCOPED_TRACE(name);
        ServeZip(name, ZipBuilder().AddWholePack(name));
        LanguageDeferredUpdater::UpdateAsync(name);
        RunUntilIdle();
        EXPECT_EQ(LocalizationTests::ReadFile(DataFolder() / "prefs.json"), "the preferences");
        EXPECT_EQ(LocalizationTests::ReadFile(DataFolder() / "UserData.bin"), "the save");
        EXPECT_TRUE(fs::is_directory(Pack(name) / "_TextSets"));
        // Each installation moves the root to the new pack. The last one is "UserData.bin", which
        // the end of the test relies on.
        EXPECT_EQ(Engine::PlayerPrefs::GetString(LangPackLocator::PrefKey()), Pack(name).string() + "/");
    }
    // Taken after the successful downloads, so the refusals below can be shown to add no request.
    const int requests = _server.RequestCount();

    LocalizationTests::TempDir outside;
    LocalizationTests::WriteFile(outside.Path() / "keep.txt", "outside");
    LocalizationTests::WriteFile(Pack("a-file"), "not a pack");
    // A folder test that follows links would take this for a pack folder, and replacing it could
    // touch the files outside.
    fs::create_symlink(outside.Path(), Pack("a-link"));
    fs::create_symlink(outside.Path() / "keep.txt", Pack("a-file-link"));
    for (const char* name : {"a-file", "a-link", "a-file-link"}) {
        SCOPED_TRACE(name);
        // A good zip is on offer all the same, so a download by mistake would succeed and show up
        // in the count and the files.
        ServeZip(name, ZipBuilder().AddWholePack("Evil"));
        Engine::LogCapture log;
        LanguageDeferredUpdater::UpdateAsync(name);
        // Refused during the call itself, without a single frame.
        EXPECT_FALSE(LanguageDeferredUpdater::IsProcessing());
        EXPECT_TRUE(log.Contains(std::string("refused language pack ") + name + ": " + Pack(name).string() +
                                 " exists and is not a pack folder"));
        // symlink_status looks at the link and not at its target, so this shows that the link
        // itself is still there.
        EXPECT_TRUE(fs::exists(fs::symlink_status(Pack(name))));
    }
    EXPECT_EQ(_server.RequestCount(), requests);
    EXPECT_EQ(LocalizationTests::ReadFile(Pack("a-file")), "not a pack");
    EXPECT_EQ(LocalizationTests::ReadFile(outside.Path() / "keep.txt"), "outside");
    // A refusal does not touch the root: the last pack installed stays in use.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(LangPackLocator::PrefKey()), Pack("UserData.bin").string() + "/");
}

TEST(ZipArchive, EntryNames) {
    // A ".." component is refused even where it would stay inside, as in "a/..", while dots within
    // a name, as in "a..b/c", are ordinary characters. A "." component may accompany a name but
    // cannot be the whole of it.
    const struct {
        const char* Name;
        bool Safe;
    } cases[] = {
        {"English/Common.txt", true}, {"_TextSets/", true},   {"./a", true},       {"a/./b", true},
        {"a..b/c", true},             {"", false},            {"/abs", false},     {"..", false},
        {"../a", false},              {"a/../../b", false},   {"a/..", false},     {".", false},
    };
    // IsSafeEntryName judges the text of the name alone; none of these files needs to exist.
    for (const auto& c : cases) EXPECT_EQ(Engine::ZipArchive::IsSafeEntryName(c.Name), c.Safe) << c.Name;
}

TEST(ZipArchive, ExtractsFoldersAndFilesAndRefusesBadArchivesWhole) {
    LocalizationTests::TempDir dir;
    // A name that ends in "/" is a folder entry. The bytes of top.bin begin with zero, so the
    // string needs its length of 3 or it would be empty.
    ZipBuilder().Add("a/", "").Add("a/b/c.txt", "hello").Add("top.bin", std::string("\0\1\2", 3)).Write(dir.Path() / "ok.zip");
    auto r = Engine::ZipArchive::ExtractAll(dir.Path() / "ok.zip", dir.Path() / "out");
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(LocalizationTests::ReadFile(dir.Path() / "out/a/b/c.txt"), "hello");
    EXPECT_EQ(LocalizationTests::ReadFile(dir.Path() / "out/top.bin"), std::string("\0\1\2", 3));

    // A bad entry anywhere refuses the archive before anything is written.
    ZipBuilder().Add("first.txt", "x").Add("../second.txt", "y").Write(dir.Path() / "bad.zip");
    // The good entry comes first, so an extraction that checked each name only when it reached it
    // would already have written first.txt.
    r = Engine::ZipArchive::ExtractAll(dir.Path() / "bad.zip", dir.Path() / "bad");
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(fs::exists(dir.Path() / "bad"));
    // One level above the target folder, where "../second.txt" would have landed.
    EXPECT_FALSE(fs::exists(dir.Path() / "second.txt"));

    LocalizationTests::WriteFile(dir.Path() / "junk.zip", "not a zip at all");
    r = Engine::ZipArchive::ExtractAll(dir.Path() / "junk.zip", dir.Path() / "junk");
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("cannot open"), std::string::npos);
}

namespace {
// Rewrites the uncompressed size that every header of the archive declares.
std::string WithDeclaredSize(std::string zip, std::uint32_t size) {
    // Zip stores numbers with the lowest byte first: a size of 10 becomes the bytes 10, 0, 0, 0.
    auto put = [&](std::size_t at) {
        for (int b = 0; b < 4; ++b) zip[at + b] = static_cast<char>((size >> (8 * b)) & 0xFF);
    };
    // A local header has 30 fixed bytes, so the bound keeps every write inside the string. The
    // loop looks for signatures at every position and does not follow the headers, so the data of
    // an entry must not contain one by chance.
    for (std::size_t at = 0; at + 30 < zip.size(); ++at) {
        // The uncompressed size stands 22 bytes into a local header and 24 bytes into a central
        // one. Both are changed so that they agree with each other.
        if (zip.compare(at, 4, "PK\3\4") == 0) put(at + 22);       // local header
        else if (zip.compare(at, 4, "PK\1\2") == 0) put(at + 24);  // central directory
    }
    return zip;
}
}  // namespace

TEST(ZipArchive, SizeLimits) {
    LocalizationTests::TempDir dir;
    const std::string hundred(100, 'a');
    const std::string fifty(50, 'c');
    // At most 3 entries, 100 bytes for one entry and 250 bytes in all: small enough to reach each
    // limit exactly.
    const Engine::ZipLimits limits{3, 100, 250};
    // The limits themselves are still allowed: 100 + 100 + 50 = 250 bytes in 3 entries pass, and
    // one byte more is refused. A folder entry counts towards the number. The last archive
    // declares 10 bytes but holds 5000, so the declared size passes and the limit has to stop the
    // unpacking itself.
    const struct {
        const char* Name;
        std::string Zip;
        const char* Error;  // empty: extracted
    } cases[] = {
        {"at every limit", ZipBuilder().Add("a.txt", hundred).Add("b.txt", hundred).Add("c.txt", fifty).Bytes(), ""},
        {"an entry too many",
         ZipBuilder().Add("a.txt", "1").Add("b.txt", "2").Add("c.txt", "3").Add("d/", "").Bytes(),
         "refused archive: 4 entries, more than the limit of 3"},
        {"an entry too large", ZipBuilder().Add("a.txt", "1").Add("b.txt", hundred + "b").Bytes(),
         "refused entry \"b.txt\": 101 bytes, more than the limit of 100"},
        {"too large together",
         ZipBuilder().Add("a.txt", hundred).Add("b.txt", hundred).Add("c.txt", fifty + "c").Bytes(),
         "refused archive: more than the limit of 250 bytes in all"},
        {"an entry that declares a false size", WithDeclaredSize(ZipBuilder().Add("a.txt", std::string(5000, 'z')).Bytes(), 10),
         "refused entry \"a.txt\": more than the limit of 100 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path zip = dir.Path() / "in.zip", out = dir.Path() / "out";
        // Removes the output of the previous case, whose a.txt would otherwise be taken for this
        // one's.
        fs::remove_all(out);
        LocalizationTests::WriteFile(zip, c.Zip);
        const auto r = Engine::ZipArchive::ExtractAll(zip, out, limits);
        if (std::string(c.Error).empty()) {
            EXPECT_TRUE(r.Ok) << r.Error;
            // A further case that is meant to pass needs a c.txt with these 50 bytes as well.
            EXPECT_EQ(LocalizationTests::ReadFile(out / "c.txt"), fifty);
            continue;
        }
        EXPECT_FALSE(r.Ok);
        EXPECT_NE(r.Error.find(c.Error), std::string::npos) << r.Error;
        std::error_code ec;
        // A false size shows only while unpacking, so a part of the file may already be on disk.
        // It may remain, but not exceed the limit for one entry.
        if (fs::exists(out / "a.txt")) { EXPECT_LE(fs::file_size(out / "a.txt", ec), 100u) << "stopped at the limit"; }
    }
}
