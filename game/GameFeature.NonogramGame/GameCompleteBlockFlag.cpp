/*
 * Guards the group flag's release with a Contains check, so an unknown key stops at the error log
 * before reaching the flag.
 */
#include "GameFeature.NonogramGame/GameCompleteBlockFlag.h"

#include "Core/DebugLogger.h"

namespace GameFeature::NonogramGame {

namespace {
const Core::DebugLogger Logger{"GameCompleteBlockFlag"};
}

void GameCompleteBlockFlag::Unset(const Core::FlagKey& key) {
    if (!_flag.Contains(key)) {
        Logger.Error("Unset by a key that does not hold the flag.");
        return;
    }
    _flag.Unset(key);
}

}  // namespace GameFeature::NonogramGame
