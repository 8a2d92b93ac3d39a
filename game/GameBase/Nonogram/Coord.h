#pragma once
// A cell of the board: X the column, Y the row, both counted from 0 in the order of
// the picture's pixels (Y = 0 is the picture's bottom row).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/Core/Math.h"

namespace GameBase::Nonogram {

struct Coord {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    constexpr Coord() = default;
    constexpr Coord(std::int32_t x, std::int32_t y) : X(x), Y(y) {}
    // Not explicit, so an (x, y) pair converts.
    constexpr Coord(std::pair<int, int> xy) : X(xy.first), Y(xy.second) {}

    constexpr std::pair<int, int> Untype() const { return {X, Y}; }
    constexpr Engine::Vector2Int ToVector2() const { return {X, Y}; }
    constexpr Engine::Vector2 ToVector2F() const { return {static_cast<float>(X), static_cast<float>(Y)}; }
    constexpr Coord Abs() const { return {X < 0 ? -X : X, Y < 0 ? -Y : Y}; }
    constexpr bool IsInSize(int size) const { return 0 <= X && X < size && 0 <= Y && Y < size; }

    constexpr bool operator==(const Coord&) const = default;
    constexpr bool Equals(const Coord& other) const { return *this == other; }
    // Any other type is never equal to a coordinate.
    template <class T>
    constexpr bool Equals(const T&) const {
        return false;
    }
    constexpr int GetHashCode() const {
        return static_cast<int>(static_cast<std::uint32_t>(X) * 397u ^ static_cast<std::uint32_t>(Y));
    }

    constexpr Coord operator+(Coord o) const { return {X + o.X, Y + o.Y}; }
    constexpr Coord operator-(Coord o) const { return {X - o.X, Y - o.Y}; }
    constexpr Coord operator*(int k) const { return {X * k, Y * k}; }

    // "(3,12)".
    std::string ToString() const;
};

}  // namespace GameBase::Nonogram

template <>
struct std::hash<GameBase::Nonogram::Coord> {
    std::size_t operator()(const GameBase::Nonogram::Coord& c) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(c.GetHashCode()));
    }
};
