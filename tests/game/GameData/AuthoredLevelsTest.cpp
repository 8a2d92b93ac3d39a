// Every authored level, loaded from the resources the build made, the way the game
// loads it: it matches its source, has exactly one solution, and line logic reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GameBase/Nonogram/NonogramLevelConverter.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameData/NonogramLevelLoader.h"
#include "LevelSource.h"
#include "LoaderFixture.h"
#include "NonogramSolver.h"

using namespace GameBase::Nonogram;
using GameData::NonogramLevelLoader;
namespace fs = std::filesystem;

namespace {

// Reads and parses every .txt level source under the source tree. A file that fails to parse is
// reported and left out, so the calling test still checks the others. EXPECT is needed here
// because GoogleTest's fatal ASSERT macros do not compile in a function that returns a value.
std::vector<Tools::Levels::ThemeSource> AuthoredThemes() {
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(fs::path(ZEL_SOURCE_DIR) / "assets-src" / "levels"))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    // Directory iteration has no guaranteed order. Sorting gives the same theme order on each
    // machine, which also settles which of two equal puzzles is named as the earlier one.
    std::sort(files.begin(), files.end());
    std::vector<Tools::Levels::ThemeSource> themes;
    for (const auto& f : files) {
        // Binary mode hands the bytes to the parser as they are, without the line-end conversion
        // some platforms do.
        std::ifstream in(f, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto parsed = Tools::Levels::ParseThemeSource(f.string(), text);
        EXPECT_TRUE(parsed.Theme) << parsed.Error;
        if (parsed.Theme) themes.push_back(std::move(*parsed.Theme));
    }
    return themes;
}

// Tests that load built resources use this fixture, and its base class restores the previous
// folders afterwards. The tests that read only the sources are plain TESTs and need no
// redirection.
class AuthoredLevelsTest : public ResourceFolderTest {
protected:
    // The build writes the level resources into its generated assets folder.
    void SetUp() override { UseResources(fs::path(ZEL_BINARY_DIR) / "assets"); }
};

// Compares one loaded level with its source picture.
void ExpectMatches(const LevelData& level, const Tools::Levels::Picture& source, const std::string& id) {
    // Fatal because the loops below use the level's size to index the source's pixels. A fatal
    // failure returns from this helper only, so the caller goes on with the next comparison.
    ASSERT_EQ(level.Size, source.Size) << id;
    std::vector<bool> filled(static_cast<std::size_t>(level.Size) * level.Size);
    for (int y = 0; y < level.Size; ++y) {
        for (int x = 0; x < level.Size; ++x) {
            // Cells are numbered row by row: on a board of 5, cell (3,2) is 2 x 5 + 3 = 13. The
            // source pixels are read with the same number, so both sides must agree on which row
            // is y = 0.
            const auto i = static_cast<std::size_t>(y) * level.Size + x;
            filled[i] = CellTypeUtils::IsFill(level(x, y));
            const auto& px = source.Pixels[i];
            EXPECT_EQ(level.ColorMatrix(x, y), Engine::Color32(px.R, px.G, px.B, px.A)) << id << " at " << x << "," << y;
        }
    }
    EXPECT_EQ(filled, source.Filled()) << id;
    // The source keeps hints as plain pairs, so they are turned into Coord first. The comparison
    // of the vectors then checks their order as well as their content.
    std::vector<Coord> hints;
    for (auto [x, y] : source.Hints) hints.emplace_back(x, y);
    // Hints is dereferenced in the next step, so its absence must stop the helper here.
    ASSERT_TRUE(level.Hints) << id;
    EXPECT_EQ(*level.Hints, hints) << id;
    // The check gets the filled cells and the size but no colours, so solvability is judged on
    // what the player works from.
    EXPECT_EQ(Tools::Levels::CheckPicture(filled, level.Size), "") << id;
}

}  // namespace

