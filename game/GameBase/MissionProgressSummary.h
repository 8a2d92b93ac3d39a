/*
 * Pairs a count with its target and works out completion, ratio and display text from them on
 * demand.
 */
#pragma once
#include <cstdint>
#include <string>

namespace GameBase {

// The collected and required interiors of the mission in progress.
struct MissionProgressSummary {
    std::int32_t Current = 0;
    std::int32_t Target = 0;

    constexpr MissionProgressSummary() = default;
    constexpr MissionProgressSummary(std::int32_t current, std::int32_t target) : Current(current), Target(target) {}

    // A default summary, 0 of 0, counts as fulfilled.
    constexpr bool IsFulfilled() const { return Current >= Target; }
    // Not clamped: 6 of 5 gives 1.2.
    constexpr float GetProgress() const { return static_cast<float>(Current) / static_cast<float>(Target); }
    // "3 / 5".
    std::string GetDisplayString() const { return std::to_string(Current) + " / " + std::to_string(Target); }
};

}  // namespace GameBase
