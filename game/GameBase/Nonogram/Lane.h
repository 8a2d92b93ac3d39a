#pragma once
// A row or a column of the board. A Horizontal lane is the row whose cells all have
// Y = Index, a Vertical lane the column whose cells all have X = Index. The position
// of a cell inside a lane is its X in a row and its Y in a column.
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "GameBase/Nonogram/Coord.h"
#include "GameBase/Nonogram/LaneAxis.h"
#include "GameBase/Nonogram/LaneSpan.h"

namespace GameBase::Nonogram {

struct Lane {
    LaneAxis Axis = LaneAxis::Horizontal;
    std::int32_t Index = 0;

    constexpr Lane() = default;
    constexpr Lane(LaneAxis axis, std::int32_t index) : Axis(axis), Index(index) {}
    // The lane of that axis that passes through the cell.
    constexpr Lane(LaneAxis axis, Coord coord) : Axis(axis), Index(axis == LaneAxis::Horizontal ? coord.Y : coord.X) {}
    // Not explicit, so an (axis, index) pair converts.
    constexpr Lane(std::pair<LaneAxis, int> ai) : Axis(ai.first), Index(ai.second) {}

    static constexpr Lane Horizontal(std::int32_t index) { return {LaneAxis::Horizontal, index}; }
    static constexpr Lane Vertical(std::int32_t index) { return {LaneAxis::Vertical, index}; }

    constexpr bool IsHorizontal() const { return Axis == LaneAxis::Horizontal; }
    constexpr bool IsVertical() const { return Axis == LaneAxis::Vertical; }

    // The cell at that position along the lane; no bounds check.
    constexpr Coord GetCoord(int position) const {
        return IsHorizontal() ? Coord(position, Index) : Coord(Index, position);
    }
    constexpr Coord FirstCoord() const { return GetCoord(0); }

    constexpr bool operator==(const Lane&) const = default;

    // Walks the cells of a lane, positions 0 to boardSize - 1, without allocating.
    // MoveNext/Current for explicit walks; begin/end of the Enumerable for range-for.
    struct Enumerator {
        std::int32_t LaneIndex = 0;
        bool IsHorizontal = true;
        std::int32_t BoardSize = 0;
        std::int32_t Position = -1;

        constexpr bool MoveNext() { return ++Position < BoardSize; }
        constexpr Coord Current() const {
            return IsHorizontal ? Coord(Position, LaneIndex) : Coord(LaneIndex, Position);
        }
    };

    // An iterator over positions of one lane (shared by both sequences below).
    struct PositionIterator {
        using iterator_category = std::input_iterator_tag;
        using value_type = Coord;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Coord;

        std::int32_t LaneIndex = 0;
        bool IsHorizontal = true;
        std::int32_t Position = 0;

        constexpr Coord operator*() const {
            return IsHorizontal ? Coord(Position, LaneIndex) : Coord(LaneIndex, Position);
        }
        constexpr PositionIterator& operator++() {
            ++Position;
            return *this;
        }
        constexpr PositionIterator operator++(int) {
            PositionIterator old = *this;
            ++Position;
            return old;
        }
        constexpr bool operator==(const PositionIterator& o) const { return Position == o.Position; }
    };

    struct Enumerable {
        std::int32_t LaneIndex = 0;
        bool IsHorizontal = true;
        std::int32_t First = 0;
        std::int32_t Last = 0;  // one past the last position

        constexpr Enumerator GetEnumerator() const {
            // MoveNext runs to Last; a block sequence starts at First.
            return Enumerator{LaneIndex, IsHorizontal, Last, First - 1};
        }
        constexpr PositionIterator begin() const { return {LaneIndex, IsHorizontal, First}; }
        constexpr PositionIterator end() const { return {LaneIndex, IsHorizontal, Last < First ? First : Last}; }
    };

    // The lane's cells at positions 0 to boardSize - 1, in increasing order.
    constexpr Enumerable EachCoord(int boardSize) const { return {Index, IsHorizontal(), 0, boardSize}; }
    // The cells of one block, positions Begin to End - 1.
    constexpr Enumerable EachCoord(LaneSpan block) const { return {Index, IsHorizontal(), block.Begin, block.End}; }

    // "Horizontal:3".
    std::string ToString() const;
};

}  // namespace GameBase::Nonogram
