#pragma once
// One input stroke: Length cells from From in Direction, applied cell by cell in one
// mode. The cells are not checked against the board: every producer keeps them inside.
#include <cstdint>
#include <string>

#include "GameBase/Nonogram/Coord.h"
#include "GameFeature.NonogramGame/LaneDirection.h"

namespace GameFeature::NonogramGame {

struct Stroke {
    GameBase::Nonogram::Coord From;
    LaneDirection Direction = LaneDirection::Left;
    std::int32_t Length = 1;

    constexpr Stroke() = default;
    // A single cell.
    constexpr explicit Stroke(GameBase::Nonogram::Coord from) : From(from) {}
    constexpr Stroke(GameBase::Nonogram::Coord from, LaneDirection direction, std::int32_t length)
        : From(from), Direction(direction), Length(length) {}

    // The i-th cell. A direction outside the four throws Core::ArgumentOutOfRangeException.
    GameBase::Nonogram::Coord operator[](int i) const;

    constexpr bool operator==(const Stroke&) const = default;
    // "(1,2) Right x3".
    std::string ToString() const;
};

}  // namespace GameFeature::NonogramGame
