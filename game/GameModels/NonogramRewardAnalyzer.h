#pragma once
// The gold of a won level: a first clear pays a base plus the stars, a replay the
// difference in stars (negative when fewer stars were reached).
#include "GameBase/Gold.h"
#include "GameBase/Nonogram/NonogramDifficulty.h"

namespace GameModels {

struct NonogramWinResult {
    GameBase::Gold AdditionalReward;
    GameBase::Gold FullReward;
    GameBase::Gold OldReward;

    bool operator==(const NonogramWinResult& o) const {
        return AdditionalReward == o.AdditionalReward && FullReward == o.FullReward && OldReward == o.OldReward;
    }
};

class NonogramRewardAnalyzer {
public:
    static NonogramWinResult AnalyzeRewardForStarCount(GameBase::Nonogram::NonogramDifficulty difficulty,
                                                       int oldStarCount, int newStarCount) {
        const bool normal = GameBase::Nonogram::NonogramDifficultyUtils::IsNormal(difficulty);
        const int base = normal ? 2 : 9;
        const int full = normal ? 5 : 12;
        const int oldReward = oldStarCount == 0 ? 0 : base + oldStarCount;
        return {GameBase::Gold(base + newStarCount - oldReward), GameBase::Gold(full), GameBase::Gold(oldReward)};
    }
};

}  // namespace GameModels
