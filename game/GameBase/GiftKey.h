#pragma once
// Gifts: a gift's number (its row in the gift table and its bit in the record's gift
// sets) and its grade.
#include <array>
#include <cstdint>

namespace GameBase {

enum class GiftKey : std::uint8_t {};

enum class GiftGrade : std::int32_t {
    S = 3,
    A = 2,
    B = 1,
};

class GiftGradeHelper {
public:
    // Best grade first.
    static constexpr std::array<GiftGrade, 3> All = {GiftGrade::S, GiftGrade::A, GiftGrade::B};
};

class GiftKeyUtils {
public:
    static constexpr int ToIndex(GiftKey key) { return static_cast<int>(key); }
};

}  // namespace GameBase
