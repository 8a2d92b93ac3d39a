#pragma once
// The events of one played level. Each is empty until someone subscribes and is
// raised only when someone listens.
#include <vector>

#include "GameBase/Nonogram/Coord.h"
#include "GameBase/Nonogram/FillState.h"
#include "GameBase/Nonogram/Lane.h"
#include "GameFeature.NonogramGame/Multicast.h"
#include "GameFeature.NonogramGame/Stroke.h"

namespace GameFeature::NonogramGame {

class NonogramEventBus {
public:
    // A control asks to apply a stroke in a mode (Positive fills, Negative crosses).
    Multicast<GameBase::Nonogram::FillState, Stroke> OnStroke;
    // One cell was filled and its consequences (clues, lane crossing) are done.
    Multicast<GameBase::Nonogram::Coord> AfterFillCell;
    // A stroke ended after changing at least one cell without a wrong guess.
    Multicast<Stroke> AfterFillCellWithStroke;
    // One fill completed these lanes (a reused buffer: read it during the call only).
    Multicast<const std::vector<GameBase::Nonogram::Lane>&, GameBase::Nonogram::Coord> AfterCompleteLanes;
    // The level has just been won.
    Multicast<> OnGameComplete;
    // The result screen has paid the reward.
    Multicast<> OnAfterReceiveReward;
};

}  // namespace GameFeature::NonogramGame
