#pragma once
// The repair pass run on every record read from a save, whatever its version: play
// levels that are already completed move on, three-stage achievements at stage 3 or 4
// become all completed, and the premium skins of both kinds are owned.
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameData/AchievementTable.h"
#include "GameModels/NonogramResultRepo.h"

namespace GameModels {

class UserData;

class UserDataFixer {
public:
    // With the static achievement table.
    static void Fix(UserData& userData);
    static void Fix(UserData& userData, const GameData::AchievementTable& achievements);

    // True with the first level after the play level that is not completed, when the
    // play level itself is completed; false (fixed level 0) otherwise.
    static bool FixPlayLevel(const NonogramResultRepo& resultRepo, GameBase::Nonogram::NonogramLevelIndex playLevelIndex,
                             GameBase::Nonogram::NonogramLevelIndex& fixedLevelIndex);
};

}  // namespace GameModels
