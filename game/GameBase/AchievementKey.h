#pragma once
// Achievements: a number (the row of the achievement table and the index of the
// record's achievement entries), the stages it passes through and its card colour.
#include <cstdint>

namespace GameBase {

enum class AchievementKey : std::uint8_t {};

enum class AchievementStage : std::uint8_t {
    Stage0 = 0,
    Stage1 = 1,
    Stage2 = 2,
    Stage3 = 3,
    Stage4 = 4,
    AllCompleted = 5,
};

enum class AchievementCardThemeKey : std::uint8_t {
    Pink = 0,
    Yellow = 1,
    Green = 2,
    Green_NonogramSkin = 3,
};

class AchievementKeyUtils {
public:
    static constexpr int ToIndex(AchievementKey key) { return static_cast<int>(key); }
    static constexpr bool IsAllCompleted(AchievementStage stage) { return stage == AchievementStage::AllCompleted; }
};

}  // namespace GameBase
