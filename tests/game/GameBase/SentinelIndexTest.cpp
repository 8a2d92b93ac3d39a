// The "names nothing" results that key conversions hand back on purpose stay as they
// are, but turning one into an array index stops a debug build.
#include <gtest/gtest.h>

#include "GameBase/CatPose.h"
#include "GameBase/CatType.h"
#include "GameBase/CatTypeBitField.h"
#include "GameBase/InteriorBitField.h"
#include "GameBase/MissionKey.h"
#include "GameBase/Nonogram/NonogramLevelConverter.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameBase/NonogramSkinKey.h"
#include "GameBase/TreasureKey.h"

using namespace GameBase;
using namespace GameBase::Nonogram;

// Both death tests and plain tests share this fixture because the style flag has to be set before
// the first death check of a test body runs.
class SentinelIndexDeathTest : public ::testing::Test {
protected:
    // In the "threadsafe" style GoogleTest starts the test binary afresh for each death check
    // instead of only forking, so the dying child does not depend on what other threads of the
    // parent were doing.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The casts to int expose the raw stored value, because these results have no enumerator that a
// comparison could name.
TEST_F(SentinelIndexDeathTest, NoneValuesAreKept) {
    EXPECT_EQ(static_cast<int>(CatTypeBitField().Random()), 255);
    EXPECT_EQ(static_cast<int>(InteriorBitField(CatType::Rock).First()), 255);
    // A mask with no bit set gives 32 as its pose, not the 255 that the two bit fields above give
    // when empty, so a caller cannot test for one common number.
    EXPECT_EQ(static_cast<int>(CatPoseUtils::ToPoseType(static_cast<CatPoseMask>(0))), 32);
    EXPECT_EQ(static_cast<int>(MissionKeyUtils::ToMissionKey(static_cast<MissionCanonicalKey>(-1)).SubIndex), 255);
    // FromIndex does no range check: 40 comes back as 40, and the mistake shows up when the value
    // goes through ToIndex.
    EXPECT_EQ(static_cast<int>(CatTypeUtils::FromIndex(40)), 40);
    EXPECT_EQ(static_cast<int>(NonogramThemeCollection::ToIndex(static_cast<NonogramThemeKey>(20))), 255);
}

// EXPECT_DEBUG_DEATH expects the process to die with this text in a debug build. With NDEBUG
// defined it merely runs the statement, so there each of these calls has to return normally.
TEST_F(SentinelIndexDeathTest, UsingThemAsIndicesStopsDebugBuilds) {
    EXPECT_DEBUG_DEATH(CatTypeUtils::ToIndex(CatTypeBitField().Random()), "names nothing");
    EXPECT_DEBUG_DEATH(CatTypeUtils::ToIndex(CatTypeUtils::FromIndex(15)), "names nothing");
    EXPECT_DEBUG_DEATH(InteriorIndexUtils::ToIndex(InteriorBitField(CatType::Rock).First()), "names nothing");
    EXPECT_DEBUG_DEATH(CatPoseUtils::ToPoseMask(CatPoseUtils::ToPoseType(static_cast<CatPoseMask>(0))), "names nothing");
    EXPECT_DEBUG_DEATH(MissionKeyUtils::ToMissionKey(static_cast<MissionCanonicalKey>(-1)).ToCanonicalKey(),
                       "names nothing");
    EXPECT_DEBUG_DEATH(MissionKeyUtils::ToIndex(static_cast<MissionCanonicalKey>(-1)), "names nothing");
    EXPECT_DEBUG_DEATH(NonogramThemeIndexUtils::ToArrayIndex(NonogramThemeCollection::ToIndex(static_cast<NonogramThemeKey>(20))),
                       "names nothing");
    EXPECT_DEBUG_DEATH(NonogramLevelConverter::ToLevelKey({static_cast<NonogramThemeKey>(20), NonogramThemeLevel::First}),
                       "names nothing");
    EXPECT_DEBUG_DEATH(NonogramThemeKeyUtils::ToArrayIndex(static_cast<NonogramThemeKey>(0)), "names nothing");
    // 17 is the first value after the last skin, as the named skins run from 0 to 16.
    EXPECT_DEBUG_DEATH(NonogramSkinKeyUtils::ToIndex(static_cast<NonogramSkinKey>(17)), "names nothing");
    EXPECT_DEBUG_DEATH(TreasureIndexUtils::GetArrayIndex(static_cast<TreasureIndex>(3)), "names nothing");
}

// The other side of the check: real keys, including the lowest theme index and interior 63, must
// come through with their number unchanged.
TEST_F(SentinelIndexDeathTest, ValidKeysPassTheCheck) {
    for (CatType c : CatTypeUtils::All) EXPECT_EQ(CatTypeUtils::ToIndex(c), static_cast<int>(c));
    EXPECT_EQ(InteriorIndexUtils::ToIndex(InteriorIndexUtils::FromIndex(63)), 63);
    EXPECT_EQ(MissionKeyUtils::ToIndex(static_cast<MissionCanonicalKey>(60)), 60);
    EXPECT_EQ(NonogramThemeIndexUtils::ToArrayIndex(NonogramThemeIndex::First), 0);
}
