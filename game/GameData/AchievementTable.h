#pragma once
// The achievements: what each counts, the goal of each stage and its stamp card.
#include <cstdint>
#include <vector>

#include "Core/DebugLogger.h"
#include "GameBase/AchievementKey.h"
#include "GameData/RowIndex.h"

namespace GameData {

enum class AchievementConditionType : std::uint8_t {
    CatCount = 0,
    InteriorCount = 1,
    MissionCompleteCount = 2,
    NonogramNormalLevelCompleteCount = 3,
    NonogramThemeCompleteCount = 4,
    BoxInteriorCount = 5,
    GoldEarn = 6,
    ConsecutivePlayDays = 7,
    NonogramHardLevelCompleteCount = 8,
    NonogramSkinCount = 9,
    TowerSkinCount = 10,
};

class AchievementInfo {
public:
    GameBase::AchievementKey Key{};
    AchievementConditionType ConditionType = AchievementConditionType::CatCount;
    std::uint8_t ConditionArgument = 0;  // a cat number for the conditions about one cat
    std::uint8_t SortBy = 0;
    std::uint16_t Goal0 = 0, Goal1 = 0, Goal2 = 0, Goal3 = 0, Goal4 = 0;
    bool Is5 = false;
    GameBase::AchievementCardThemeKey CardThemeKey = GameBase::AchievementCardThemeKey::Pink;

    bool Is3() const { return !Is5; }
    int StageCount() const { return Is5 ? 5 : 3; }
    int StampCount() const { return Is5 ? 5 : 3; }

    // AllCompleted is logged as an error and answered with 50000; other values outside
    // the stages throw ArgumentOutOfRangeException("stage").
    int GetGoalForStage(GameBase::AchievementStage stage) const;
    GameBase::AchievementStage GetNextStage(GameBase::AchievementStage stage) const;
    GameBase::AchievementStage GetLastStage() const {
        return Is5 ? GameBase::AchievementStage::Stage4 : GameBase::AchievementStage::Stage2;
    }

    static const Core::DebugLogger& Logger();
};

class AchievementTable {
public:
    std::vector<AchievementInfo> _data;  // indexed by the key's number

    const AchievementInfo& operator[](GameBase::AchievementKey key) const { return RowAt(_data, static_cast<std::int64_t>(key), "key"); }
    int Count() const { return static_cast<int>(_data.size()); }
    int CalculateTotalStampCount() const;
    std::vector<AchievementInfo> ToList() const { return _data; }

    auto begin() const { return _data.begin(); }
    auto end() const { return _data.end(); }
};

class AchievementUtils {
public:
    // Every condition pays gold except the consecutive play days, which pay pencils.
    static constexpr bool IsRewardGold(AchievementConditionType type) {
        return type != AchievementConditionType::ConsecutivePlayDays;
    }
};

}  // namespace GameData
