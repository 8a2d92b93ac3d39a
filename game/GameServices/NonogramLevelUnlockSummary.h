#pragma once
// A level's cost and state as the routes into a level see it: a completed level or one
// with a saved board starts free; any other costs UnlockCost pencils and starts only
// when the player has that many. Made by INonogramGameStartFlow::SummarizeUnlockSpecs.
#include <string>

#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameBase/Pencil.h"

namespace GameServices {

struct NonogramLevelUnlockSpecs {
    GameBase::Nonogram::NonogramLevelKey LevelKey;
    // Charged only when the level is neither completed nor saved.
    GameBase::Pencil UnlockCost = GameBase::Pencil::Zero;
    bool IsCompleted = false;
    // The player's pencils were at least UnlockCost when the summary was made.
    bool IsUnlockCostAffordable = false;
    // A snapshot file of the level existed when the summary was made.
    bool WasSnapshotExist = false;
    std::string SnapshotPath;

    bool IsUnlocked() const { return IsCompleted || WasSnapshotExist; }
    bool CannotUnlock() const { return !IsCompleted && !WasSnapshotExist && !IsUnlockCostAffordable; }
};

}  // namespace GameServices