// Compares the sources with the catalogue by number and name. A source may hold fewer levels than
// the catalogue lists; the picture test further down notices the missing ones.
TEST(AuthoredThemesTest, ThemeNamesMatchTheCatalogue) {
    for (const auto& t : AuthoredThemes()) {
        const auto key = static_cast<NonogramThemeKey>(t.ThemeKey);
        EXPECT_EQ(t.ThemeName, NonogramThemeCollection::ToStringFast(key)) << t.ThemeKey;
        const int levels = NonogramThemeKeyUtils::LevelCount(key);
        for (const auto& lv : t.Levels) EXPECT_LE(lv.Number, levels) << t.ThemeName << " level " << lv.Number;
    }
}

// Goes from the sources to the resources: each authored level is loaded twice, as normal and as
// easy, and compared with its source picture. Solvability is checked inside ExpectMatches for both
// variants.
TEST_F(AuthoredLevelsTest, EveryLevelLoadsWithOneSolutionThatLineLogicReaches) {
    int count = 0;
    for (const auto& t : AuthoredThemes()) {
        for (const auto& lv : t.Levels) {
            const NonogramThemeLevelKey key{static_cast<NonogramThemeKey>(t.ThemeKey),
                                            static_cast<NonogramThemeLevel>(lv.Number)};
            const std::string id = key.ToString();
            NonogramLevelLoader::LevelTexture texture;
            LevelData normal = NonogramLevelLoader::CreateLevelData(key, false, texture);
            ASSERT_TRUE(texture) << id;
            ExpectMatches(normal, lv.Normal, id);

            LevelData easy = NonogramLevelLoader::CreateLevelData(key, true, texture);
            // Without an easy variant the loader falls back to the normal level, so the normal
            // picture is then the expected result of asking for easy.
            ExpectMatches(easy, lv.Easy ? *lv.Easy : lv.Normal, id + " easy");
            ++count;
        }
    }
    // With no sources found the loops would do nothing and the test would pass, so at least one
    // level must have been seen.
    EXPECT_GT(count, 0);
}

// Goes the other way, from the catalogue to the resources. Each index of both difficulties is
// converted to its theme and level, which catches a catalogue entry that nobody has drawn; a walk
// over the sources could not see it.
TEST_F(AuthoredLevelsTest, EveryLevelOfTheCatalogueHasItsPicture) {
    for (auto d : {NonogramDifficulty::Normal, NonogramDifficulty::Hard}) {
        for (int i = 0; i < NonogramThemeCollection::LevelCount(d); ++i) {
            const NonogramLevelKey key(d, static_cast<NonogramLevelIndex>(i));
            const auto themeLevel = NonogramLevelConverter::ToThemeLevelKey(key);
            EXPECT_TRUE(NonogramLevelLoader::GetNormalLevelTexture(themeLevel))
                << key.ToString() << " (" << themeLevel.ToString() << ") has no picture";
        }
    }
}

TEST(AuthoredThemesTest, TheTutorialLevelsAreSmall) {
    // Normal levels 0 and 1 are the tutorials: Nature 1 and 2.
    for (const auto& t : AuthoredThemes()) {
        if (t.ThemeKey != 1) continue;
        for (const auto& lv : t.Levels) {
            // Levels from 3 on in this theme may have other sizes; the first two must be 5 x 5.
            if (lv.Number <= 2) {
                EXPECT_EQ(lv.Normal.Size, 5) << lv.Name;
            }
        }
    }
}

TEST(AuthoredThemesTest, NoTwoLevelsAreTheSamePuzzle) {
    // The player solves the filled pattern and sees the colours only at the end, so two
    // levels with the same size and the same filled cells are the same puzzle. An easy
    // variant shares its own level's pattern on purpose and is not compared.
    std::map<std::pair<int, std::vector<bool>>, std::string> seen;
    for (const auto& t : AuthoredThemes()) {
        for (const auto& lv : t.Levels) {
            const std::string id = t.ThemeName + " level " + std::to_string(lv.Number) + " \"" + lv.Name + "\"";
            // emplace inserts nothing when the key exists and returns the entry already there, so
            // on a clash it->second names the level that came first.
            const auto [it, added] = seen.emplace(std::make_pair(lv.Normal.Size, lv.Normal.Filled()), id);
            EXPECT_TRUE(added) << id << " has the same filled pattern as " << it->second;
        }
    }
    // A comparison needs two different puzzles at least, so an empty or nearly empty source folder
    // fails here.
    EXPECT_GT(seen.size(), 1u);
}
