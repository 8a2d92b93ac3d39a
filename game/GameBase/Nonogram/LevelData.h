#pragma once
// One nonogram level as plain data: the board size, the picture, the solution made
// from the picture (a pixel whose alpha is above 10 is a cell to fill) and the hint
// cells that start crossed out. Copies share the arrays.
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "GameBase/Nonogram/CellType.h"
#include "GameBase/Nonogram/CellTypeMatrix.h"
#include "GameBase/Nonogram/ColorMatrix.h"
#include "GameBase/Nonogram/Coord.h"
#include "GameBase/Nonogram/Lane.h"
#include "GameBase/Nonogram/LaneSpan.h"
#include "engine/Core/Math.h"

namespace GameBase::Nonogram {

class LevelData {
public:
    std::uint8_t Size = 0;
    GameBase::Nonogram::ColorMatrix ColorMatrix;
    CellTypeMatrix Solution;
    std::shared_ptr<const std::vector<Coord>> Hints;

    // An empty level: every field zero, no hints array.
    LevelData() = default;
    // Stores the four fields as given.
    LevelData(std::uint8_t size, GameBase::Nonogram::ColorMatrix colorMatrix, CellTypeMatrix solution,
              std::shared_ptr<const std::vector<Coord>> hints);
    // From a picture's pixels (bottom row first): the side is CalculateSize of the
    // count. A picture without pixels is refused (ArgumentException, "colors"): it
    // would be a 0 x 0 level, won before a move.
    LevelData(std::vector<Engine::Color32> colors, std::vector<Coord> hints);
    // From a picture: the side is its Width. A picture that is not Width x Width, or
    // has no pixels, is refused (ArgumentException, "cells").
    LevelData(GameBase::Nonogram::ColorMatrix cells, std::vector<Coord> hints);

    // The side of a square picture of `length` pixels, 0 to 15; any other count
    // throws ArgumentOutOfRangeException ("length", the count).
    static std::uint8_t CalculateSize(int length);

    CellType operator()(int x, int y) const { return Solution(x, y); }
    CellType operator[](Coord c) const { return Solution(c.X, c.Y); }

    // No cell of the lane is Fill.
    bool IsEmptyLane(Lane lane) const;

    // Row 0, column 0, row 1, column 1, ... skipping lanes that hold a filled cell.
    class EmptyLaneSequence;
    EmptyLaneSequence EachEmptyLanes() const;

    // The blocks of the lane in increasing order; the clue numbers are their lengths.
    class BlockSequence;
    BlockSequence EachBlocksOfLane(Lane lane) const;

    // The block holding position `index` of the lane (or ending just before it) and its
    // 0-based ordinal. Throws InvalidOperationException when there is none.
    std::pair<LaneSpan, int> GetContainingBlock(Lane lane, int index) const;

    // The same level with the extra hints after the existing ones, in a new array.
    LevelData AppendHints(const std::vector<Coord>& extraHints) const;

    bool IsFill(Lane lane, int position) const { return CellTypeUtils::IsFill((*this)[lane.GetCoord(position)]); }
};

// Lazy sequence of the empty lanes over a copy of the level.
class LevelData::EmptyLaneSequence {
public:
    struct Sentinel {};
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Lane;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Lane;

        Iterator() = default;
        explicit Iterator(const LevelData* level) : _level(level) { Advance(); }
        Lane operator*() const { return _current; }
        Iterator& operator++() {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        bool operator==(Sentinel) const { return _done; }

    private:
        void Advance();
        const LevelData* _level = nullptr;
        int _step = 0;  // 2i is row i, 2i + 1 is column i
        Lane _current;
        bool _done = false;
    };

    explicit EmptyLaneSequence(LevelData level) : _level(std::move(level)) {}
    Iterator begin() const { return Iterator(&_level); }
    Sentinel end() const { return {}; }

private:
    LevelData _level;
};

// Lazy sequence of the blocks of one lane over a copy of the level.
class LevelData::BlockSequence {
public:
    struct Sentinel {};
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = LaneSpan;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = LaneSpan;

        Iterator() = default;
        Iterator(const LevelData* level, Lane lane) : _level(level), _lane(lane) { Advance(); }
        LaneSpan operator*() const { return _current; }
        Iterator& operator++() {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        bool operator==(Sentinel) const { return _done; }

    private:
        void Advance();
        const LevelData* _level = nullptr;
        Lane _lane;
        int _position = 0;
        LaneSpan _current;
        bool _done = false;
    };

    BlockSequence(LevelData level, Lane lane) : _level(std::move(level)), _lane(lane) {}
    Iterator begin() const { return Iterator(&_level, _lane); }
    Sentinel end() const { return {}; }

private:
    LevelData _level;
    Lane _lane;
};

}  // namespace GameBase::Nonogram
