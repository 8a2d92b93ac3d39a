/*
 * Checks where the game takes its texts from, how a change of language takes effect, and that the
 * generated built-in pack is complete. A preference may name a pack folder; LangPackLocator stores
 * and deletes it, and LangPackCache serves the provider and the texts that result from it. After
 * storing another root the tests call ClearCache, so that the next lookup resolves the root again.
 * The first tests tell the packs apart by their wording, such as "Built-in okay" against "Okay".
 * The last two switch to the generated assets first and then go through the named texts of every
 * language.
 */
#include <gtest/gtest.h>

#include "Localization/FontStyle.h"
#include "Localization/Formatter.h"
#include "Localization/LangPackCache.h"
#include "Localization/LangPackLocator.h"
#include "Localization/LanguageManager.h"
#include "Localization/LanguageDeferredUpdater.h"
#include "LocalizationTestSupport.h"
#include "engine/Core/Log.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Core/Runtime.h"

using namespace Localization;
namespace fs = std::filesystem;
using LocalizationTests::Fixtures;

namespace {
// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class LangPackTest : public LocalizationTests::LocalizationTest {};
}

TEST_F(LangPackTest, RootResolution) {
    // No preference: the built-in pack.
    EXPECT_TRUE(LangPackCache::Provider().InResources());
    // A root ends in "/" whether it lies in the resources or on disk.
    EXPECT_EQ(LangPackCache::Provider().Root(), "LangPack/");
    EXPECT_EQ(LangPackCache::TextSetDB().Get(Common::Button_Confirm), "Built-in okay");

    // A preference naming an existing folder: that folder, read from disk.
    const std::string key = LangPackLocator::PrefKey();
    // The key contains the application version, so a root stored by one version is not seen by
    // another.
    EXPECT_EQ(key, "LangPackRoot_" + LangPackLocator::ApplicationVersion());
    LangPackLocator::SetLangPackRoot((Fixtures() / "pack").string());
    LangPackCache::ClearCache();
    EXPECT_FALSE(LangPackCache::Provider().InResources());
    EXPECT_EQ(LangPackCache::Provider().Root(), (Fixtures() / "pack").string() + "/");  // a "/" is added
    EXPECT_EQ(LangPackCache::TextSetDB().Get(Common::Button_Confirm), "Okay");

    // A preference naming a missing folder: the preference goes, the built-in pack is used.
    LangPackLocator::SetLangPackRoot((_data.Path() / "gone/").string());
    // Without this the provider resolved for the fixture pack could still answer.
    LangPackCache::ClearCache();
    EXPECT_TRUE(LangPackCache::Provider().InResources());
    // A root that no longer exists is forgotten, not kept for a later launch.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(key));
    EXPECT_EQ(LangPackCache::TextSetDB().Get(Common::Button_Confirm), "Built-in okay");
}

TEST_F(LangPackTest, ChangeLanguageSwitchesFolders) {
    int loads = 0;
    FontStyleSet::SetLoaderForTests([&](const std::string&) {
        ++loads;
        return std::make_shared<FontStyleSet>();
    });
    EXPECT_EQ(LangPackCache::Language(), GameLanguage::English);
    // Held by value across the change of language, for the check near the end that such a copy
    // keeps its texts.
    const TextSetDB english = LangPackCache::TextSetDB();
    EXPECT_EQ(english.Get(Common::Ask_Quit), "Built-in quit");

    // Choosing the language already in use returns false and has no effect: no preference is
    // stored and no font styles are loaded.
    EXPECT_FALSE(LanguageManager::ChangeLanguage(GameLanguage::English));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(std::string(LanguageProvider::_prefKey)));
    EXPECT_EQ(loads, 0);

    EXPECT_TRUE(LanguageManager::ChangeLanguage(GameLanguage::Korean));
    EXPECT_EQ(LangPackCache::Language(), GameLanguage::Korean);
    EXPECT_EQ(LangPackCache::TextSetDB().Get(Common::Ask_Quit), "내장 종료");
    EXPECT_EQ(LanguageProvider::Language(), GameLanguage::Korean);
    // The preference holds the language as a number, 6 for Korean. Renumbering the languages would
    // therefore change what stored preferences mean.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(std::string(LanguageProvider::_prefKey)), 6);
    EXPECT_EQ(loads, 1);
    EXPECT_NE(FontStyleProvider::Get(), nullptr);
    // A copy taken before the change keeps the old language's sets.
    EXPECT_EQ(english.Get(Common::Ask_Quit), "Built-in quit");

    // The next launch starts in the stored language.
    Relaunch();
    EXPECT_EQ(LangPackCache::Language(), GameLanguage::Korean);
}

