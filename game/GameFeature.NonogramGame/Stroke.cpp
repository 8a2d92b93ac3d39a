/*
 * Works out the cells of a stroke on demand from its start, direction and a zero-based index, with
 * y growing upward, and gives it a text form.
 */
#include "GameFeature.NonogramGame/Stroke.h"

#include "Core/Exceptions.h"

namespace GameFeature::NonogramGame {

using GameBase::Nonogram::Coord;

// i is not compared with Length, so the caller keeps it below that. From (1,2) going Right, i = 2
// gives (3,2).
Coord Stroke::operator[](int i) const {
    switch (Direction) {
        case LaneDirection::Left: return {From.X - i, From.Y};
        case LaneDirection::Down: return {From.X, From.Y - i};
        case LaneDirection::Right: return {From.X + i, From.Y};
        case LaneDirection::Up: return {From.X, From.Y + i};
    }
    throw Core::ArgumentOutOfRangeException("Direction", static_cast<int>(Direction));
}

std::string Stroke::ToString() const {
    static const char* names[] = {"Left", "Down", "Right", "Up"};
    // As unsigned, a negative value becomes large, so one comparison covers both ends; a bad
    // direction prints "?" here instead of throwing.
    const auto d = static_cast<unsigned>(Direction);
    return From.ToString() + " " + (d < 4 ? names[d] : "?") + " x" + std::to_string(Length);
}

}  // namespace GameFeature::NonogramGame
