/*
 * Adds the time of the current visit to the total stored for the level; a start time of zero marks
 * the stopwatch as stopped, so callers must pass a nonzero now.
 */
#include "GameFeature.NonogramGame/NonogramGameStopwatch.h"

namespace GameFeature::NonogramGame {

NonogramGameStopwatch::NonogramGameStopwatch(const GameModels::UserNonogramGamePref& pref,
                                             GameBase::Nonogram::NonogramLevelKey levelKey)
    : _lastPlayTimeForLevel(pref.LastPlayTimeForLevel), _levelKey(levelKey) {}

// With 90 seconds stored, a start at 1000 and a stop at 1030 give 120.
void NonogramGameStopwatch::StartOrResume(Core::StandardTime now) {
    _measureStartTime = now;
    _yieldedTime = _lastPlayTimeForLevel.Get(_levelKey);
}

void NonogramGameStopwatch::Accumulate(Core::StandardTime now) {
    // A second stop adds nothing: the measurement already ended.
    if (IsRunning()) _yieldedTime += now - _measureStartTime;
    _measureStartTime = Core::StandardTime(0);
}

void NonogramGameStopwatch::StopAndYield(Core::StandardTime now) {
    Accumulate(now);
    _lastPlayTimeForLevel.Set(_levelKey, _yieldedTime);
}

void NonogramGameStopwatch::StopAndDelete(Core::StandardTime now) {
    // The total stays in _yieldedTime, so it can still be read after the stored value is deleted.
    Accumulate(now);
    _lastPlayTimeForLevel.Delete();
}

Core::Second NonogramGameStopwatch::Peek(Core::StandardTime now) const {
    return IsRunning() ? _yieldedTime + (now - _measureStartTime) : _yieldedTime;
}

}  // namespace GameFeature::NonogramGame
