#pragma once
// A run of positions inside a lane, half-open: Begin the first cell, End one past the
// last. It stands for one block of a clue.
#include <cstdint>
#include <string>
#include <utility>

namespace GameBase::Nonogram {

struct LaneSpan {
    std::int32_t Begin = 0;
    std::int32_t End = 0;

    constexpr LaneSpan() = default;
    constexpr LaneSpan(std::int32_t begin, std::int32_t end) : Begin(begin), End(end) {}
    // Not explicit, so a (begin, end) pair converts.
    constexpr LaneSpan(std::pair<int, int> be) : Begin(be.first), End(be.second) {}

    constexpr std::pair<int, int> Deconstruct() const { return {Begin, End}; }
    constexpr int Length() const { return End - Begin; }
    constexpr bool operator==(const LaneSpan&) const = default;

    // "2:5".
    std::string ToString() const;
};

}  // namespace GameBase::Nonogram
