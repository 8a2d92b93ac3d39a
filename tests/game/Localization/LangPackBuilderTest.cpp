// The pack builder run on small tables: its output layout and its refusals.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "Localization/TextSet.h"
#include "LocalizationTestSupport.h"

// posix_spawn takes the child's environment as an argument; passing environ gives the builder the
// same one the test runs in.
extern char** environ;

using namespace Localization;
namespace fs = std::filesystem;

namespace {

// Runs the builder (no shell) and returns its exit status; stderr goes to `errors`.
int RunBuilder(const fs::path& out, const std::vector<fs::path>& tables, std::string& errors) {
    const std::string builder = std::string(ZEL_BINARY_DIR) + "/tools/langpack/langpack-builder";
    // The log gets a folder of its own, apart from `out`, so it cannot disturb the checks of what
    // the builder wrote there.
    LocalizationTests::TempDir logDir;
    const std::string log = (logDir.Path() / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 2 is stderr, and only the child's is redirected. With a file in place of a pipe
    // the parent can wait first and read afterwards: a long message cannot fill a pipe and block
    // the child.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args{builder, out.string()};
    for (const auto& t : tables) args.push_back(t.string());
    // The pointers lead into the strings of `args`, so `args` must be complete by now: a later
    // push_back could move the strings and leave argv dangling. The closing null marks the end of
    // the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, builder.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // -1 means that the builder did not start or, below, that a signal ended it. No exit status is
    // negative, so neither can pass for the 0 or 1 the tests expect.
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    errors = LocalizationTests::ReadFile(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every named key with an English text, so that a table passes the completeness check.
std::string AllNamedKeys() {
    // English is the only language column, so a pack built from this table takes every other
    // language from the fallback. A row looks like "Common, Ask_Quit, x" with tabs between; the
    // last test below cuts out one row by that exact text.
    std::string t = "set\tkey\tEnglish\n";
    for (const auto& set : NamedTextKeySets::All)
        for (const auto& m : set.Members) t += std::string(set.Name) + "\t" + std::string(m.Name) + "\tx\n";
    return t;
}

}  // namespace

TEST(LangPackBuilder, WritesSortedKeysAndCrLfTextsWithEnglishFallback) {
    LocalizationTests::TempDir dir;
    LocalizationTests::WriteFile(dir.Path() / "base.tsv", AllNamedKeys());
    // The keys stand out of order, and 4000000000 is above the signed 32-bit maximum, so sorting
    // them as signed numbers would put it first and sorting them as text would put 100 first. The
    // doubled backslashes reach the table as the escapes \n, \t and \\, and the empty Korean cells
    // call for the fallback.
    LocalizationTests::WriteFile(dir.Path() / "cats.tsv",
                                 "# numbers for a data-keyed set\n"
                                 "set\tkey\tEnglish\tKorean\n"
                                 "CatName\t4000000000\tBig\t큰\n"
                                 "CatName\t7\tSeven\t\n"
                                 "CatName\t100\tLine\\none\\ttab\\\\slash\t\n");
    std::string errors;
    const fs::path report = dir.Path() / "report/Untranslated.tsv";
    // RunBuilder passes its list on unchanged after the output folder, so options can travel among
    // the tables. A failed run ends the test here, as all that follows reads its output.
    ASSERT_EQ(RunBuilder(dir.Path() / "out", {"--report", report, dir.Path() / "base.tsv", dir.Path() / "cats.tsv"}, errors), 0)
        << errors;
    const fs::path out = dir.Path() / "out";
    // The report names each text a language takes from English, on one line.
    const std::string untranslated = LocalizationTests::ReadFile(report);
    EXPECT_NE(untranslated.find("Korean\tCatName\t7\tSeven\n"), std::string::npos);
    // In the report the line feed and the tab of a text turn into spaces, since they would
    // otherwise break the row or add a column.
    EXPECT_NE(untranslated.find("Korean\tCatName\t100\tLine one tab\\slash\n"), std::string::npos);
    EXPECT_EQ(untranslated.find("Korean\tCatName\t4000000000"), std::string::npos);
    // No table has a French column, so French takes even the text that Korean translates.
    EXPECT_NE(untranslated.find("French\tCatName\t4000000000\tBig\n"), std::string::npos);
    EXPECT_EQ(untranslated.find("English\t"), std::string::npos);
    const TextSet english = TextSet::ReadFromFile(out / "_TextSets/CatName.bin", out / "English/CatName.txt");
    EXPECT_EQ(std::vector<std::uint32_t>(english.TextKeys().begin(), english.TextKeys().end()),
              (std::vector<std::uint32_t>{7u, 100u, 4000000000u}));
    // CR LF stands between texts, with none after the last, while a line feed inside a text stays
    // bare. That is how the two are told apart.
    EXPECT_EQ(LocalizationTests::ReadFile(out / "English/CatName.txt"), "Seven\r\nLine\none\ttab\\slash\r\nBig");
    EXPECT_EQ(LocalizationTests::ReadFile(out / "Korean/CatName.txt"), "Seven\r\nLine\none\ttab\\slash\r\n큰");
    // Every set in every language, the sets without rows empty.
    for (const auto& set : TextSetTypeUtils::All)
        for (auto lang : GameLanguageUtils::MemberNames)
            EXPECT_TRUE(fs::exists(out / std::string(lang) / (std::string(set.Name) + ".txt"))) << lang << "/" << set.Name;
    // Neither table has a row for ChoreGoal: its key file is there but empty.
    EXPECT_EQ(fs::file_size(out / "_TextSets/ChoreGoal.bin"), 0u);
    EXPECT_TRUE(fs::is_directory(out / "_Scenarios"));
}

TEST(LangPackBuilder, RefusesBadTablesAndWritesNothing) {
    // Each case adds one faulty table to a complete one, so only the extra table can cause the
    // refusal. For "second text", Ask_Quit already has "x" from the base table; 4294967296 is
    // 2^32, one more than a 32-bit key can hold.
    const struct {
        const char* Name;
        std::string Extra;
        const char* Message;
    } cases[] = {
        {"unknown key", "set\tkey\tEnglish\nCommon\tNope\tx\n", "\"Nope\" is no key of the set Common"},
        {"name in data set", "set\tkey\tEnglish\nCatName\tTom\tx\n", "its keys are numbers"},
        {"unknown set", "set\tkey\tEnglish\nNoSuchSet\t1\tx\n", "unknown text set \"NoSuchSet\""},
        {"same value", "set\tkey\tEnglish\nCommon\t145515825\tx\n", "has the same value as Button_Confirm"},
        {"second text", "set\tkey\tEnglish\nCommon\tAsk_Quit\ty\n", "has a second English text"},
        {"no English", "set\tkey\tFrench\nCatName\t1\tchat\n", "has no English text"},
        {"carriage return", "set\tkey\tEnglish\nCatName\t1\ta\rb\n", "carriage return"},
        {"bad escape", "set\tkey\tEnglish\nCatName\t1\ta\\qb\n", "unknown escape"},
        {"bad language", "set\tkey\tKlingon\n", "unknown language column"},
        {"not UTF-8", "set\tkey\tEnglish\nCatName\t1\t\xff\xfe\n", "not valid UTF-8"},
        {"lost placeholder", "set\tkey\tEnglish\tFrench\nCatName\t1\t{0} cats\tdes chats\n", "placeholders differ"},
        {"new placeholder", "set\tkey\tEnglish\tFrench\nCatName\t1\t{0} cats\t{1} chats\n", "placeholders differ"},
        {"key too large", "set\tkey\tEnglish\nCatName\t4294967296\tx\n", "is no key of the set CatName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LocalizationTests::TempDir dir;
        LocalizationTests::WriteFile(dir.Path() / "base.tsv", AllNamedKeys());
        LocalizationTests::WriteFile(dir.Path() / "extra.tsv", c.Extra);
        std::string errors;
        // The status must be exactly 1: a builder that crashes gives -1 and does not count as
        // refusing.
        EXPECT_EQ(RunBuilder(dir.Path() / "out", {dir.Path() / "base.tsv", dir.Path() / "extra.tsv"}, errors), 1);
        EXPECT_NE(errors.find(c.Message), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(dir.Path() / "out"));
    }
    // A named key without any text.
    LocalizationTests::TempDir dir;
    std::string base = AllNamedKeys();
    // If the row were not found, erase would throw on npos, so the test cannot go on with an
    // unchanged table.
    base.erase(base.find("Common\tAsk_Quit\tx\n"), std::string("Common\tAsk_Quit\tx\n").size());
    LocalizationTests::WriteFile(dir.Path() / "base.tsv", base);
    std::string errors;
    EXPECT_EQ(RunBuilder(dir.Path() / "out", {dir.Path() / "base.tsv"}, errors), 1);
    EXPECT_NE(errors.find("Common.Ask_Quit: error: no text in the tables"), std::string::npos) << errors;
}
