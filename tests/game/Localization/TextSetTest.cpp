// Lookups over the small fixture pack in tests/fixtures/localization/pack.
#include <gtest/gtest.h>

#include "Localization/ResourceProvider.h"
#include "Localization/TextArray.h"
#include "Localization/TextSet.h"
#include "Localization/TextSetDB.h"
#include "LocalizationTestSupport.h"
#include "engine/Core/Log.h"

using namespace Localization;
namespace fs = std::filesystem;
using LocalizationTests::Fixtures;

namespace {

class TextSetTest : public LocalizationTests::LocalizationTest {
protected:
    ResourceProvider DiskPack(GameLanguage language = GameLanguage::English) const {
        return ResourceProvider((Fixtures() / "pack").string(), language, false);
    }
};

constexpr std::uint32_t AboveTwoTo31 = 3000000000u;

}  // namespace

TEST_F(TextSetTest, FirstLastMissingAndLargeKeys) {
    const TextSet set = DiskPack().LoadTextSet(TextSetType::Common);
    ASSERT_EQ(set.TextKeys().size(), 3u);
    // Unsigned order: the key above 2^31 sorts last.
    EXPECT_EQ(set.TextKeys()[2], AboveTwoTo31);

    std::string_view text;
    ASSERT_TRUE(set.TryGet(Common::Button_Confirm, text));  // first
    EXPECT_EQ(text, "Okay");                                // the byte-order mark is gone
    ASSERT_TRUE(set.TryGet(AboveTwoTo31, text));            // last
    EXPECT_EQ(text, "A key above two to the 31st");
    // A lone LF stays inside its text.
    EXPECT_EQ(set[Common::Ask_Quit], "Leaving\nalready?");

    // Misses: between two keys, below the first, above the last.
    for (std::uint32_t missing : {1000000000u, 1u, 4294967295u}) {
        EXPECT_FALSE(set.TryGet(missing, text)) << missing;
        EXPECT_FALSE(set.Contains(missing));
    }
    // The trailing CR LF adds one empty text that no key addresses.
    ASSERT_EQ(set.Texts().size(), 4u);
    EXPECT_EQ(set.Texts()[3], "");
}

TEST_F(TextSetTest, MissesAnswerAsTheirCallersExpect) {
    const TextSetDB db(DiskPack());
    Engine::LogCapture log;
    // The database answers "<set>:<key>" and logs nothing.
    EXPECT_EQ(db.Get(TextSetType::Common, 1000000000u), "Common:1000000000");
    EXPECT_TRUE(log.Lines().empty());
    // The set's indexer logs and answers the digits.
    const TextSet set = db.Get(TextSetType::Common);
    EXPECT_EQ(set[1000000000u], "1000000000");
    EXPECT_TRUE(log.Contains("[TextSet] 주어진 키를 찾을 수 없습니다: 1000000000"));
    EXPECT_EQ(TextKeyUtils::Get(set, Common::Sharing_StoreLink), std::to_string(ToKey(Common::Sharing_StoreLink)));
    // Hits through every form of the lookup.
    EXPECT_EQ(db.Get(TextSetType::Common, ToKey(Common::Button_Confirm)), "Okay");
    EXPECT_EQ(db.Get(TextKey(Common::Button_Confirm)), "Okay");
    EXPECT_EQ(db.Get(Common::Button_Confirm), "Okay");
}

TEST_F(TextSetTest, MalformedKeyFiles) {
    const TextSetDB db(DiskPack());
    // 10 bytes: two keys, the two stray bytes are ignored.
    const TextSet tos = db.Get(TextSetType::TOS);
    EXPECT_EQ(tos.TextKeys().size(), 2u);
    EXPECT_EQ(db.Get(TOS::Title), ToKey(TOS::Title) < ToKey(TOS::Message) ? "first TOS text" : "second TOS text");

    // Three keys, two texts: the third key has no text and must not read past them.
    Engine::LogCapture log;
    const TextSet title = db.Get(TextSetType::TitleScene);
    EXPECT_TRUE(log.Contains("has 3 keys but 2 texts"));
    EXPECT_EQ(title.TextKeys().size(), 3u);
    std::string_view text;
    EXPECT_FALSE(title.TryGet(4000000000u, text));
    EXPECT_EQ(db.Get(TextSetType::TitleScene, 4000000000u), "TitleScene:4000000000");
    EXPECT_TRUE(title.TryGet(title.TextKeys()[1], text));
    EXPECT_EQ(text, "second title text");

    EXPECT_EQ(TextSet::ConvertBytesToTextKeys(std::vector<std::uint8_t>{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 9}),
              (std::vector<std::uint32_t>{1u, 4294967295u}));
}

