// The byte layout of every stored struct: each field at its offset, little-endian,
// pad bytes zero. Sizes and alignments are also checked at compile time in
// FlatBufGen/SaveSchema.h; the offsets of the generated members can only be seen
// through the bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FlatBufGen/SaveSchema.h"

namespace {

using namespace FlatBufGen;

// Copies the object's memory as it stands, so pad bytes and byte order become visible to the
// comparison. T must be trivially copyable.
template <class T>
std::vector<std::uint8_t> BytesOf(const T& value) {
    std::vector<std::uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// Actual and Expected are compared as whole vectors, so a wrong struct size fails as well as a
// wrong byte. Name only labels the failure.
struct LayoutCase {
    std::string Name;
    std::vector<std::uint8_t> Actual;
    std::vector<std::uint8_t> Expected;
};

// The bytes inside a multi-byte value differ, so a reversed order or a shifted field shows: 0x0102
// must appear as 02 01. CatModel shows the padding rules best: the type at 0, three pad bytes, the
// 32-bit time at 4, two single bytes at 8 and 9, six pad bytes, the 64-bit value at 16, then one
// byte at 24 and seven pad bytes up to 32. A new stored struct needs its own entry here, since
// nothing collects them automatically.
std::vector<LayoutCase> Cases() {
    return {
        {"Wallet", BytesOf(Wallet(0x0102, 0x0304, 0x0506)), {0x02, 0x01, 0x04, 0x03, 0x06, 0x05}},
        {"PencilStateV1", BytesOf(PencilStateV1(0xAB, 0x11223344)), {0xAB, 0, 0, 0, 0x44, 0x33, 0x22, 0x11}},
        {"PencilStateV9", BytesOf(PencilStateV9(0xABCD, 0x11223344)), {0xCD, 0xAB, 0, 0, 0x44, 0x33, 0x22, 0x11}},
        {"CatModel",
         BytesOf(CatModel(static_cast<FlatBufGen::CatType>(14), 0x11223344, 5, 31, 0x0102030405060708ull, 3)),
         {14, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 5, 31, 0, 0, 0, 0, 0, 0,
          0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 3, 0, 0, 0, 0, 0, 0, 0}},
        {"MissionProgressModelV1", BytesOf(MissionProgressModelV1(-1, true)), {0xFF, 1}},
        {"MissionProgressModelV8", BytesOf(MissionProgressModelV8(9, 3)), {9, 3}},
        {"ChoreScheduleModel", BytesOf(ChoreScheduleModel(0x11223344, FlatBufGen::CatType::NONE)),
         {0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0}},
        {"NonogramProgressModelV1", BytesOf(NonogramProgressModelV1(0x0102)), {0x02, 0x01}},
        {"NonogramProgressModelV4", BytesOf(NonogramProgressModelV4(0x0102, 0x0304)), {0x02, 0x01, 0x04, 0x03}},
        {"NonogramProgressModelV6", BytesOf(NonogramProgressModelV6(0x0102, 0x0304, 0x0506)),
         {0x02, 0x01, 0x04, 0x03, 0x06, 0x05}},
        {"ShardProgressModel", BytesOf(ShardProgressModel(static_cast<FlatBufGen::CatType>(9), 2, 0x0102)),
         {9, 2, 0x02, 0x01}},
        {"NotiBadgeId", BytesOf(NotiBadgeId(2, 5)), {2, 5}},
        {"AchievementModelV2", BytesOf(AchievementModelV2(7, 3, 0x0102, 0x0304, 0x0506, 0x0708, 0x090A)),
         {7, 3, 0x02, 0x01, 0x04, 0x03, 0x06, 0x05, 0x08, 0x07, 0x0A, 0x09}},
        {"AchievementModelV3", BytesOf(AchievementModelV3(7, 3)), {7, 3}},
        {"TotemStateV5", BytesOf(TotemStateV5(255, 0x11223344)), {0xFF, 0, 0, 0, 0x44, 0x33, 0x22, 0x11}},
        {"Statistics", BytesOf(Statistics(0x0102, 0x0304, 0x11223344)),
         {0x02, 0x01, 0x04, 0x03, 0x44, 0x33, 0x22, 0x11}},
        {"ReservedRecord", BytesOf(ReservedRecord(0x03020100, 0x07060504, 0x0B0A0908)),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
}

TEST(SchemaLayoutTest, EveryStructPlacesEachFieldAtItsOffset) {
    // The check is non-fatal, so one wrong layout does not hide the structs after it.
    for (const auto& c : Cases()) EXPECT_EQ(c.Actual, c.Expected) << c.Name;
}

// The accessors must return the stored byte as it is, neither clamped nor replaced by a named
// value; code that maps cat numbers relies on seeing the real one. The comparison goes through int
// because 14 and 9 have no enumerator to compare with.
TEST(SchemaLayoutTest, CatBytesOutsideTheEnumReadBackUnchanged) {
    const CatModel cat(static_cast<FlatBufGen::CatType>(14), 0, 0, 0, 0, 0);
    EXPECT_EQ(static_cast<int>(cat.Type()), 14);
    const ShardProgressModel shard(static_cast<FlatBufGen::CatType>(9), 0, 0);
    EXPECT_EQ(static_cast<int>(shard.CatType()), 9);
}

TEST(SchemaLayoutTest, AStoredBoolOtherThanOneReadsAsTrue) {
    // The bytes are written directly because a bool passed to the constructor could only give 0 or
    // 1. The accessor has to test for non-zero: 0x02 counts as true, while the neighbouring 0x05
    // is still read as the number 5.
    const std::uint8_t raw[2] = {0x05, 0x02};
    MissionProgressModelV1 m;
    std::memcpy(&m, raw, sizeof raw);
    EXPECT_EQ(m.Completed(), 5);
    EXPECT_TRUE(m.IsInProgress());
}

}  // namespace
