#pragma once
// The identifier of one scheduler registration.
#include <cstdint>

namespace Core {

struct ScheduledItemToken {
    std::int32_t Value = -1;

    static const ScheduledItemToken Invalid;

    constexpr ScheduledItemToken() = default;
    constexpr explicit ScheduledItemToken(std::int32_t value) : Value(value) {}
    friend constexpr bool operator==(ScheduledItemToken a, ScheduledItemToken b) { return a.Value == b.Value; }
};

inline constexpr ScheduledItemToken ScheduledItemToken::Invalid{-1};

// Hands out tokens 0, 1, 2, ... shared by every scheduler of the engine runtime.
class SchedulerTokenIssuer {
public:
    static ScheduledItemToken Issue();
};

}  // namespace Core