TEST_F(TextSetTest, CopiesShareLoadedSetsAndFailedLoadsAreRetried) {
    const fs::path root = _data.Path() / "copy";
    fs::copy(Fixtures() / "pack", root, fs::copy_options::recursive);
    const TextSetDB db(ResourceProvider(root.string(), GameLanguage::English, false));
    const TextSetDB copy = db;
    EXPECT_EQ(copy.Get(Common::Button_Confirm), "Okay");
    // Once loaded, the set is cached for every copy: removing the file changes nothing.
    fs::remove(root / "English" / "Common.txt");
    EXPECT_EQ(db.Get(Common::Button_Confirm), "Okay");

    // A set whose file is missing fails with the reader's error and is not cached.
    EXPECT_THROW(db.Get(TextSetType::Dialog), LangPackReadError);
    LocalizationTests::WriteFile(root / "_TextSets" / "Dialog.bin", std::string("\x01\0\0\0", 4));
    LocalizationTests::WriteFile(root / "English" / "Dialog.txt", "room");
    EXPECT_EQ(copy.Get(TextSetType::Dialog, 1), "room");
    EXPECT_THROW(TextSetDB().Get(TextSetType::Common), Core::InvalidOperationException);
}

TEST_F(TextSetTest, TextArrays) {
    const struct {
        std::string Content;
        std::vector<std::string> Expected;
    } cases[] = {
        {"a\r\nb\r\nc", {"a", "b", "c"}},
        {"a\r\nb\r\n", {"a", "b", ""}},
        {"", {""}},
        {"a\nb\r\n\r\nc", {"a\nb", "", "c"}},
        {"a\rb\r\r\nc", {"a\rb\r", "c"}},
    };
    for (const auto& c : cases) {
        const TextArray a = TextArray::Parse(c.Content);
        EXPECT_EQ(std::vector<std::string>(a.Texts().begin(), a.Texts().end()), c.Expected);
    }
    const TextArray three = TextArray::Parse("x\r\ny\r\nz");
    Engine::LogCapture log;
    EXPECT_EQ(three[2], "z");
    EXPECT_EQ(three[3], "ERROR:3");
    EXPECT_TRUE(log.Contains("[TextArray] 주어진 인덱스에 해당하는 텍스트가 없습니다: 3"));
    EXPECT_EQ(three[-1], "ERROR:-1");
    EXPECT_FALSE(TextArray().IsValid());
    EXPECT_TRUE(TextArray::ReadFromFile(_data.Path() / "absent.txt").IsValid());
    EXPECT_EQ(TextArray::ReadFromFile(_data.Path() / "absent.txt").Count(), 0u);
}

TEST_F(TextSetTest, StandAloneLoadersAndStoryFiles) {
    const fs::path pack = Fixtures() / "pack";
    const TextSet fromFile = TextSet::ReadFromFile(pack / "_TextSets" / "Common.bin", pack / "English" / "Common.txt");
    EXPECT_EQ(fromFile[Common::Button_Confirm], "Okay");
    const TextSet absent = TextSet::ReadFromFile(pack / "_TextSets" / "Common.bin", pack / "English" / "None.txt");
    EXPECT_FALSE(absent.IsInvalid());
    EXPECT_TRUE(absent.TextKeys().empty());
    const TextSet fromResources =
        TextSet::ReadFromResources("LangPack/_TextSets/Common.bin", "LangPack/English/Common.txt");
    EXPECT_EQ(fromResources[Common::Ask_Quit], "Built-in quit");

    const ResourceProvider builtIn("LangPack", GameLanguage::English, true);
    EXPECT_EQ(builtIn.Root(), "LangPack/");
    EXPECT_EQ(builtIn.LoadTextArray("StoryOne")[1], "line one");
    EXPECT_EQ(builtIn.LoadScenarioCommands("StoryOne"), "1\tline zero\r\n");
    // Names from data stay inside the pack.
    EXPECT_THROW(builtIn.LoadTextArray("../../Korean/Common"), LangPackReadError);
    EXPECT_THROW(builtIn.LoadScenarioCommands("/etc/passwd"), LangPackReadError);
    EXPECT_THROW(builtIn.LoadTextArray("NoSuchStory"), LangPackReadError);
}