TEST_F(LangPackTest, DeleteLangPackRootRemovesPreferenceAndFolder) {
    const fs::path pack = LangPackLocator::PacksFolder() / "installed";
    EXPECT_EQ(LangPackLocator::PacksFolder(), DataFolder() / "LangPacks");
    // fs::copy creates the target folder itself but not its parents, so the packs folder has to
    // exist first.
    fs::create_directories(pack.parent_path());
    fs::copy(Fixtures() / "pack", pack, fs::copy_options::recursive);
    // The stored root ends in "/", and for such a path filename() is empty; the deletion has to
    // find the folder all the same.
    LangPackLocator::SetLangPackRoot(pack.string() + "/");
    LangPackLocator::DeleteLangPackRoot();
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(LangPackLocator::PrefKey()));
    EXPECT_FALSE(fs::exists(pack));
    // Only the one pack goes; the folder that holds the packs stays.
    EXPECT_TRUE(fs::is_directory(LangPackLocator::PacksFolder()));
}

// Whatever the stored root says, only a folder inside the packs folder is deleted.
TEST_F(LangPackTest, DeleteLangPackRootDeletesNothingOutsideThePacksFolder) {
    const fs::path packs = LangPackLocator::PacksFolder();
    LocalizationTests::WriteFile(DataFolder() / "prefs.json", "the preferences");
    LocalizationTests::WriteFile(DataFolder() / "UserData.bin", "the save");
    LocalizationTests::WriteFile(packs / "kept" / "English" / "Common.txt", "a pack");
    LocalizationTests::WriteFile(_data.Path() / "outside" / "file.txt", "outside");
    // By its spelling this path lies inside the packs folder, but it leads outside. Comparing path
    // text alone would accept it.
    fs::create_symlink(_data.Path() / "outside", packs / "link-out");
    // The list covers the data folder, files in it, the packs folder itself, ways out through
    // "..", the link, a folder elsewhere, a relative path and the file system root. For example,
    // "LangPacks/kept/../.." under the data folder is the data folder again.
    const std::string cases[] = {
        DataFolder().string(),
        DataFolder().string() + "/",
        (DataFolder() / "prefs.json").string(),
        (DataFolder() / "UserData.bin").string(),
        packs.string(),
        packs.string() + "/",
        (packs / "..").string(),
        (packs / "kept" / ".." / "..").string() + "/",
        (packs / "link-out").string() + "/",
        (_data.Path() / "outside").string(),
        "LangPacks/kept",  // relative: depends on the working folder
        "/",
    };
    for (const std::string& stored : cases) {
        SCOPED_TRACE(stored);
        // A new capture for each case, so a message from an earlier one cannot satisfy the check.
        Engine::LogCapture log;
        // Stored directly and not through SetLangPackRoot, so the string arrives exactly as
        // listed; the expected message quotes it unchanged.
        Engine::PlayerPrefs::SetString(LangPackLocator::PrefKey(), stored);
        LangPackLocator::DeleteLangPackRoot();
        // The preference goes even when the folder it names is left alone.
        EXPECT_FALSE(Engine::PlayerPrefs::HasKey(LangPackLocator::PrefKey()));
        EXPECT_TRUE(log.Contains("[LangPackLocator] not deleting \"" + stored + "\""));
    }
    EXPECT_EQ(LocalizationTests::ReadFile(DataFolder() / "prefs.json"), "the preferences");
    EXPECT_EQ(LocalizationTests::ReadFile(DataFolder() / "UserData.bin"), "the save");
    EXPECT_EQ(LocalizationTests::ReadFile(packs / "kept" / "English" / "Common.txt"), "a pack");
    EXPECT_EQ(LocalizationTests::ReadFile(_data.Path() / "outside" / "file.txt"), "outside");
    // is_symlink looks at the link itself, so this shows the link has survived; the file behind it
    // was checked just before.
    EXPECT_TRUE(fs::is_symlink(packs / "link-out"));
}

