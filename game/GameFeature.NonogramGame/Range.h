#pragma once
// Sequences over a board size that allocate nothing: value enumerables for range-for.
#include <cstdint>

#include "GameBase/Nonogram/Coord.h"
#include "GameBase/Nonogram/Lane.h"

namespace GameFeature::NonogramGame {

class Range {
public:
    struct IntIterator {
        int Value = 0;
        constexpr int operator*() const { return Value; }
        constexpr IntIterator& operator++() { ++Value; return *this; }
        constexpr bool operator==(const IntIterator&) const = default;
    };
    struct IntSequence {
        int Count = 0;
        constexpr IntIterator begin() const { return {0}; }
        constexpr IntIterator end() const { return {Count < 0 ? 0 : Count}; }
    };
    struct CoordIterator {
        int Index = 0;
        int Size = 1;
        constexpr GameBase::Nonogram::Coord operator*() const { return {Index % Size, Index / Size}; }
        constexpr CoordIterator& operator++() { ++Index; return *this; }
        constexpr bool operator==(const CoordIterator& o) const { return Index == o.Index; }
    };
    struct CoordSequence {
        int Size = 0;
        constexpr CoordIterator begin() const { return {0, Size > 0 ? Size : 1}; }
        constexpr CoordIterator end() const { return {Size > 0 ? Size * Size : 0, Size > 0 ? Size : 1}; }
    };

    // 0 to size - 1.
    static constexpr IntSequence IndexInSize(int size) { return {size}; }
    // Every cell of a size x size board in index order: (i mod size, i div size).
    static constexpr CoordSequence CoordInSize(int size) { return {size}; }
};

class RangeUtils {
public:
    struct LaneIterator {
        int Step = 0;  // rows 0..size-1, then columns
        int Size = 0;
        constexpr GameBase::Nonogram::Lane operator*() const {
            return Step < Size ? GameBase::Nonogram::Lane::Horizontal(Step)
                               : GameBase::Nonogram::Lane::Vertical(Step - Size);
        }
        constexpr LaneIterator& operator++() { ++Step; return *this; }
        constexpr bool operator==(const LaneIterator& o) const { return Step == o.Step; }
    };
    struct LaneSequence {
        int First = 0, Last = 0, Size = 0;
        constexpr LaneIterator begin() const { return {First, Size}; }
        constexpr LaneIterator end() const { return {Last, Size}; }
    };

    // Rows 0 to size - 1.
    static constexpr LaneSequence EachHorizontalLanes(int size) { return {0, size, size}; }
    // Columns 0 to size - 1.
    static constexpr LaneSequence EachVerticalLanes(int size) { return {size, 2 * size, size}; }
    // All 2 x size lanes: the rows, then the columns.
    static constexpr LaneSequence EachLanes(int size) { return {0, 2 * size, size}; }
};

}  // namespace GameFeature::NonogramGame
