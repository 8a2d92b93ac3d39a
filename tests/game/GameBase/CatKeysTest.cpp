/*
 * Checks the cat, relationship and pose helpers of GameBase against fixed tables and chosen edge
 * values. One table of cat, name and resource key drives the per-cat checks, while the other tests
 * build their own small sets, optionals or row tables. The tests pass no variables to each other,
 * so their order does not matter. Where the details of an error count, a test catches the
 * exception and reads its parameter name or text, because the exception type alone would not show
 * which argument was rejected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Exceptions.h"
#include "GameBase/CatPose.h"
#include "GameBase/CatType.h"
#include "GameBase/CatTypeBitField.h"
#include "GameBase/OptionalCatType.h"
#include "GameBase/Relationship.h"

using namespace GameBase;

namespace {

// One expected row. The name serves both as the input of Parse and as the middle part of the
// mission scenario, and the resource key is the tail of the box, cat, clip and thumbnail
// addresses.
struct CatRow {
    CatType cat;
    const char* name;
    const char* resourceKey;
};

// Row order matters: the row at index i must hold the cat whose numeric value is i, so a new cat
// goes at the position of its value. The two digits that open a key repeat the index, as in row 10
// with 10_Artist.
const CatRow kCats[] = {
    {CatType::Normal, "Normal", "00_Normal"},       {CatType::Rock, "Rock", "01_Rock"},
    {CatType::Nerd, "Nerd", "02_Nerd"},             {CatType::Unicorn, "Unicorn", "03_Unicorn"},
    {CatType::Boss, "Boss", "04_Boss"},             {CatType::Dino, "Dino", "05_Dino"},
    {CatType::Tropical, "Tropical", "06_Tropical"}, {CatType::Detective, "Detective", "07_Detective"},
    {CatType::Space, "Space", "08_Space"},          {CatType::Wizard, "Wizard", "09_Wizard"},
    {CatType::Artist, "Artist", "10_Artist"},       {CatType::Farmer, "Farmer", "11_Farmer"},
    {CatType::Cartoonist, "Cartoonist", "12_Cartoonist"}, {CatType::Camper, "Camper", "13_Camper"},
    {CatType::Scientist, "Scientist", "14_Scientist"},
};

}  // namespace

TEST(CatTypeTest, EveryCatHasItsNameResourceKeyAndAddresses) {
    // ASSERT leaves the test when the sizes differ. The loop below indexes CatTypeUtils::All with
    // positions from this table and could otherwise read past its end.
    ASSERT_EQ(std::size(kCats), static_cast<std::size_t>(CatTypeUtils::Count));
    for (std::size_t i = 0; i < std::size(kCats); ++i) {
        const CatRow& row = kCats[i];
        // The same assertions run for each row, so the trace adds the cat's name to a failure to
        // show which row broke.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(static_cast<int>(row.cat), static_cast<int>(i));
        EXPECT_EQ(CatTypeUtils::All[i], row.cat);
        EXPECT_EQ(CatTypeUtils::ToIndex(row.cat), static_cast<int>(i));
        EXPECT_EQ(CatTypeUtils::FromIndex(static_cast<int>(i)), row.cat);
        // The mask has a single bit at the cat's index: Boss at index 4 gives 1 << 4 = 16.
        EXPECT_EQ(CatTypeUtils::ToMask(row.cat), 1u << i);
        EXPECT_EQ(CatTypeUtils::ToStringFast(row.cat), row.name);
        EXPECT_EQ(CatTypeUtils::ToResourceKeyString(row.cat), row.resourceKey);
        EXPECT_EQ(CatTypeUtils::Parse(row.name), row.cat);
        // The prefix is wrapped in std::string because + cannot join a string literal and a char
        // pointer.
        EXPECT_EQ(CatTypeUtils::GetBoxAddress(row.cat), std::string("Box_") + row.resourceKey);
        EXPECT_EQ(CatTypeUtils::GetCatAddress(row.cat), std::string("Cat_") + row.resourceKey);
        EXPECT_EQ(CatTypeUtils::GetCatClipAddress(row.cat), std::string("CatAnimation_") + row.resourceKey);
        EXPECT_EQ(CatTypeUtils::GetCatThumbnailPath(row.cat), std::string("CatThumbnails/") + row.resourceKey);
        // The scenario is built from the plain name and not from the resource key, so Rock gives
        // TotemMission_Rock_Complete without the 01.
        EXPECT_EQ(CatTypeUtils::GetTotemMissionScenario(row.cat), std::string("TotemMission_") + row.name + "_Complete");
    }
}

TEST(CatTypeTest, UnlockOrderIsAPermutationInTheGivenOrder) {
    // Unlock order leaves value order only at positions 3 to 7, where 4, 6, 3, 7, 5 puts Boss and
    // Tropical ahead of Unicorn, and Detective ahead of Dino.
    const std::vector<int> expected = {0, 1, 2, 4, 6, 3, 7, 5, 8, 9, 10, 11, 12, 13, 14};
    std::vector<int> actual;
    for (CatType c : CatTypeUtils::AllInUnlockOrder) actual.push_back(static_cast<int>(c));
    EXPECT_EQ(actual, expected);
}

TEST(CatTypeTest, OutOfRangeValuesThrowWithTheParameterName) {
    try {
        // Scientist is 14, so 15 is the first value past the last cat. FAIL below is reached only
        // if this call returns normally.
        CatTypeUtils::ToStringFast(static_cast<CatType>(15));
        FAIL() << "no throw";
    } catch (const Core::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "catType");
        // The rejected value is reported as decimal text, since 15 has no cat name to print.
        EXPECT_EQ(e.ActualValue(), "15");
    }
    try {
        CatTypeUtils::ToResourceKeyString(static_cast<CatType>(200));
        FAIL() << "no throw";
    } catch (const Core::ArgumentOutOfRangeException& e) {
        // This conversion reports its parameter as thiz, whereas ToStringFast above reports
        // catType. Code that matches on the name has to treat the two separately.
        EXPECT_EQ(e.ParamName(), "thiz");
    }
    EXPECT_THROW(CatTypeUtils::GetBoxAddress(static_cast<CatType>(15)), Core::ArgumentOutOfRangeException);
}

TEST(CatTypeTest, ParseIsExactAndCaseSensitive) {
    EXPECT_EQ(CatTypeUtils::Parse("Rock"), CatType::Rock);
    // These near misses include wrong case, a trailing space and a resource key given in place of
    // a name. Parse neither trims nor folds case.
    for (const char* bad : {"rock", "ROCK", "Rock ", "", "01_Rock"}) {
        try {
            CatTypeUtils::Parse(bad);
            ADD_FAILURE() << "no throw for '" << bad << "'";
        } catch (const Core::ArgumentException& e) {
            // The message is the rejected input with nothing added. EXPECT_STREQ compares the
            // characters, where EXPECT_EQ on two char pointers would compare addresses.
            EXPECT_STREQ(e.what(), bad);
        }
    }
}

TEST(CatTypeTest, RotationWrapsAtBothEnds) {
    // A right step goes to the next higher value and a left step to the next lower, so 14 wraps to
    // 0 and 0 wraps to 14.
    EXPECT_EQ(CatTypeUtils::RotateRight(CatType::Scientist), CatType::Normal);
    EXPECT_EQ(CatTypeUtils::RotateLeft(CatType::Normal), CatType::Scientist);
    // A left step must undo a right step for every cat, including Scientist, which wraps to Normal
    // and back.
    for (CatType c : CatTypeUtils::All) {
        EXPECT_EQ(CatTypeUtils::RotateLeft(CatTypeUtils::RotateRight(c)), c);
    }
    EXPECT_EQ(CatTypeUtils::RotateRight(CatType::Boss), CatType::Dino);
}

TEST(CatTypeTest, FromIndexKeepsOnlyTheLowByte) {
    // 256 + 3 is 0x103, and its low byte 0x03 is what remains.
    EXPECT_EQ(static_cast<int>(CatTypeUtils::FromIndex(256 + 3)), 3);
    // 20 fits in one byte and comes back unchanged although no cat has that value. FromIndex does
    // not reject it, so a caller has to check the range of an index before using the result as a
    // cat.
    EXPECT_EQ(static_cast<int>(CatTypeUtils::FromIndex(20)), 20);
}

TEST(CatTypeBitFieldTest, PrintsFlattensAndEnumeratesInValueOrder) {
    CatTypeBitField set;
    // The cats go in against their value order, so the checks below tell value order from
    // insertion order.
    set.Set(CatType::Rock);
    set.Set(CatType::Normal);
    EXPECT_EQ(set.ToString(), "[ Normal, Rock ]");
    // Normal is bit 0 and Rock is bit 1, so the flat value is 1 + 2 = 3.
    EXPECT_EQ(set.Flat(), 3u);
    std::vector<CatType> members(set.begin(), set.end());
    EXPECT_EQ(members, (std::vector<CatType>{CatType::Normal, CatType::Rock}));
    // With no members, the space after the opening bracket and the one before the closing bracket
    // meet, which leaves two spaces.
    EXPECT_EQ(CatTypeBitField().ToString(), "[  ]");
}

TEST(CatTypeBitFieldTest, SetOperations) {
    CatTypeBitField a = CatTypeBitField() | CatType::Scientist | CatType::Dino;
    EXPECT_EQ(a.Count(), 2);
    EXPECT_TRUE(a[CatType::Scientist]);
    EXPECT_FALSE(a[CatType::Rock]);
    EXPECT_TRUE(a.Any());
    EXPECT_EQ(a.Flat(), (1u << 14) | (1u << 5));

    // 0b111 holds Normal, Rock and Nerd. None of them is in a, so the union counts 2 + 3 = 5, and
    // taking b out again gives back exactly a.
    CatTypeBitField b(0b111u);
    CatTypeBitField u = a | b;
    EXPECT_EQ(u.Count(), 5);
    u.Unset(b);
    EXPECT_EQ(u, a);
    u.Unset(CatType::Dino);
    // Only Scientist, bit 14, is left. The union is a set of its own, so Unset on u leaves a
    // untouched.
    EXPECT_EQ(u.Flat(), 1u << 14);
    EXPECT_NE(u, a);
    EXPECT_TRUE(u.Equals(CatTypeBitField(1u << 14)));
    EXPECT_EQ(u.GetHashCode(), static_cast<int>(1u << 14));
    // The calls are chained because the set returns a Core::BitField32, whose own GetValue then
    // returns the integer.
    EXPECT_EQ(CatTypeBitField(Core::BitField32(5u)).GetValue().GetValue(), 5u);

    // The enumerator gives bit positions as integers, lowest first. MoveNext has to come before
    // the first Current and returns false once no member is left.
    std::vector<int> viaEnumerator;
    auto e = a.GetEnumerator();
    while (e.MoveNext()) viaEnumerator.push_back(e.Current());
    EXPECT_EQ(viaEnumerator, (std::vector<int>{5, 14}));
}

TEST(CatTypeBitFieldTest, RandomDrawsAMemberAndAnEmptySetGivesNoCat) {
    CatTypeBitField single = CatTypeBitField() | CatType::Wizard;
    EXPECT_EQ(single.Random(), CatType::Wizard);
    CatTypeBitField pair = CatTypeBitField() | CatType::Rock | CatType::Camper;
    // Draws vary, so the loop checks only that each one is a member. It does not require that both
    // cats turn up within 20 draws.
    for (int i = 0; i < 20; ++i) {
        CatType c = pair.Random();
        EXPECT_TRUE(c == CatType::Rock || c == CatType::Camper);
    }
    // An empty set does not throw but returns 255, which is no cat. A caller that may hold an
    // empty set has to test for this before using the result.
    EXPECT_EQ(static_cast<int>(CatTypeBitField().Random()), 255);
}

TEST(OptionalCatTypeTest, EmptyAndPresentValues) {
    OptionalCatType empty;
    EXPECT_FALSE(empty.HasValue());
    EXPECT_TRUE(empty == std::optional<CatType>());
    for (CatType c : CatTypeUtils::All) EXPECT_FALSE(empty == std::optional<CatType>(c));
    EXPECT_EQ(empty.ToString(), "");
    // Reading an absent value throws InvalidOperationException here, unlike the legacy form tested
    // further down.
    EXPECT_THROW(empty.Value(), Core::InvalidOperationException);
    EXPECT_EQ(empty.ToNullable(), std::nullopt);

    OptionalCatType rock = CatType::Rock;
    EXPECT_TRUE(rock.HasValue());
    EXPECT_EQ(rock.Value(), CatType::Rock);
    EXPECT_TRUE(rock == std::optional<CatType>(CatType::Rock));
    EXPECT_FALSE(rock == std::optional<CatType>(CatType::Nerd));
    EXPECT_FALSE(rock == std::optional<CatType>());
    EXPECT_EQ(rock.ToString(), "Rock");

    OptionalCatType fromNullable = std::optional<CatType>();
    EXPECT_FALSE(fromNullable.HasValue());
    // Normal has the value 0, so this also shows that presence does not depend on a non-zero
    // value.
    fromNullable.SetValue(CatType::Normal);
    EXPECT_TRUE(fromNullable.HasValue());
    std::optional<CatType> back = fromNullable;
    EXPECT_EQ(back, CatType::Normal);

    // Through the generic optional interface.
    Core::IOptional<CatType>& generic = fromNullable;
    // The reference is bound to fromNullable itself, so this replaces the Normal stored above.
    generic.SetValue(CatType::Space);
    EXPECT_EQ(generic.Value(), CatType::Space);
}

// The two optional forms differ when empty: this one prints null and throws
// NullReferenceException. Swapping one for the other therefore also changes which exception a
// caller has to handle.
TEST(OptionalCatTypeTest, LegacyFormKeepsAnIntAndFailsLikeOptionalInt) {
    OptionalCatTypeLegacy empty = std::optional<CatType>();
    EXPECT_FALSE(empty.HasValue());
    EXPECT_EQ(empty.ToString(), "null");
    EXPECT_THROW(empty.Value(), Core::NullReferenceException);
    EXPECT_EQ(static_cast<std::optional<CatType>>(empty), std::nullopt);

    OptionalCatTypeLegacy dino = std::optional<CatType>(CatType::Dino);
    EXPECT_EQ(dino.Value(), CatType::Dino);
    const std::optional<CatType> asNullable = dino;
    EXPECT_EQ(asNullable, CatType::Dino);
    EXPECT_EQ(dino.ToString(), "Dino");
}

TEST(RelationshipTest, StepsAndThresholds) {
    struct Row {
        Relationship r;
        bool secret, diary, totem, last;
    };
    // The thresholds build up: the secret opens at Third, the diary at Fourth, and the totem
    // mission at Last. What is open at one step stays open at the later ones.
    const Row rows[] = {
        {Relationship::Zero, false, false, false, false},  {Relationship::First, false, false, false, false},
        {Relationship::Second, false, false, false, false}, {Relationship::Third, true, false, false, false},
        {Relationship::Fourth, true, true, false, false},  {Relationship::Last, true, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.r));
        EXPECT_EQ(RelationshipUtils::CanRevealSecret(row.r), row.secret);
        EXPECT_EQ(RelationshipUtils::CanRevealDiary(row.r), row.diary);
        EXPECT_EQ(RelationshipUtils::CanCompleteTotemMission(row.r), row.totem);
        EXPECT_EQ(RelationshipUtils::IsLast(row.r), row.last);
    }
    EXPECT_EQ(RelationshipUtils::Next(Relationship::Zero), Relationship::First);
    EXPECT_EQ(RelationshipUtils::Prev(Relationship::Last), Relationship::Fourth);
}

TEST(CatPoseTest, OffsetsMasksAndPoseOfMask) {
    struct Row {
        CatPoseType pose;
        float offset;
        CatPoseMask mask;
    };
    const Row rows[] = {
        {CatPoseType::Sit, 0.0f, CatPoseMask::Sit},
        {CatPoseType::Lie, 0.0f, CatPoseMask::Lie},
        {CatPoseType::Bread, 0.2f, CatPoseMask::Bread},
        {CatPoseType::Bindoong, 0.0f, CatPoseMask::Bindoong},
    };
    for (const Row& row : rows) {
        EXPECT_FLOAT_EQ(CatPoseUtils::GetOffsetY(row.pose), row.offset);
        EXPECT_EQ(CatPoseUtils::ToPoseMask(row.pose), row.mask);
        EXPECT_EQ(CatPoseUtils::ToPoseType(row.mask), row.pose);
        EXPECT_TRUE(CatPoseUtils::HasFlagFast(CatPoseMask::All, row.pose));
    }
    // A mask with several bits gives a single pose, that of the lowest bit: Lie comes before
    // Bread.
    EXPECT_EQ(CatPoseUtils::ToPoseType(CatPoseMask::Lie | CatPoseMask::Bread), CatPoseType::Lie);
    // A zero mask has no lowest bit and gives 32, the width of the integer, instead of a pose.
    // Callers have to rule out zero first.
    EXPECT_EQ(static_cast<int>(CatPoseUtils::ToPoseType(static_cast<CatPoseMask>(0))), 32);
    EXPECT_TRUE(CatPoseUtils::HasFlagFast(CatPoseMask::All, CatPoseType::Bindoong));
    EXPECT_FALSE(CatPoseUtils::HasFlagFast(CatPoseMask::Sit | CatPoseMask::Lie, CatPoseType::Bread));
    // With a mask as second argument one common bit is enough. Lie is in both, so the result is
    // true although Bread is missing from the first.
    EXPECT_TRUE(CatPoseUtils::HasFlagFast(CatPoseMask::Sit | CatPoseMask::Lie, CatPoseMask::Lie | CatPoseMask::Bread));
    EXPECT_FALSE(CatPoseUtils::HasFlagFast(CatPoseMask::Sit, CatPoseMask::Bindoong));
    // Lie and Bindoong are the bits 2 and 8, which add up to 10.
    EXPECT_EQ(CatPoseUtils::ToBitField(CatPoseMask::Lie | CatPoseMask::Bindoong).GetValue(), 10u);
    try {
        CatPoseUtils::GetOffsetY(static_cast<CatPoseType>(4));
        FAIL() << "no throw";
    } catch (const Core::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "thiz");
    }
}
