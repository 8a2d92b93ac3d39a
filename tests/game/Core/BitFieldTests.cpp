/*
 * Checks two fixed-width bit sets, 32 and 64 bits wide, as sets of small integers. Tests build a
 * set from a list of indices through Of32 or Of64, act on it, and read it back either as a raw
 * word or as a vector of members. Members steps the enumerator by hand while RangeMembers uses
 * range-for, so both ways of iterating face the same expectations. The random tests first install
 * a scripted random scope, because it supplies the draws and counts them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Core/BitField32.h"
#include "Core/BitField64.h"
#include "ScriptedRandom.h"

using namespace Core;

namespace {
// The enumerator starts in front of the first member, so MoveNext has to succeed before Current is
// read. Members come out in ascending order.
template <class B>
std::vector<int> Members(B set) {
    std::vector<int> out;
    auto e = set.GetEnumerator();
    while (e.MoveNext()) out.push_back(e.Current());
    return out;
}
template <class B>
std::vector<int> RangeMembers(B set) {
    std::vector<int> out;
    for (int i : set) out.push_back(i);
    return out;
}
// Repeated indices collapse into one bit, and an index wraps modulo 32, so Of32({33}) equals
// Of32({1}).
BitField32 Of32(std::initializer_list<int> xs) {
    BitField32 b;
    for (int x : xs) b.Set(x);
    return b;
}
BitField64 Of64(std::initializer_list<int> xs) {
    BitField64 b;
    for (int x : xs) b.Set(x);
    return b;
}
}  // namespace

struct Scan32Case {
    std::uint32_t word;
    int count, lsb, msb;
    std::vector<int> members;
};

TEST(BitField32, ScansAndEnumeration) {
    // An empty word gives -1 from both scans, which keeps it distinct from a lowest bit at index
    // 0. The word 0b101001 has bits 0, 3 and 5, so its count is 3, its LSB 0 and its MSB 5.
    const std::vector<Scan32Case> cases = {
        {0u, 0, -1, -1, {}},
        {0b101001u, 3, 0, 5, {0, 3, 5}},
        {0x80000000u, 1, 31, 31, {31}},
        {0x80000001u, 2, 0, 31, {0, 31}},
        {0xFFFFFFFFu, 32, 0, 31, {}},
    };
    for (const auto& c : cases) {
        BitField32 b(c.word);
        EXPECT_EQ(b.CountBits(), c.count) << c.word;
        EXPECT_EQ(b.LSBIndex(), c.lsb) << c.word;
        EXPECT_EQ(b.MSBIndex(), c.msb) << c.word;
        auto m = Members(b);
        // The full word leaves its members column empty in the table, so its 32 members are
        // checked by position here instead.
        if (c.word == 0xFFFFFFFFu) {
            ASSERT_EQ(m.size(), 32u);
            for (int i = 0; i < 32; ++i) EXPECT_EQ(m[i], i);
        } else {
            EXPECT_EQ(m, c.members) << c.word;
        }
        EXPECT_EQ(RangeMembers(b), m);
    }
}

TEST(BitField32, IndexOfIThAtTheEdges) {
    BitField32 b = Of32({0, 3, 5});
    // The argument is a rank among the members, not a bit index: in {0, 3, 5} rank 1 gives 3.
    // Ranks beyond the last member clamp to the highest one, so 3 and 7 both give 5, while a
    // negative rank gives -1.
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 3}, {2, 5}, {3, 5}, {7, 5}, {-1, -1}};
    for (auto [i, want] : cases) EXPECT_EQ(b.IndexOfITh(i), want) << i;
    EXPECT_EQ(BitField32().IndexOfITh(0), -1);
    EXPECT_EQ(BitField32(0x80000000u).IndexOfITh(0), 31);
    EXPECT_EQ(BitField32(0x80000000u).IndexOfITh(5), 31);
}

TEST(BitField32, IndicesAreTakenModuloTheWidth) {
    BitField32 b;
    b.Set(33);
    // 33 & 31 is 1, and bit 1 alone makes the word 2.
    EXPECT_EQ(b.GetValue(), 2u);
    b.Set(31);
    EXPECT_TRUE(b[31]);
    EXPECT_TRUE(b[-1]);  // -1 & 31 is 31
    EXPECT_TRUE(b[63]);
    // 63 & 31 is 31, so this clears the bit set above.
    b.Unset(32 + 31);
    EXPECT_FALSE(b[31]);
    EXPECT_EQ(BitField32::Single(32).GetValue(), 1u);
    EXPECT_EQ(BitField32::Single(31).GetValue(), 0x80000000u);
}

TEST(BitField32, TrimFromShiftsModuloTheWidth) {
    BitField32 b = Of32({0, 3, 5, 31});
    // TrimFrom(n) keeps the bits below n: 4 keeps 0 and 3, giving 0b1001. Because n wraps modulo
    // 32, both 0 and 32 return the whole set rather than an empty one, and 33 acts like 1.
    const std::vector<std::pair<int, std::uint32_t>> cases = {
        {3, 0b1u}, {4, 0b1001u}, {0, b.GetValue()}, {32, b.GetValue()}, {31, 0b101001u}, {1, 1u}, {33, 1u},
    };
    for (auto [n, want] : cases) EXPECT_EQ(b.TrimFrom(n).GetValue(), want) << n;
}

TEST(BitField32, SetAlgebra) {
    BitField32 a = Of32({0, 3, 5});
    BitField32 empty;
    // The empty set is contained in any set yet overlaps none, so these two queries disagree on
    // it.
    EXPECT_TRUE(a.Contains(empty));
    EXPECT_FALSE(a.Overlaps(empty));
    EXPECT_TRUE(a.Contains(Of32({3, 5})));
    EXPECT_FALSE(a.Contains(Of32({3, 6})));
    EXPECT_TRUE(a.Overlaps(Of32({5, 9})));
    EXPECT_EQ((a - Of32({3})).GetValue(), Of32({0, 5}).GetValue());
    EXPECT_EQ((a | Of32({9})), Of32({0, 3, 5, 9}));
    EXPECT_EQ((~empty), BitField32::All);
    EXPECT_EQ(BitField32::All.CountBits(), 32);
    // Converting -1 fills all 32 bits; the hash is that same word read as a signed number.
    EXPECT_EQ(BitField32(-1), BitField32::All);
    EXPECT_EQ(BitField32::All.GetHashCode(), -1);
    EXPECT_FALSE(empty.Any());
    BitField32 c = a;
    // Set and Unset also accept a whole set. Here {0, 3, 5} loses 0 and 5, then gains 1.
    c.Unset(Of32({0, 5}));
    EXPECT_EQ(c, Of32({3}));
    c.Set(Of32({1}));
    EXPECT_EQ(c, Of32({1, 3}));
}

TEST(BitField32, ToStringIsThirtyTwoBinaryDigits) {
    // The highest bit is written first, so bit 0 is the last character.
    EXPECT_EQ(Of32({0, 3, 5}).ToString(), "00000000000000000000000000101001");
    EXPECT_EQ(BitField32(0x80000000u).ToString(), "10000000000000000000000000000000");
}

TEST(BitField32, EnumeratorResetDoesNotRestorePassedMembers) {
    auto e = Of32({1, 4}).GetEnumerator();
    EXPECT_EQ(e.Current(), -1);
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), 1);
    e.Reset();
    EXPECT_EQ(e.Current(), -1);
    // The copy was already shifted past bit 1: the remaining member 4 now lies at
    // position 2 relative to the reset position.
    ASSERT_TRUE(e.MoveNext());
    // Reaching member 1 shifted out bits 0 and 1, so bit 4 became bit 2. Counting again from -1
    // reports 2, which is not a member of the original set.
    EXPECT_EQ(e.Current(), 2);
    EXPECT_FALSE(e.MoveNext());
}

TEST(BitField32, RandomDrawsOnceAlsoWhenEmpty) {
    CoreTest::ScriptedRandomScope rnd;
    // The first draw, 2, is used as a rank and picks 5 from {0, 3, 5}. The empty set still
    // consumes a draw, with a maximum of 0, so the sequence of random calls does not depend on
    // whether a set has members.
    rnd->Ints = {2, 0};
    EXPECT_EQ(Of32({0, 3, 5}).Random(), 5);
    EXPECT_EQ(rnd->LastMax, 3);
    EXPECT_EQ(BitField32().Random(), -1);
    EXPECT_EQ(rnd->RangeCalls, 2);
    EXPECT_EQ(rnd->LastMax, 0);
    EXPECT_EQ(Of32({7}).Random(), 7);
    EXPECT_EQ(rnd->RangeCalls, 3);
}

TEST(BitField64, ScansAndTopBit) {
    BitField64 top = BitField64::Single(63);
    EXPECT_EQ(Members(top), std::vector<int>{63});
    EXPECT_EQ(top.LSBIndex(), 63);
    EXPECT_EQ(top.IndexOfITh(0), 63);
    // A rank past the end clamps to the highest member, as in the 32-bit set.
    EXPECT_EQ(top.IndexOfITh(4), 63);
    BitField64 b = Of64({1, 2, 40, 63});
    EXPECT_EQ(Members(b), (std::vector<int>{1, 2, 40, 63}));
    EXPECT_EQ(RangeMembers(b), (std::vector<int>{1, 2, 40, 63}));
    EXPECT_EQ(b.CountBits(), 4);
    EXPECT_EQ(BitField64().LSBIndex(), -1);
    EXPECT_EQ(BitField64().IndexOfITh(0), -1);
    EXPECT_EQ(Members(BitField64()), std::vector<int>{});
    EXPECT_EQ(Members(BitField64::All).size(), 64u);
}

TEST(BitField64, IndicesAndTrimModuloTheWidth) {
    BitField64 b;
    // The width is 64 here, so 64 and 65 wrap to bits 0 and 1 and the word becomes 3.
    b.Set(64);
    b.Set(65);
    EXPECT_EQ(b.GetValue(), 3u);
    EXPECT_EQ(BitField64::Single(-1).GetValue(), std::uint64_t{1} << 63);
    BitField64 m = Of64({0, 3, 40, 63});
    // Trimming at 41 and at 63 gives the same result because no member lies from 41 to 62. 64
    // wraps to 0 and keeps everything.
    const std::vector<std::pair<int, std::uint64_t>> cases = {
        {3, 1u}, {0, m.GetValue()}, {64, m.GetValue()}, {41, Of64({0, 3, 40}).GetValue()}, {63, Of64({0, 3, 40}).GetValue()},
    };
    for (auto [n, want] : cases) EXPECT_EQ(m.TrimFrom(n).GetValue(), want) << n;
}

TEST(BitField64, TextsAndAlgebra) {
    BitField64 b = Of64({1, 2, 40});
    EXPECT_EQ(b.ToStringIndexJoined(), "1,2,40");
    EXPECT_EQ(BitField64().ToStringIndexJoined(), "");
    std::string bits = b.ToString();
    EXPECT_EQ(bits.size(), 64u);
    // Bit i sits at character 63 - i, so the last three characters are bits 2, 1 and 0.
    EXPECT_EQ(bits.substr(61), "110");
    EXPECT_EQ(bits[63 - 40], '1');
    EXPECT_TRUE(b.Includes(BitField64()));
    EXPECT_FALSE(b.Overlaps(BitField64()));
    EXPECT_TRUE(b.Includes(Of64({2, 40})));
    EXPECT_EQ((b & Of64({2, 5})), Of64({2}));
    // A raw word can be the right operand; the word 1 contributes bit 0.
    EXPECT_EQ((b | std::uint64_t{1}), Of64({0, 1, 2, 40}));
    EXPECT_EQ((b - Of64({1})), Of64({2, 40}));
    EXPECT_EQ(static_cast<std::uint64_t>(~BitField64()), ~std::uint64_t{0});
    // Low half xor high half.
    EXPECT_EQ(BitField64(0x0000000100000003ull).GetHashCode(), 2);
    // Two equal halves cancel under xor, so the full set hashes to 0 here, whereas the full 32-bit
    // set hashes to -1.
    EXPECT_EQ(BitField64::All.GetHashCode(), 0);
}

TEST(BitField64, RandomDrawsOnce) {
    CoreTest::ScriptedRandomScope rnd;
    // Rank 1 of {1, 2, 40} is 2. The second call finds no members but still counts as a draw.
    rnd->Ints = {1};
    EXPECT_EQ(Of64({1, 2, 40}).Random(), 2);
    EXPECT_EQ(BitField64().Random(), -1);
    EXPECT_EQ(rnd->RangeCalls, 2);
}
