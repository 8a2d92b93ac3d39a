// The loader over the fixture resources in tests/fixtures/levels (made by
// make_fixtures.py there): addresses, the choice between the easy and the normal
// variant, hint files, orientation and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Exceptions.h"
#include "GameData/NonogramLevelLoader.h"
#include "LoaderFixture.h"
#include "engine/Assets/AssetError.h"

using namespace GameBase::Nonogram;
using GameData::NonogramLevelLoader;

namespace {

// Builds a key from plain numbers without a range check, so the tests can also ask for levels that
// have no files.
NonogramThemeLevelKey Key(int theme, int level) {
    return {static_cast<NonogramThemeKey>(theme), static_cast<NonogramThemeLevel>(level)};
}

class NonogramLevelLoaderTest : public ResourceFolderTest {
protected:
    // The loader's relative addresses are resolved against the fixture folder from here on, and
    // the base class puts the old folder back after each test.
    void SetUp() override { UseResources(std::filesystem::path(ZEL_FIXTURES_DIR) / "levels"); }
};

// The fixtures' normal picture is a cross, the easy one a ring.
bool IsCross(const LevelData& l) { return l(2, 0) == CellType::Fill && l(0, 0) == CellType::Empty; }
// The corner (0,0) is filled in the ring and empty in the cross, so a level cannot satisfy both
// predicates and a mix-up of the variants is noticed.
bool IsRing(const LevelData& l) { return l(0, 0) == CellType::Fill && l(2, 2) == CellType::Empty; }

}  // namespace

// Theme numbers are padded to three digits and level numbers to two. Hint files join both without
// a separator, so theme 132 with level 8 gives 13208, while picture paths repeat the theme name in
// the folder and in the file.
TEST(NonogramLevelLoaderAddressTest, PathsOfPicturesAndHints) {
    EXPECT_EQ(NonogramLevelLoader::NormalTexturePath(Key(1, 3)), "NonogramLevels/001_Nature/Nature_03");
    EXPECT_EQ(NonogramLevelLoader::EasyTexturePath(Key(1, 3)), "NonogramLevels/001_Nature/Nature_03_Easy");
    EXPECT_EQ(NonogramLevelLoader::HintPath(Key(1, 3), false), "NonogramHints/00103");
    EXPECT_EQ(NonogramLevelLoader::HintPath(Key(132, 8), true), "NonogramHints/13208_Easy");
    EXPECT_EQ(NonogramLevelLoader::NormalTexturePath(Key(55, 8)), "NonogramLevels/055_Furniture_Hard/Furniture_Hard_08");
}

TEST(NonogramLevelLoaderAddressTest, ParseHints) {
    struct Case {
        std::vector<std::uint8_t> Bytes;
        std::vector<Coord> Cells;
    };
    // Bytes are taken in pairs as x, y. {1, 2, 3, 4, 9} gives (1,2) and (3,4), and the 9 has no
    // partner and is dropped; a single byte therefore gives no hint at all.
    const Case cases[] = {
        {{}, {}},
        {{7}, {}},
        {{1, 2, 3, 4, 9}, {Coord(1, 2), Coord(3, 4)}},
        {{200, 255}, {Coord(200, 255)}},  // unsigned bytes
    };
    for (const auto& c : cases) EXPECT_EQ(NonogramLevelLoader::ParseHints(c.Bytes), c.Cells);
}

// Asking for the easy variant and getting it are separate columns, because a level without an easy
// picture answers with its normal one.
TEST_F(NonogramLevelLoaderTest, EasyAndNormalVariants) {
    struct Case {
        const char* What;
        int Level;
        bool AskEasy;
        bool ExpectEasy;
        std::vector<Coord> Hints;
        const char* TextureName;
    };
    // Hints follow the picture that was chosen. In the third case the easy picture has no hint
    // file of its own, and the result is an empty list, not the normal level's hints, which could
    // lie on cells the easy picture fills.
    const Case cases[] = {
        {"easy asked, easy picture and hints", 1, true, true, {Coord(1, 1), Coord(2, 2)}, "Spring_01_Easy"},
        {"easy not asked although there is one", 1, false, false, {Coord(0, 0)}, "Spring_01"},
        {"easy picture without easy hints: no hints", 2, true, true, {}, "Spring_02_Easy"},
        {"no easy picture: the normal level and its hints", 3, true, false, {Coord(0, 4), Coord(4, 0)}, "Spring_03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        NonogramLevelLoader::LevelTexture texture;
        LevelData level = NonogramLevelLoader::CreateLevelData(Key(6, c.Level), c.AskEasy, texture);
        // The name is read through this pointer next, so an absent texture must end the test here.
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetName(), c.TextureName);
        EXPECT_EQ(level.Size, 5);
        EXPECT_EQ(c.ExpectEasy ? IsRing(level) : IsCross(level), true);
        ASSERT_TRUE(level.Hints);
        EXPECT_EQ(*level.Hints, c.Hints);

        // The lookup that returns just the picture must make the same choice as the one that
        // builds the level, or the picture shown would not belong to the puzzle.
        auto shown = NonogramLevelLoader::GetLevelTexture(Key(6, c.Level), c.AskEasy);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->GetName(), c.TextureName);
    }

    LevelData easy;
    NonogramLevelLoader::LevelTexture texture;
    // Level 3 has no easy picture. The Try form reports that with false and does not fall back,
    // leaving the level at size 0 without hints and the texture absent.
    EXPECT_FALSE(NonogramLevelLoader::TryCreateEasyLevelData(Key(6, 3), easy, texture));
    EXPECT_FALSE(texture);
    EXPECT_EQ(easy.Size, 0);
    EXPECT_FALSE(easy.Hints);
    // The same two objects are used again, so a failed try must not prevent a later one from
    // filling them.
    EXPECT_TRUE(NonogramLevelLoader::TryCreateEasyLevelData(Key(6, 1), easy, texture));
    EXPECT_TRUE(IsRing(easy));
}

