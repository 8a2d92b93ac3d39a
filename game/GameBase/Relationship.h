#pragma once
// The bond between the player and one cat, raised by completing the cat's missions.
#include <cstdint>

namespace GameBase {

enum class Relationship : std::uint8_t {
    Zero = 0,
    First = 1,
    Second = 2,
    Third = 3,
    Fourth = 4,
    Last = 5,
};

class RelationshipUtils {
public:
    // No bounds: callers step within Zero to Last.
    static constexpr Relationship Prev(Relationship r) {
        return static_cast<Relationship>(static_cast<std::uint8_t>(static_cast<std::uint8_t>(r) - 1));
    }
    static constexpr Relationship Next(Relationship r) {
        return static_cast<Relationship>(static_cast<std::uint8_t>(static_cast<std::uint8_t>(r) + 1));
    }
    static constexpr bool IsLast(Relationship r) { return r == Relationship::Last; }
    static constexpr bool CanRevealSecret(Relationship r) { return r >= Relationship::Third; }
    static constexpr bool CanRevealDiary(Relationship r) { return r >= Relationship::Fourth; }
    static constexpr bool CanCompleteTotemMission(Relationship r) { return r == Relationship::Last; }
};

}  // namespace GameBase
