/*
 * Builds a level from its picture and answers questions about its lanes. The picture constructors
 * fix Size first, then store the picture, then derive Solution from it, and the lane queries read
 * only Size and Solution. The two sequences do their searching in Advance, which runs once on
 * construction and again at each increment, so a lane is scanned only as far as the caller
 * iterates.
 */
#include "GameBase/Nonogram/LevelData.h"

#include "Core/Exceptions.h"

namespace GameBase::Nonogram {

LevelData::LevelData(std::uint8_t size, GameBase::Nonogram::ColorMatrix colorMatrix, CellTypeMatrix solution,
                     std::shared_ptr<const std::vector<Coord>> hints)
    : Size(size), ColorMatrix(std::move(colorMatrix)), Solution(std::move(solution)), Hints(std::move(hints)) {}

LevelData::LevelData(std::vector<Engine::Color32> colors, std::vector<Coord> hints) {
    if (colors.empty()) throw Core::ArgumentException("a level picture has no pixels", "colors");
    // Size is taken before the pixels are moved away. The clamp keeps a huge count from wrapping
    // in the cast to int; CalculateSize then rejects it.
    Size = CalculateSize(static_cast<int>(colors.size() > 0x7FFFFFFF ? 0x7FFFFFFF : colors.size()));
    ColorMatrix = GameBase::Nonogram::ColorMatrix(std::move(colors), Size);
    Solution = ColorMatrix.CreateSolution();
    Hints = std::make_shared<const std::vector<Coord>>(std::move(hints));
}

LevelData::LevelData(GameBase::Nonogram::ColorMatrix cells, std::vector<Coord> hints) {
    const std::size_t side = cells.Width;
    // Unlike CalculateSize, this check sets no limit of 15 on the side.
    if (side == 0 || cells.Colors->size() != side * side)
        throw Core::ArgumentException("a level picture must be square, Width x Width pixels", "cells");
    Size = cells.Width;
    ColorMatrix = std::move(cells);
    Solution = ColorMatrix.CreateSolution();
    Hints = std::make_shared<const std::vector<Coord>>(std::move(hints));
}

std::uint8_t LevelData::CalculateSize(int length) {
    for (int n = 0; n <= 15; ++n) {
        if (n * n == length) return static_cast<std::uint8_t>(n);
    }
    throw Core::ArgumentOutOfRangeException("length", length);
}

bool LevelData::IsEmptyLane(Lane lane) const {
    for (int p = 0; p < Size; ++p) {
        if (IsFill(lane, p)) return false;
    }
    return true;
}

LevelData::EmptyLaneSequence LevelData::EachEmptyLanes() const { return EmptyLaneSequence(*this); }

LevelData::BlockSequence LevelData::EachBlocksOfLane(Lane lane) const { return BlockSequence(*this, lane); }

void LevelData::EmptyLaneSequence::Iterator::Advance() {
    while (_step < 2 * _level->Size) {
        const int i = _step / 2;
        const Lane lane = _step % 2 == 0 ? Lane::Horizontal(i) : Lane::Vertical(i);
        // Stepping before the test lets the next call resume after the lane returned here.
        ++_step;
        if (_level->IsEmptyLane(lane)) {
            _current = lane;
            return;
        }
    }
    _done = true;
}

// Skips empty cells, then runs to the end of the filled ones, leaving _position there for the next
// call. Fill, Fill, Empty, Fill gives 0:2, then 3:4, then done.
void LevelData::BlockSequence::Iterator::Advance() {
    const int size = _level->Size;
    while (_position < size && !_level->IsFill(_lane, _position)) ++_position;
    if (_position >= size) {
        _done = true;
        return;
    }
    const int begin = _position;
    while (_position < size && _level->IsFill(_lane, _position)) ++_position;
    _current = LaneSpan(begin, _position);
}

// Scans from the start so that blocks closed before the index can be counted. With Size 5 and
// cells 1, 2 and 4 filled, index 3 stops at the gap and returns 1:3 with ordinal 0. Index 0 finds
// no open block and throws.
std::pair<LaneSpan, int> LevelData::GetContainingBlock(Lane lane, int index) const {
    std::optional<int> open;
    int counter = 0;
    bool reached = false;
    for (int p = 0; p < Size; ++p) {
        if (p == index) reached = true;
        if (IsFill(lane, p)) {
            if (!open) open = p;
            continue;
        }
        if (reached) {
            if (!open) break;
            return {LaneSpan(*open, p), counter};
        }
        if (open) {
            open.reset();
            ++counter;
        }
    }
    if (!open) {
        throw Core::InvalidOperationException("no block holds position " + std::to_string(index) + " of " +
                                              lane.ToString());
    }
    // A block touching the far edge has no gap after it to close it, so it ends at Size: index 4
    // in that lane gives 4:5, ordinal 1.
    return {LaneSpan(*open, Size), counter};
}

LevelData LevelData::AppendHints(const std::vector<Coord>& extraHints) const {
    // The hints are copied because other levels may share the array; picture and solution stay
    // shared with this level.
    std::vector<Coord> all;
    if (Hints) all = *Hints;
    all.insert(all.end(), extraHints.begin(), extraHints.end());
    return LevelData(Size, ColorMatrix, Solution, std::make_shared<const std::vector<Coord>>(std::move(all)));
}

}  // namespace GameBase::Nonogram
