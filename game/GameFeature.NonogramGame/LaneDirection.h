#pragma once
// The four directions a stroke can run along a lane. The lowest bit tells the axis:
// clear for Left and Right (a row), set for Down and Up (a column).
#include <cstdint>

namespace GameFeature::NonogramGame {

enum class LaneDirection : std::uint8_t { Left = 0, Down = 1, Right = 2, Up = 3 };

class LaneDirectionUtils {
public:
    static constexpr bool IsHorizontal(LaneDirection d) { return (static_cast<std::uint8_t>(d) & 1u) == 0; }
    static constexpr bool IsVertical(LaneDirection d) { return !IsHorizontal(d); }
};

}  // namespace GameFeature::NonogramGame
