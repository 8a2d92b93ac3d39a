/*
 * Pins the number, text and bit layouts behind interior keys, indices, bit fields and ids. An
 * index is a small number that joins a cat to form a 16-bit key, or picks one bit of a 64-bit word
 * in a bit field tagged with its cat. The two helpers build indices and filled fields from plain
 * integers, and the tests compare exact raw values, so a change of layout fails here.
 */
#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

#include "Core/Exceptions.h"
#include "GameBase/InteriorBitField.h"
#include "GameBase/InteriorId.h"
#include "GameBase/InteriorKey.h"

using namespace GameBase;

namespace {
InteriorIndex Idx(int i) { return InteriorIndexUtils::FromIndex(i); }
// Builds a field for one cat by setting a bit per listed index. The order of the list leaves no
// trace in the field.
InteriorBitField Set(CatType cat, std::initializer_list<int> indices) {
    InteriorBitField s(cat);
    for (int i : indices) s.Set(Idx(i));
    return s;
}
}  // namespace

// The raw number must split back into its parts: 1463 is cat 14 (Scientist) and index 63. Each row
// checks the way in, the way out, the text and the hash, which is the raw value itself.
TEST(InteriorKeyTest, KeysAreCatTimesHundredPlusIndex) {
    struct Row {
        CatType cat;
        int index;
        int raw;
        const char* text;
    };
    const Row rows[] = {
        {CatType::Normal, 0, 0, "Normal:00"},
        {CatType::Rock, 5, 105, "Rock:05"},
        {CatType::Normal, 99, 99, "Normal:99"},
        {CatType::Rock, 0, 100, "Rock:00"},
        {CatType::Scientist, 0, 1400, "Scientist:00"},
        {CatType::Scientist, 63, 1463, "Scientist:63"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const InteriorKey key(row.cat, Idx(row.index));
        EXPECT_EQ(static_cast<std::uint16_t>(key), row.raw);
        EXPECT_EQ(key.GetValue(), row.raw);
        EXPECT_EQ(key.CatType(), row.cat);
        EXPECT_EQ(key.Index(), Idx(row.index));
        auto [cat, index] = key.Deconstruct();
        EXPECT_EQ(cat, row.cat);
        EXPECT_EQ(index, Idx(row.index));
        EXPECT_EQ(key.ToString(), row.text);
        EXPECT_EQ(InteriorKey(static_cast<std::uint16_t>(row.raw)), key);
        EXPECT_EQ(key.GetHashCode(), row.raw);
    }
    // Interior 99 of Normal lies below interior 0 of Rock: no collision below 100.
    EXPECT_LT(InteriorKey(CatType::Normal, Idx(99)).GetValue(), InteriorKey(CatType::Rock, Idx(0)).GetValue());
}

TEST(InteriorKeyTest, PairConversionAssignAndHashing) {
    InteriorKey key = {CatType::Nerd, Idx(7)};
    EXPECT_EQ(key.GetValue(), 207);
    Core::IIntLike& generic = key;
    generic.Assign(0x10000 + 305);  // only the low 16 bits are kept
    // 305 splits into cat 3 and index 5, so a write through the generic interface replaces the cat
    // as well as the index.
    EXPECT_EQ(key.GetValue(), 305);
    EXPECT_EQ(key.CatType(), CatType::Unicorn);
    // Rock with index 1 has the raw value 101, so both entries are equal, hash alike and collapse
    // into one.
    std::unordered_set<InteriorKey> keys = {InteriorKey(CatType::Rock, Idx(1)), InteriorKey(101)};
    EXPECT_EQ(keys.size(), 1u);
}

TEST(InteriorIndexTest, TextsMasksAndIndices) {
    EXPECT_EQ(InteriorIndexUtils::ToStringFast(Idx(0)), "00");
    EXPECT_EQ(InteriorIndexUtils::ToStringFast(Idx(7)), "07");
    EXPECT_EQ(InteriorIndexUtils::ToStringFast(Idx(99)), "99");
    // The two-digit texts stop at 99, and an index past them throws instead of giving a longer
    // text.
    EXPECT_THROW(InteriorIndexUtils::ToStringFast(Idx(100)), Core::IndexOutOfRangeException);
    EXPECT_EQ(InteriorIndexUtils::ToIndex(Idx(63)), 63);
    EXPECT_EQ(InteriorIndexUtils::ToMask(Idx(0)), 1ull);
    // Bit 63 is the highest in the word. Index 64 wraps to the mask of index 0, so a field can
    // tell only indices 0 to 63 apart.
    EXPECT_EQ(InteriorIndexUtils::ToMask(Idx(63)), 1ull << 63);
    EXPECT_EQ(InteriorIndexUtils::ToMask(Idx(64)), 1ull);  // taken modulo 64
    // The index is cut to its low byte: 265 - 256 = 9.
    EXPECT_EQ(InteriorIndexUtils::FromIndex(256 + 9), Idx(9));
}

TEST(InteriorBitFieldTest, IncludesComparesBitsOnly) {
    const InteriorBitField rock = Set(CatType::Rock, {1, 2, 5});
    EXPECT_TRUE(rock.Includes(InteriorBitField(CatType::Rock)));
    EXPECT_TRUE(rock.Includes(Set(CatType::Nerd, {2, 5})));  // another cat, subset bits
    EXPECT_FALSE(rock.Includes(Set(CatType::Rock, {2, 6})));
    // Equality does compare the cat, unlike Includes, so the same bits under two cats are
    // different fields.
    EXPECT_FALSE(Set(CatType::Rock, {1}).Equals(Set(CatType::Nerd, {1})));
    EXPECT_TRUE(Set(CatType::Rock, {1}) == Set(CatType::Rock, {1}));
}

TEST(InteriorBitFieldTest, FirstCountAndEnumeration) {
    // An empty field has no first member and reports 255, which callers must test for before using
    // the result.
    EXPECT_EQ(static_cast<int>(InteriorBitField(CatType::Normal).First()), 255);
    const InteriorBitField s = Set(CatType::Boss, {9, 3, 63});
    EXPECT_EQ(s.First(), Idx(3));
    EXPECT_EQ(s.Count(), 3);
    EXPECT_TRUE(s[Idx(9)]);
    EXPECT_FALSE(s[Idx(4)]);
    std::vector<int> members;
    for (InteriorIndex i : s) members.push_back(static_cast<int>(i));
    // The bits went in as 9, 3, 63 but come out in ascending order, because enumeration walks the
    // word from the lowest bit.
    EXPECT_EQ(members, (std::vector<int>{3, 9, 63}));
}

TEST(InteriorBitFieldTest, OperatorsKeepTheLeftCat) {
    const InteriorBitField a = Set(CatType::Rock, {1, 2});
    const InteriorBitField b = Set(CatType::Nerd, {2, 5});
    // The right operand is Nerd, yet each result is Rock: the operators combine the bits and take
    // the cat from the left side.
    EXPECT_EQ(a - b, Set(CatType::Rock, {1}));
    EXPECT_EQ(a & b, Set(CatType::Rock, {2}));
    EXPECT_EQ(a | b, Set(CatType::Rock, {1, 2, 5}));
    EXPECT_EQ(a | Idx(40), Set(CatType::Rock, {1, 2, 40}));
    EXPECT_EQ((b - a).CatType, CatType::Nerd);

    InteriorBitField c = a;
    c.Unset(Idx(1));
    EXPECT_EQ(c, Set(CatType::Rock, {2}));
    c.UnsetAll();
    EXPECT_EQ(c.Count(), 0);
    // UnsetAll clears the bits only, so the field stays tied to its cat.
    EXPECT_EQ(c.CatType, CatType::Rock);
}

TEST(InteriorBitFieldTest, HashAndText) {
    const InteriorBitField s = Set(CatType::Dino, {0, 33});
    const std::uint64_t word = 1ull | (1ull << 33);
    // The word is folded by XOR of its halves and then mixed with the cat number times 397. Bit 0
    // gives 1 in the low half and bit 33 gives 2 in the high half, so the fold is 3, and 3 XOR
    // 1985 is 1986.
    const std::uint32_t expected = (static_cast<std::uint32_t>(word) ^ static_cast<std::uint32_t>(word >> 32)) ^ (5u * 397u);
    EXPECT_EQ(static_cast<std::uint32_t>(s.GetHashCode()), expected);
    const std::string text = Set(CatType::Normal, {0, 2}).ToString();
    EXPECT_EQ(text.size(), 64u);
    // The text puts the highest bit first, so bit 0 is the last character. Bits 2 and 0 land at
    // positions 61 and 63.
    EXPECT_EQ(text.substr(61), "101");
    EXPECT_EQ(text.find('1'), 61u);
}

TEST(InteriorIdTest, OrdinalTextIdentity) {
    const InteriorId a("Rock_Sofa"), b(std::string("Rock_Sofa")), c("rock_sofa");
    EXPECT_TRUE(a == b);
    // Ids compare character by character with case, so a differently cased spelling names another
    // interior.
    EXPECT_FALSE(a == c);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_EQ(a.GetThumbnailSpriteName(), "Rock_Sofa");
    EXPECT_EQ(a.ToString(), a.GetValue());
}
