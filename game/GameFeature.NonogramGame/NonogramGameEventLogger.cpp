/*
 * Turns moments of a level into named analytics events and passes them to the sink. Each event
 * starts with the level key; the play time comes from the stopwatch, and some events add figures
 * from the player record. Pause and completion read the stopwatch's yielded time, so the caller
 * stops it first, while hint and tutorial events peek at the time so far.
 */
#include "GameFeature.NonogramGame/NonogramGameEventLogger.h"

#include "Core/Chrono.h"
#include "GameFeature.NonogramGame/NonogramGameStopwatch.h"
#include "GameModels/UserData.h"

namespace GameFeature::NonogramGame {

using GameBase::Nonogram::NonogramLevelKey;

NonogramGameEventLogger::NonogramGameEventLogger(std::shared_ptr<const GameModels::UserData> userData,
                                                 const NonogramGameStopwatch& stopwatch, IAnalyticsSink& sink, Clock clock)
    : _userData(std::move(userData)), _stopwatch(stopwatch), _sink(sink), _clock(std::move(clock)) {}

// An empty clock falls back to the global time; one passed in lets the caller control the time.
Core::StandardTime NonogramGameEventLogger::Now() const { return _clock ? _clock() : Core::Chrono::Now(); }

void NonogramGameEventLogger::AddLevelKey(AnalyticsEvent& e, NonogramLevelKey key) const {
    e.Add("LD", static_cast<int>(key.Difficulty)).Add("LI", static_cast<int>(key.LevelIndex));
}

void NonogramGameEventLogger::AddRecord(AnalyticsEvent& e) const {
    const GameModels::UserData& u = *_userData;
    e.Add("G", static_cast<std::int32_t>(u.Wallet->Gold()))
        .Add("P", static_cast<std::int32_t>(u.PencilState->Pencil()))
        .Add("MC", u.MissionResult->TotalCompletedMissionCount())
        .Add("GPT", u.CalculatePlayTime().Value());
}

void NonogramGameEventLogger::LogLevelStart(NonogramLevelKey key) {
    AnalyticsEvent e{"NonogramGame_LevelStart", {}};
    AddLevelKey(e, key);
    // Tells whether the player record already holds this level as completed, so it depends on
    // being logged before the present play's result is stored.
    e.Add("IsReplay", _userData->GetNonogramResultRepo(key.Difficulty).IsCompleted(key.LevelIndex))
        .Add("IsResume", _stopwatch.GetYieldedTime().Value() != 0);
    AddRecord(e);
    _sink.Log(e);
}

void NonogramGameEventLogger::LogLevelPaused(NonogramLevelKey key, int wrongGuessCount) {
    AnalyticsEvent e{"NonogramGame_LevelPaused", {}};
    AddLevelKey(e, key);
    // Yielded time covers what was banked when the stopwatch stopped; a stretch still running is
    // the business of Peek.
    e.Add("WrongGuessCount", wrongGuessCount).Add("LevelPlayTime", _stopwatch.GetYieldedTime().Value());
    _sink.Log(e);
}

void NonogramGameEventLogger::LogLevelComplete(NonogramLevelKey key, int wrongGuessCount) {
    AnalyticsEvent e{"NonogramGame_LevelComplete", {}};
    AddLevelKey(e, key);
    e.Add("WrongGuessCount", wrongGuessCount).Add("LevelPlayTime", _stopwatch.GetYieldedTime().Value());
    AddRecord(e);
    _sink.Log(e);
}

void NonogramGameEventLogger::LogHintUseTried(NonogramLevelKey key, int wrongGuessCount) {
    AnalyticsEvent e{"NonogramGame_HintUseTried", {}};
    AddLevelKey(e, key);
    // The level is still being played here, so the time is computed for this moment without
    // stopping the stopwatch.
    e.Add("WrongGuessCount", wrongGuessCount).Add("LevelPlayTime", _stopwatch.Peek(Now()).Value());
    _sink.Log(e);
}

void NonogramGameEventLogger::LogHintUsed(NonogramLevelKey key, int wrongGuessCount) {
    AnalyticsEvent e{"NonogramGame_HintUsed", {}};
    AddLevelKey(e, key);
    e.Add("WrongGuessCount", wrongGuessCount).Add("LevelPlayTime", _stopwatch.Peek(Now()).Value());
    _sink.Log(e);
}

void NonogramGameEventLogger::LogTutorialSkipped(NonogramLevelKey key) {
    AnalyticsEvent e{"NonogramGame_TutorialSkipped", {}};
    AddLevelKey(e, key);
    e.Add("LevelPlayTime", _stopwatch.Peek(Now()).Value());
    _sink.Log(e);
}

void NonogramGameEventLogger::LogExit(NonogramLevelKey key, GameBase::Nonogram::NonogramGameExitMode mode) {
    AnalyticsEvent e{"NonogramGame_Exit", {}};
    AddLevelKey(e, key);
    AddRecord(e);
    // The mode goes out as its enum number, so reordering the enum would change the meaning of
    // logged data.
    e.Add("ExitMode", static_cast<int>(mode));
    _sink.Log(e);
}

}  // namespace GameFeature::NonogramGame