TEST_F(NonogramLevelLoaderTest, HintFiles) {
    // Odd length: the lone last byte is ignored.
    EXPECT_EQ(NonogramLevelLoader::LoadHints(Key(6, 4), false), (std::vector<Coord>{Coord(1, 2), Coord(3, 4)}));
    NonogramLevelLoader::LevelTexture texture;
    // The same file read through the whole level creation, to show that the odd byte does not make
    // the level unfit.
    LevelData odd = NonogramLevelLoader::CreateNormalLevelData(Key(6, 4), texture);
    EXPECT_EQ(*odd.Hints, (std::vector<Coord>{Coord(1, 2), Coord(3, 4)}));

    // No bytes, or no file at all: an empty array, never an absent one.
    for (auto [level, easy] : {std::pair{5, false}, std::pair{2, true}, std::pair{6, false}}) {
        EXPECT_TRUE(NonogramLevelLoader::LoadHints(Key(6, level), easy).empty());
    }
    LevelData none = NonogramLevelLoader::CreateNormalLevelData(Key(6, 5), texture);
    // Checked apart from emptiness because Hints is optional: a level with no hints still carries
    // a list, which callers can go through without a special case.
    ASSERT_TRUE(none.Hints);
    EXPECT_TRUE(none.Hints->empty());
}

TEST_F(NonogramLevelLoaderTest, YZeroIsTheBottomRowOfThePicture) {
    // The picture, as seen: a red cell at the top left; the bottom row blue at the
    // left and red at the right.
    NonogramLevelLoader::LevelTexture texture;
    LevelData level = NonogramLevelLoader::CreateNormalLevelData(Key(6, 6), texture);
    EXPECT_EQ(level(0, 4), CellType::Fill);
    EXPECT_EQ(level(0, 0), CellType::Fill);
    EXPECT_EQ(level(4, 0), CellType::Fill);
    EXPECT_EQ(level(4, 4), CellType::Empty);
    // Different colours in the two bottom corners show that x is not mirrored, and the filled
    // (0,4) with the empty (4,4) shows that y is not upside down.
    EXPECT_EQ(level.ColorMatrix(0, 0), Engine::Color32(40, 60, 220, 255));
    EXPECT_EQ(level.ColorMatrix(4, 0), Engine::Color32(220, 40, 40, 255));
    EXPECT_EQ(level.ColorMatrix(0, 4), Engine::Color32(220, 40, 40, 255));

    std::vector<LaneSpan> bottom, left;
    for (LaneSpan s : level.EachBlocksOfLane(Lane::Horizontal(0))) bottom.push_back(s);
    for (LaneSpan s : level.EachBlocksOfLane(Lane::Vertical(0))) left.push_back(s);
    // The second number of a span is one past its last cell: (0,1) is the single cell 0 and (4,5)
    // the single cell 4. Row 0 and column 0 both have just their two ends filled.
    EXPECT_EQ(bottom, (std::vector<LaneSpan>{LaneSpan(0, 1), LaneSpan(4, 5)}));
    EXPECT_EQ(left, (std::vector<LaneSpan>{LaneSpan(0, 1), LaneSpan(4, 5)}));
}

// Each case is a fixture with one fault, and the message has to name it. The search is for a part
// of the text, so the wording around it may change.
TEST_F(NonogramLevelLoaderTest, UnfitAssetsAreRefused) {
    NonogramLevelLoader::LevelTexture texture;
    struct Case {
        int Level;
        const char* Says;
    };
    // Easy is asked for, yet the message for level 7 names the normal path, the last place tried.
    // In level 9, x = 5 is just outside, as a board of 5 has the columns 0 to 4.
    const Case cases[] = {
        {7, "no level picture at NonogramLevels/006_Spring/Spring_07"},
        {8, "is 5 x 4 pixels"},
        {9, "(5,1) outside the 5 x 5 board"},
        {10, "crosses out the cell (2,2)"},
    };
    for (const auto& c : cases) {
        try {
            NonogramLevelLoader::CreateLevelData(Key(6, c.Level), true, texture);
            // Reached when no exception came. An exception of another type is not caught here and
            // fails the test too.
            ADD_FAILURE() << "level " << c.Level << " was accepted";
        } catch (const Engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
        }
    }
    // Looking up the picture alone reports a missing one with an empty result, while building a
    // level from it throws.
    EXPECT_FALSE(NonogramLevelLoader::GetLevelTexture(Key(6, 7), true));

    // 16 x 16 is square but beyond the largest board.
    try {
        // The size is refused with a different exception type from the cases above, so a caller
        // that catches only AssetError would not catch this one.
        NonogramLevelLoader::CreateNormalLevelData(Key(6, 11), texture);
        ADD_FAILURE() << "a 16 x 16 picture was accepted";
    } catch (const Core::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "length");
    }
}