// The pack the builder writes into the generated resources.
TEST_F(LangPackTest, BuiltInPackIsWholeInEveryLanguage) {
    // From here on the resources are the generated ones and not the small fixture pack. This has
    // to come before the first lookup.
    Engine::Paths::SetGeneratedAssetsFolder(LocalizationTests::GeneratedAssets());
    std::string why;
    // The same structure check is available for downloaded packs, and `why` receives the reason
    // when it fails.
    EXPECT_TRUE(LanguageDeferredUpdater::CheckPackStructure(LocalizationTests::GeneratedAssets() / "Resources/LangPack", why))
        << why;
    for (GameLanguage language : GameLanguageUtils::All) {
        // Resolving a location for a given language reads its texts without changing the current
        // language.
        const TextSetDB db(LangPackLocator::ResolveLocationForLanguage(language));
        for (const auto& named : NamedTextKeySets::All) {
            const TextSet set = db.Get(named.Type);
            for (const auto& member : named.Members) {
                std::string_view text;
                // TryGet tells a missing key from a key with an empty text; both count as errors
                // here.
                EXPECT_TRUE(set.TryGet(member.Value, text)) << named.Name << "." << member.Name;
                EXPECT_FALSE(text.empty()) << named.Name << "." << member.Name;
            }
        }
    }
    // The data-keyed sets are whole in every language too: the Indonesian level names
    // are the English ones' keys, each with its own text.
    LanguageManager::ChangeLanguage(GameLanguage::Indonesian);
    const TextSet indonesian = LangPackCache::TextSetDB().Get(TextSetType::NonogramLevelName_1);
    const TextSet english = TextSetDB(LangPackLocator::ResolveLocationForLanguage(GameLanguage::English))
                                .Get(TextSetType::NonogramLevelName_1);
    // Equal keys alone would also hold if Indonesian had merely copied the English texts, so the
    // first texts are compared as well.
    EXPECT_EQ(std::vector<std::uint32_t>(indonesian.TextKeys().begin(), indonesian.TextKeys().end()),
              std::vector<std::uint32_t>(english.TextKeys().begin(), english.TextKeys().end()));
    // front() on an empty list is undefined, so the test must stop here if there are no texts.
    ASSERT_FALSE(indonesian.Texts().empty());
    EXPECT_NE(indonesian.Texts().front(), english.Texts().front());
}

// Every template of the built-in pack formats cleanly with its language's formatter
// (no malformed braces, no unknown particle), and the translated languages differ
// from English.
TEST_F(LangPackTest, BuiltInTemplatesFormatCleanly) {
    Engine::Paths::SetGeneratedAssetsFolder(LocalizationTests::GeneratedAssets());
    const TextSetDB english(LangPackLocator::ResolveLocationForLanguage(GameLanguage::English));
    for (GameLanguage language : GameLanguageUtils::All) {
        const TextSetDB db(LangPackLocator::ResolveLocationForLanguage(language));
        const FormatterBase& formatter = Formatter::Get(language);
        // The formatter's complaints are looked for in the log, so one capture spans all templates
        // of a language and has to stay empty.
        Engine::LogCapture log;
        for (const auto& named : NamedTextKeySets::All)
            for (const auto& member : named.Members) {
                const std::string text = db.Get(named.Type, member.Value);
                // The same three arguments go to every template, whether it uses them or not. They
                // fill {0} to {2}, so a template with {3} would need a fourth here.
                const std::string formatted = formatter.Format(text, "Mimi", "2", "3");
                // A brace left in the result means a placeholder was not filled. A text that is
                // meant to show "{" would fail here too.
                EXPECT_EQ(formatted.find('{'), std::string::npos) << named.Name << "." << member.Name << ": " << formatted;
            }
        EXPECT_TRUE(log.Lines().empty()) << GameLanguageUtils::ToStringFast(language) << ": " << (log.Lines().empty() ? "" : log.Lines()[0].Text);
    }
    for (GameLanguage translated : GameLanguageUtils::All) {
        if (translated == GameLanguage::English) continue;
        const TextSetDB db(LangPackLocator::ResolveLocationForLanguage(translated));
        // One text serves as a sample: if it equals the English one, the language probably came
        // from the fallback.
        EXPECT_NE(db.Get(Common::Ask_Quit), english.Get(Common::Ask_Quit)) << GameLanguageUtils::ToStringFast(translated);
    }
    // The Turkish ending depends on the name: the last vowel of "Pamuk" is u and it ends in a
    // consonant, which gives 'un.
    EXPECT_EQ(Formatter_Turkish::Instance.Format(
                  TextSetDB(LangPackLocator::ResolveLocationForLanguage(GameLanguage::Turkish)).Get(Dialog::RoomFormat),
                  "Pamuk"),
              "Pamuk'un Odası");
    // The Korean subject particle depends on the last syllable: "치즈" ends in a vowel, so it takes
    // 가 and not 이.
    EXPECT_EQ(Formatter_Korean::Instance.Format(
                  TextSetDB(LangPackLocator::ResolveLocationForLanguage(GameLanguage::Korean)).Get(CatAppearLongtake::Noti_MoveIn),
                  "치즈"),
              "치즈가 탑으로 이사 왔어요!");
}
