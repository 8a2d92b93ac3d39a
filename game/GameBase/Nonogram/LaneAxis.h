#pragma once
// The direction of a lane: a row runs along X, a column along Y.
#include <cstdint>
#include <string>

namespace GameBase::Nonogram {

enum class LaneAxis : std::int32_t { Horizontal = 0, Vertical = 1 };

class LaneAxisUtils {
public:
    // "Horizontal" or "Vertical"; any other value gives its number.
    static std::string ToStringFast(LaneAxis axis) {
        switch (axis) {
            case LaneAxis::Horizontal: return "Horizontal";
            case LaneAxis::Vertical: return "Vertical";
        }
        return std::to_string(static_cast<std::int32_t>(axis));
    }
};

}  // namespace GameBase::Nonogram
