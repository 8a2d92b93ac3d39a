/*
 * Packs a board into two-bit cells behind a mistake byte, and reads and checks that form. One
 * constructor starts from a level, one packs live cells and one adopts file bytes after a length
 * check. The board size is not stored, so the size, cell count and validity checks depend on the
 * buffer length being in the table. The star calculator is separate and works on the mistake count
 * alone.
 */
#include "GameModels/GameSnapshot.h"

#include <algorithm>

#include "Core/Exceptions.h"
#include "GameBase/Nonogram/CellType.h"

namespace GameModels {

using GameBase::Nonogram::CellTypeUtils;
using GameBase::Nonogram::FillState;
using GameBase::Nonogram::LevelData;

namespace {

void SetCell(std::vector<std::uint8_t>& bytes, int i, FillState state) {
    // Cell 5 is the second cell of byte 2: 5 % 4 is 1, so the shift is 4 and bits 5 and 4 are
    // replaced. Clearing them first makes it harmless to set one cell twice, as happens when a
    // hint lies in an empty lane.
    const int shift = 6 - 2 * (i % 4);
    std::uint8_t& b = bytes[1 + i / 4];
    b = static_cast<std::uint8_t>((b & ~(3u << shift)) | ((static_cast<unsigned>(state) & 3u) << shift));
}

}  // namespace

GameSnapshot::GameSnapshot(const LevelData& level) {
    const int n = level.Size;
    Bytes.assign(static_cast<std::size_t>(CalculateLength(n)), 0);
    if (level.Hints) {
        for (const auto& c : *level.Hints)
            if (c.IsInSize(n)) SetCell(Bytes, c.Y * n + c.X, FillState::Negative);
    }
    for (const auto lane : level.EachEmptyLanes())
        for (const auto c : lane.EachCoord(n)) SetCell(Bytes, c.Y * n + c.X, FillState::Negative);
}

GameSnapshot::GameSnapshot(std::span<const FillState> cells, int wrongGuessCount) {
    const int count = static_cast<int>(cells.size());
    // Same formula as CalculateLength, from the cell count: 25 cells give 24 / 4 + 2 = 8 bytes.
    Bytes.assign(static_cast<std::size_t>((count - 1) / 4 + 2), 0);
    Bytes[0] = static_cast<std::uint8_t>(std::clamp(wrongGuessCount, 0, 255));
    // Collects four cells before each byte is written. The earliest cell is shifted furthest, so
    // it ends in the highest bits, as the index operator expects.
    unsigned accumulator = 0;
    std::size_t next = 1;
    for (int i = 0; i < count; ++i) {
        accumulator = (accumulator << 2) | (static_cast<unsigned>(cells[i]) & 3u);
        if (i % 4 == 3) {
            Bytes[next++] = static_cast<std::uint8_t>(accumulator);
            accumulator = 0;
        }
    }
    // A last byte that is only partly filled must be shifted up to the same layout. 25 cells leave
    // one over, which moves up by 8 - 2 = 6 bits; the unused low bits stay 0.
    if (count % 4 != 0) Bytes[next] = static_cast<std::uint8_t>(accumulator << (8 - 2 * (count % 4)));
}

GameSnapshot::GameSnapshot(std::vector<std::uint8_t> fileBytes) {
    EnsureFileLength(fileBytes.size());
    Bytes = std::move(fileBytes);
}

bool GameSnapshot::IsValidLength(std::size_t length) {
    return std::any_of(LengthTable.begin(), LengthTable.end(),
                       [length](const auto& entry) { return static_cast<std::size_t>(entry.first) == length; });
}

void GameSnapshot::EnsureFileLength(std::size_t length) {
    if (!IsValidLength(length)) throw Core::ArgumentOutOfRangeException("length", static_cast<long long>(length));
}

FillState GameSnapshot::operator[](int i) const {
    // The bound follows the stored bytes, so an empty snapshot throws for every index, and a 5 x 5
    // board accepts 25 to 27, which are the unused bits of its last byte.
    if (i < 0 || static_cast<std::size_t>(1 + i / 4) >= Bytes.size()) throw Core::IndexOutOfRangeException();
    return static_cast<FillState>((Bytes[1 + i / 4] >> (6 - 2 * (i % 4))) & 3u);
}

int GameSnapshot::CellCount() const {
    const int n = CalculateBoardSize();
    return n * n;
}

int GameSnapshot::CalculateBoardSize() const {
    for (const auto& [length, size] : LengthTable)
        if (static_cast<std::size_t>(length) == Bytes.size()) return size;
    throw Core::ArgumentOutOfRangeException("Length", static_cast<long long>(Bytes.size()));
}

bool GameSnapshot::IsValid(const LevelData& level) const {
    const int n = CalculateBoardSize();
    // Must come before the cell loop, which asks the level for coordinates up to the snapshot's
    // own size.
    if (n != level.Size) return false;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const FillState state = (*this)[y * n + x];
            if (state == FillState::Blank) continue;
            const bool fill = CellTypeUtils::IsFill(level(x, y));
            // Positive needs a fill cell in the solution; both remaining values, Negative and 3,
            // need a cell that is not one. Blank was passed over above, so an unfinished board can
            // still be valid.
            if (state == FillState::Positive ? !fill : fill) return false;
        }
    }
    return true;
}

int NonogramStarCalculator::Calculate(int wrongGuessCount, GameBase::Nonogram::NonogramDifficulty difficulty) {
    static constexpr std::array<int, 8> Normal = {3, 3, 3, 3, 2, 2, 2, 2};
    static constexpr std::array<int, 12> Hard = {3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2};
    // Checked before the cast, because a negative count would become a huge unsigned one and
    // quietly earn 1 star.
    if (wrongGuessCount < 0) throw Core::IndexOutOfRangeException();
    const auto count = static_cast<std::size_t>(wrongGuessCount);
    if (difficulty == GameBase::Nonogram::NonogramDifficulty::Normal) return count < Normal.size() ? Normal[count] : 1;
    return count < Hard.size() ? Hard[count] : 1;
}

}  // namespace GameModels
