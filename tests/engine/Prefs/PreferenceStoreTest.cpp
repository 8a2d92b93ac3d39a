/*
 * Exercises a JSON-backed preference store through its file on disk: what survives a reopen, a
 * failed save, a damaged file or a single bad value. A typical test opens a store on the fixture's
 * file, changes it, saves it or lets its destructor do so, then opens another store on the same
 * path to see what was really written. The file has three parts, ints, floats and strings, and a
 * key has a value in just one of them at a time. The folder belongs to one test, but the rename
 * hook and the clock are process-wide, so TearDown resets them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Files.h"
#include "engine/Core/Log.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Core/WallClock.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the path, so the tests of this fixture do not share a
        // folder. Leftovers of an earlier run are removed before the folder is made anew.
        folder = fs::temp_directory_path() /
                 ("zel-prefs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "prefs.json";
        // 2024-03-05 01:02:03 UTC, the time in the names of files kept aside.
        WallClock::Set(std::make_shared<ManualWallClock>(1709600523.0));
    }
    void TearDown() override {
        // A hook left in place would act on the saves of later tests, and it may refer to locals
        // of the test that has just ended.
        Files::SetBeforeRenameHookForTests(nullptr);
        WallClock::Set(nullptr);
        fs::remove_all(folder);
    }
    // The files in the folder other than the store's own.
    std::vector<std::string> OtherFiles() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path() != file) names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to be comparable with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Binary mode keeps the bytes as given, with no newline translation. The temporary stream
    // closes at the end of the statement, so the file is complete before a store opens it.
    void WriteRaw(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    // The placeholder tells a missing file apart from an empty one.
    std::string ReadRaw() { return Files::ReadAllText(file).value_or("<missing>"); }

    fs::path folder;
    fs::path file;
};

TEST_F(PreferenceStoreTest, ValuesSurviveAReopen) {
    {
        PreferenceStore store(file);
        store.SetInt("count", -42);
        store.SetInt("max", std::numeric_limits<int>::max());
        // Written with too few digits, 0.1f and 1e-30f would come back slightly changed, which the
        // exact comparisons after the reopen would show.
        store.SetFloat("volume", 0.1f);
        store.SetFloat("tiny", 1e-30f);
        store.SetString("name", "고양이 \"quoted\"\n");
        store.SetString("empty", "");
        EXPECT_TRUE(store.Dirty());
        EXPECT_TRUE(store.Save());
        EXPECT_FALSE(store.Dirty());
    }
    PreferenceStore again(file);
    EXPECT_EQ(again.GetInt("count"), -42);
    EXPECT_EQ(again.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(again.GetFloat("volume"), 0.1f) << "a float reads back bit for bit";
    EXPECT_EQ(again.GetFloat("tiny"), 1e-30f);
    EXPECT_EQ(again.GetString("name"), "고양이 \"quoted\"\n");
    EXPECT_TRUE(again.HasKey("empty"));
    // A stored empty text is a value of its own, so the default is not used; that is only for keys
    // that are not there.
    EXPECT_EQ(again.GetString("empty", "default"), "");
    EXPECT_FALSE(again.HasKey("missing"));
    EXPECT_EQ(again.GetInt("missing", 7), 7);
}

// The temporary store is destroyed at the end of its statement, and its destructor writes the
// change without a call to Save.
TEST_F(PreferenceStoreTest, ClosingAChangedStoreSavesIt) {
    { PreferenceStore(file).SetInt("a", 1); }
    EXPECT_EQ(PreferenceStore(file).GetInt("a"), 1);

    // The static front end: replacing the store saves the old one.
    PlayerPrefs::Use(std::make_shared<PreferenceStore>(file));
    PlayerPrefs::SetString("lang", "Korean");
    // PlayerPrefs holds the only reference to the store, so replacing it destroys the store, and
    // that writes the file.
    PlayerPrefs::Use(nullptr);
    EXPECT_EQ(PreferenceStore(file).GetString("lang"), "Korean");
    EXPECT_EQ(PlayerPrefs::GetString("lang", "none"), "none") << "back to an in-memory store";
}

TEST_F(PreferenceStoreTest, ACrashBeforeTheRenameLeavesTheOldFileIntact) {
    {
        PreferenceStore store(file);
        store.SetInt("gold", 100);
        store.SetString("lang", "English");
        ASSERT_TRUE(store.Save());
    }
    const std::string before = ReadRaw();
    {
        LogCapture log;
        PreferenceStore store(file);
        store.SetInt("gold", 999);
        store.DeleteKey("lang");
        std::vector<fs::path> temps;
        // The hook runs just before the temporary file is renamed over the target. Returning false
        // ends the save there, so the new content exists but has not taken the place of the old.
        Files::SetBeforeRenameHookForTests([&](const fs::path& temp) {
            temps.push_back(temp);
            return false;  // the process "dies" here
        });
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(store.Dirty()) << "a failed save is retried later";
        ASSERT_EQ(temps.size(), 1u);
        EXPECT_EQ(temps[0].parent_path(), file.parent_path()) << "the temporary file sits beside the target";
        EXPECT_NE(temps[0], file);
        EXPECT_EQ(ReadRaw(), before);

        // A second store knows only the file, so it reads 100 while the first still holds 999 in
        // memory.
        PreferenceStore reader(file);
        EXPECT_EQ(reader.GetInt("gold"), 100);
        EXPECT_EQ(reader.GetString("lang"), "English");

        Files::SetBeforeRenameHookForTests(nullptr);
        // The failed save dropped none of the pending changes, so the same store can now write
        // them, the deletion of lang included.
        EXPECT_TRUE(store.Save());
    }
    PreferenceStore after(file);
    EXPECT_EQ(after.GetInt("gold"), 999);
    EXPECT_FALSE(after.HasKey("lang"));
}

// A write replaces whatever kind the key held before: after SetInt with 5 and SetString with
// "five", the int reads as the default -1. Reads do not convert either, so the text "12" is no
// int, and the int 0 is no float.
TEST_F(PreferenceStoreTest, OneKeyHoldsOneValueOfOneKind) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*write)(PreferenceStore&);
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Reads of another kind than the one stored give the default (-1, -1, "d").
    std::vector<Case> cases = {
        {"int then string", [](PreferenceStore& s) { s.SetInt("k", 5); s.SetString("k", "five"); }, -1, -1, "five"},
        {"string then float", [](PreferenceStore& s) { s.SetString("k", "x"); s.SetFloat("k", 2.5f); }, -1, 2.5f, "d"},
        {"float then int", [](PreferenceStore& s) { s.SetFloat("k", 2.5f); s.SetInt("k", 3); }, 3, -1, "d"},
        {"int that looks like a float", [](PreferenceStore& s) { s.SetInt("k", 0); }, 0, -1, "d"},
        {"numeric text", [](PreferenceStore& s) { s.SetString("k", "12"); }, -1, -1, "12"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Without this the value saved by the case before would still be in the file.
        fs::remove(file);
        {
            PreferenceStore store(file);
            tc.write(store);
            EXPECT_EQ(store.GetInt("k", -1), tc.asInt);
            EXPECT_EQ(store.GetFloat("k", -1), tc.asFloat);
            EXPECT_EQ(store.GetString("k", "d"), tc.asString);
        }
        // The same answers are asked for again from disk, so the kind has to be stored along with
        // the value.
        PreferenceStore reopened(file);
        EXPECT_TRUE(reopened.HasKey("k"));
        EXPECT_EQ(reopened.GetInt("k", -1), tc.asInt);
        EXPECT_EQ(reopened.GetFloat("k", -1), tc.asFloat);
        EXPECT_EQ(reopened.GetString("k", "d"), tc.asString);
    }
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllLastAfterAReopen) {
    {
        PreferenceStore store(file);
        store.SetInt("a", 1);
        store.SetFloat("b", 2);
        store.SetString("c", "3");
        ASSERT_TRUE(store.Save());
        store.DeleteKey("nothing");
        EXPECT_FALSE(store.Dirty()) << "deleting a missing key changes nothing";
        store.DeleteKey("b");
        EXPECT_TRUE(store.Dirty());
        EXPECT_FALSE(store.HasKey("b"));
    }
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_TRUE(store.HasKey("c"));
        // No Save follows; closing the store at the end of the block writes the cleared state.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
    }
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    store.DeleteAll();
    EXPECT_FALSE(store.Dirty()) << "clearing an empty store changes nothing";
}

TEST_F(PreferenceStoreTest, AnUnreadableFileStartsEmptyAndIsReplacedOnSave) {
    struct Case {
        const char* name;
        std::string content;
    };
    // The binary content passes its length because it starts with a zero byte, where a C string
    // would end. The "wrong kind" case is well-formed and has one bad value, so only that key is
    // dropped; for the caller the outcome is the same, as a is not there.
    std::vector<Case> cases = {
        {"empty", ""},
        {"not json", "ints=1"},
        {"cut short", "{\"ints\": {\"a\": 1}, \"floats\": {"},
        {"wrong shape", "[1, 2, 3]"},
        {"part missing", "{\"ints\": {\"a\": 1}}"},
        {"wrong kind", "{\"ints\": {\"a\": \"one\"}, \"floats\": {}, \"strings\": {}}"},
        {"binary", std::string("\x00\xff\xfe\x01", 4)},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        LogCapture log;
        // Overwrites the good file that the case before has saved, so the store meets damaged
        // content again.
        WriteRaw(tc.content);
        {
            PreferenceStore store(file);
            EXPECT_FALSE(store.HasKey("a"));
            EXPECT_EQ(store.GetInt("a", -1), -1);
            store.SetInt("fresh", 1);
            EXPECT_TRUE(store.Save());
        }
        EXPECT_EQ(PreferenceStore(file).GetInt("fresh"), 1);
    }
}

TEST_F(PreferenceStoreTest, AnUnreadableFileIsKeptAsideBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        std::string content;
    };
    // Damage to the structure makes the whole file unreadable, such as a missing part or a part
    // that is not an object. The number 1e400 belongs here because it is too large even for a
    // double. By contrast 1e39 fits a double but not a float, and costs only its own key in the
    // test of wrong values.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"not json", "ints=1"},
        {"cut short", "{\"ints\": {\"a\": 1}, \"floats\": {"},
        {"wrong shape", "[1, 2, 3]"},
        {"part missing", "{\"ints\": {\"a\": 1}, \"floats\": {}}"},
        {"part of the wrong kind", "{\"ints\": 5, \"floats\": {}, \"strings\": {}}"},
        {"a number beyond any float", "{\"ints\": {}, \"floats\": {\"a\": 1e400}, \"strings\": {}}"},
        {"binary", std::string("\x00\xff\xfe\x01", 4)},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // With an empty folder the kept file gets the plain name, without a number at the end.
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteRaw(tc.content);
        LogCapture log;
        {
            PreferenceStore store(file);
            // Kept aside on opening, before any save could write over it.
            EXPECT_EQ(OtherFiles(), std::vector<std::string>{"prefs.json.unreadable-20240305-010203"});
            // The file is moved rather than copied, so its old path is free for the next save.
            EXPECT_FALSE(fs::exists(file));
            EXPECT_FALSE(store.HasKey("a"));
            store.SetInt("fresh", 1);
            EXPECT_TRUE(store.Save());
        }
        EXPECT_TRUE(log.Contains("[PreferenceStore] unreadable preference file kept aside as " +
                                 (folder / "prefs.json.unreadable-20240305-010203").string()));
        // The content must be kept byte for byte, zero bytes included.
        EXPECT_EQ(Files::ReadAllText(folder / "prefs.json.unreadable-20240305-010203").value_or("<missing>"), tc.content);
        EXPECT_EQ(PreferenceStore(file).GetInt("fresh"), 1);
    }
    // A second unreadable file in the same second gets a name of its own.
    WriteRaw("garbage");
    {
        LogCapture log;
        // The clock stands still and the kept file of the last case is still in the folder, so the
        // same stamp is taken and the name gets "-1".
        PreferenceStore store(file);
    }
    EXPECT_EQ(OtherFiles(), (std::vector<std::string>{"prefs.json.unreadable-20240305-010203",
                                                      "prefs.json.unreadable-20240305-010203-1"}));
    EXPECT_EQ(Files::ReadAllText(folder / "prefs.json.unreadable-20240305-010203-1").value_or("<missing>"), "garbage");
}

// The loop creates 1000 empty files: the plain name for n = 0, then the endings -1 to -999. With
// no name left, the store has to leave the file where it is.
TEST_F(PreferenceStoreTest, AnUnreadableFileThatCannotBeKeptAsideIsNeverOverwritten) {
    // Every name it could be kept aside under is taken.
    for (int n = 0; n < 1000; ++n)
        std::ofstream(folder / ("prefs.json.unreadable-20240305-010203" + (n == 0 ? std::string() : "-" + std::to_string(n))));
    WriteRaw("{ broken");
    LogCapture log;
    {
        PreferenceStore store(file);
        EXPECT_TRUE(log.Contains("could not be kept aside; it will not be overwritten"));
        store.SetInt("fresh", 1);
        // Refusing to save protects the only copy of the old content. The destructor must hold
        // back too, which is why the file is compared after the block.
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(store.GetInt("fresh"), 1) << "the value stays in memory";
    }
    EXPECT_EQ(ReadRaw(), "{ broken");
}

TEST_F(PreferenceStoreTest, AWrongValueDropsOnlyItsOwnKey) {
    struct Case {
        const char* name;
        const char* section;
        std::string entry;   // the bad entry as written in the file
        std::string key;     // the key it would be read under
        const char* logged;  // a part of the logged reason
    };
    const std::string mended = "bad\xEF\xBF\xBD";  // U+FFFD in place of a lone surrogate
    // The int cases sit right at the border: 2147483647 is kept as "max" further down, while
    // 2147483648 is dropped. Cut to 32 bits, 4294967296 would turn into a believable 0, so the
    // range has to be checked before narrowing. The float cases do the same with 1e39, above the
    // largest float of about 3.4e38.
    const std::vector<Case> cases = {
        {"text for an int", "ints", "\"bad\": \"five\"", "bad", "\"five\" is not an integer"},
        {"null for an int", "ints", "\"bad\": null", "bad", "null is not an integer"},
        {"fraction for an int", "ints", "\"bad\": 1.5", "bad", "1.5 is not an integer"},
        {"2^32, which wraps to 0", "ints", "\"bad\": 4294967296", "bad", "4294967296 does not fit a 32-bit integer"},
        {"one above the int range", "ints", "\"bad\": 2147483648", "bad", "does not fit"},
        {"one below the int range", "ints", "\"bad\": -2147483649", "bad", "does not fit"},
        {"2^64 - 1", "ints", "\"bad\": 18446744073709551615", "bad", "does not fit"},
        {"true for an int", "ints", "\"bad\": true", "bad", "is not an integer"},
        {"float above the float range", "floats", "\"bad\": 1e39", "bad", "is outside the float range"},
        {"float below the float range", "floats", "\"bad\": -1e39", "bad", "is outside the float range"},
        {"text for a float", "floats", "\"bad\": \"fast\"", "bad", "is not a float"},
        {"null for a float", "floats", "\"bad\": null", "bad", "is not a float"},
        {"object for a float", "floats", "\"bad\": {}", "bad", "is not a float"},
        {"number for a text", "strings", "\"bad\": 5", "bad", "5 is not a text"},
        {"null for a text", "strings", "\"bad\": null", "bad", "null is not a text"},
        {"list for a text", "strings", "\"bad\": [\"x\"]", "bad", "is not a text"},
        {"lone high surrogate", "strings", "\"bad\": \"a\\ud800b\"", "bad", "lone UTF-16 surrogate"},
        {"lone low surrogate", "strings", "\"bad\": \"\\udc00\"", "bad", "lone UTF-16 surrogate"},
        {"high surrogate at the end", "strings", "\"bad\": \"\\ud83d\"", "bad", "lone UTF-16 surrogate"},
        {"lone surrogate in a key", "ints", "\"bad\\ud800\": 5", mended, "lone UTF-16 surrogate"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        // These neighbours must survive whatever bad entry joins them, so they are extreme values
        // too: both int limits, the largest float, and NaN, which is written as text because JSON
        // has no number for it.
        std::string ints = "\"gold\": 100, \"max\": 2147483647, \"min\": -2147483648";
        std::string floats = "\"volume\": 0.5, \"big\": 3.4028234663852886e38, \"nan\": \"NaN\"";
        // A surrogate pair, and an escaped backslash before "ud800" (no escape at all).
        std::string strings = "\"emoji\": \"\\ud83d\\ude00\", \"path\": \"C:\\\\ud800\"";
        // The three branches are named strings of one type, so the conditional yields the chosen
        // string itself, and the next line changes it in place.
        std::string& target = std::string(tc.section) == "ints" ? ints : std::string(tc.section) == "floats" ? floats : strings;
        // The bad entry goes in front, so reading has to carry on past it. For the fraction case
        // the part begins with "bad": 1.5, "gold": 100.
        target = tc.entry + ", " + target;
        WriteRaw("{\"ints\": {" + ints + "}, \"floats\": {" + floats + "}, \"strings\": {" + strings + "}}");

        LogCapture log;
        PreferenceStore store(file);
        EXPECT_TRUE(log.Contains(std::string("[PreferenceStore] dropped")));
        EXPECT_TRUE(log.Contains(tc.logged));
        EXPECT_FALSE(store.HasKey(tc.key));
        EXPECT_TRUE(OtherFiles().empty()) << "nothing is kept aside for one bad value";
        // Runs on the store that met the bad value and again on one reopened after a save, so
        // neither loading nor rewriting may lose a neighbour.
        auto expectGood = [](const PreferenceStore& s) {
            EXPECT_EQ(s.GetInt("gold"), 100);
            EXPECT_EQ(s.GetInt("max"), std::numeric_limits<int>::max());
            EXPECT_EQ(s.GetInt("min"), std::numeric_limits<int>::min());
            EXPECT_EQ(s.GetFloat("volume"), 0.5f);
            EXPECT_EQ(s.GetFloat("big"), std::numeric_limits<float>::max());
            // NaN is not equal to itself, so an equality check could not pass here.
            EXPECT_TRUE(std::isnan(s.GetFloat("nan")));
            EXPECT_EQ(s.GetString("emoji"), "\xF0\x9F\x98\x80");
            // The file has two backslashes before ud800, which JSON reads as one backslash
            // followed by plain letters. A search for lone surrogates that ignored the escaping
            // would wrongly drop this text.
            EXPECT_EQ(s.GetString("path"), "C:\\ud800");
        };
        expectGood(store);
        // The next save keeps every good preference.
        PreferenceStore writer(file);
        // This store has read the damaged file afresh. Its save writes only what was kept, so the
        // bad key is gone from the file as well.
        writer.SetInt("saved", 1);
        ASSERT_TRUE(writer.Save());
        PreferenceStore reopened(file);
        expectGood(reopened);
        EXPECT_EQ(reopened.GetInt("saved"), 1);
        EXPECT_FALSE(reopened.HasKey(tc.key));
    }
}

// Disabled until the file helpers are mended: reading a folder (or a file whose read
// fails midway) throws out of Files::ReadAllText instead of giving no text, so the
// store's constructor throws.
TEST_F(PreferenceStoreTest, AFolderInPlaceOfTheFileDoesNotCrash) {
    LogCapture log;
    // SetUp made only the parent, so this puts a directory under the very name the store uses for
    // its file.
    fs::create_directories(file);
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("a"));
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save()) << "the folder cannot be replaced by a file";
    EXPECT_EQ(store.GetInt("a"), 1) << "the value stays in memory";
    EXPECT_TRUE(fs::is_directory(file));
}

// The two cases below show faults of the store, kept disabled until it is mended:
// a non-finite float is written as JSON null, and reading the file back then throws
// away every preference; a text that is not valid UTF-8 makes the JSON writer throw,
// so Save() throws instead of returning false and closing the store ends the process.
TEST_F(PreferenceStoreTest, ANonFiniteFloatDoesNotLoseTheOtherPreferences) {
    {
        PreferenceStore store(file);
        store.SetInt("gold", 100);
        // JSON has no number for NaN or infinity, which puts the int beside them at risk. The test
        // asks only that gold survives, and leaves open what the two floats read back as.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("inf", std::numeric_limits<float>::infinity());
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("gold"), 100);
}

TEST_F(PreferenceStoreTest, TextThatIsNotUtf8IsSavedWithoutThrowing) {
    PreferenceStore store(file);
    store.SetInt("gold", 100);
    // The last two bytes cannot occur in valid UTF-8, which JSON text is expected to be.
    store.SetString("root", "/data/\xff\xfe");
    // Starts as false, so a Save that throws cannot pass the check further down.
    bool saved = false;
    EXPECT_NO_THROW(saved = store.Save());
    EXPECT_TRUE(saved);
    store.DeleteKey("root");
    ASSERT_TRUE(store.Save());
    // Opens a second store while the first is still alive, so the value comes from the file and
    // not from memory.
    EXPECT_EQ(PreferenceStore(file).GetInt("gold"), 100);
}

}  // namespace
