#pragma once
// How long a level has been played over several visits. The running total of the last
// level left unfinished is kept in one per-save preference slot (the level's flat key
// in the high 16 bits, seconds capped at 65535 in the low 16); a stored value of
// another level reads as 0. Time in the background while the level is open counts.
#include "Core/DebugLogger.h"
#include "Core/Second.h"
#include "Core/StandardTime.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameModels/UserPref.h"

namespace GameFeature::NonogramGame {

class NonogramGameStopwatch {
public:
    static inline const Core::DebugLogger Logger{"NonogramGameStopwatch"};

    NonogramGameStopwatch(const GameModels::UserNonogramGamePref& pref, GameBase::Nonogram::NonogramLevelKey levelKey);

    bool IsRunning() const { return _measureStartTime.Value() != 0; }
    // Starts measuring at now, continuing from the stored time of this level.
    void StartOrResume(Core::StandardTime now);
    // Stops and stores the total (the level is left unfinished). Stopping a stopwatch
    // that is not running adds nothing and stores the total again.
    void StopAndYield(Core::StandardTime now);
    // Stops and deletes the stored total (the level is won).
    void StopAndDelete(Core::StandardTime now);
    // The total so far.
    Core::Second Peek(Core::StandardTime now) const;
    Core::Second GetYieldedTime() const { return _yieldedTime; }

private:
    void Accumulate(Core::StandardTime now);

    GameModels::UserPrefProperty_NonogramPlayTimeForLevel _lastPlayTimeForLevel;
    GameBase::Nonogram::NonogramLevelKey _levelKey;
    Core::StandardTime _measureStartTime;
    Core::Second _yieldedTime{0};
};

}  // namespace GameFeature::NonogramGame
