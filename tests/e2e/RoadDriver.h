#pragma once
// The fast road through the tower's progression, done as a player's flows record it:
// the pending mission accepted, levels won for the gold (each paid with its pencils at
// the start and won through the level's own completion path, the result servant), the
// mission's missing interiors bought once affordable, the mission completed with the
// interiors it unlocks, and the next cat bought through the new-cat flow once the
// tower's level and the wallet allow it. It never writes the record's fields: every
// change is a transaction of the game's own services, followed by the game-event-bus
// notices the flows raise after them (mission started and completed, interior purchased
// and delivered) so that the tower's bubbles and widgets follow. When the pencils run out the
// wall clock is moved on until the refill has filled them again.
//
// The driver keeps a ledger of the gold its own steps earned and spent, so a test can
// check the wallet against it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameBase/CatType.h"
#include "GameBase/MissionKey.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"

namespace Engine {
class DiContainer;
class ManualWallClock;
}  // namespace Engine

class RoadDriver {
public:
    // `container` gives the live tower scene's container; `step` runs frames (the test's
    // own stepping, which also moves stories on).
    RoadDriver(std::function<Engine::DiContainer&()> container, std::function<void(int)> step,
               std::shared_ptr<Engine::ManualWallClock> clock);

    enum class Action { None, AcceptMission, BuyInterior, CompleteMission, PlayLevel, BuyCat };

    // Does the one next thing a player would do; None when nothing is left (every cat
    // owned and no mission to take) or nothing can be done.
    Action StepOnce();
    // Steps until the predicate holds; false when the road ends first or `limit` steps pass.
    bool RunUntil(const std::function<bool()>& done, int limit = 100000);

    // The next level the play button would start: the Normal road, then the Hard one.
    GameBase::Nonogram::NonogramLevelKey NextLevel() const;
    // Pays and wins that level (refilling the pencils first when they are short).
    bool PlayLevel();

    // Gold won by the driver's levels and paid for its interiors and cats.
    long GoldEarned = 0;
    long GoldSpent = 0;
    int LevelsWon = 0;
    int InteriorsBought = 0;
    int MissionsAccepted = 0;
    int MissionsCompleted = 0;
    int CatsBought = 0;
    int Refills = 0;
    // What went wrong when StepOnce gave None before the road's end.
    std::string Stuck;

private:
    bool BuyCat(GameBase::CatType cat);
    void RefillPencils(int needed);

    std::function<Engine::DiContainer&()> _container;
    std::function<void(int)> _step;
    std::shared_ptr<Engine::ManualWallClock> _clock;
};
