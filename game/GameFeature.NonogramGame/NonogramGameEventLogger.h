/*
 * Declares the logging interface the level controller calls and its implementation, which builds
 * events from the player record and the stopwatch and sends them to a sink. The methods take just
 * the level key and what the caller alone knows, such as the wrong-guess count; the rest is looked
 * up when the event is logged.
 */
#pragma once
// The analytics events of a running level. The shared parameters ("LD", "LI", "G",
// "P", "MC", "GPT") are read from the player record at the moment of the event.
#include <functional>
#include <memory>

#include "Core/StandardTime.h"
#include "GameBase/Nonogram/NonogramGameExitMode.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameFeature.NonogramGame/AnalyticsSink.h"

namespace GameModels {
class UserData;
}

namespace GameFeature::NonogramGame {

class NonogramGameStopwatch;

// The level context holds this interface and may hold none, so the controller tests the pointer
// before each call.
class INonogramGameEventLogger {
public:
    virtual ~INonogramGameEventLogger() = default;
    virtual void LogLevelStart(GameBase::Nonogram::NonogramLevelKey key) = 0;
    // Expects the stopwatch to be stopped already, as the play time is read from its yielded time.
    virtual void LogLevelPaused(GameBase::Nonogram::NonogramLevelKey key, int wrongGuessCount) = 0;
    virtual void LogLevelComplete(GameBase::Nonogram::NonogramLevelKey key, int wrongGuessCount) = 0;
    // Sent once cells to hint were found, before an item is spent; LogHintUsed follows only after
    // the hint was applied, so the gap between the two counts refusals and refill offers.
    virtual void LogHintUseTried(GameBase::Nonogram::NonogramLevelKey key, int wrongGuessCount) = 0;
    virtual void LogHintUsed(GameBase::Nonogram::NonogramLevelKey key, int wrongGuessCount) = 0;
    virtual void LogTutorialSkipped(GameBase::Nonogram::NonogramLevelKey key) = 0;
    virtual void LogExit(GameBase::Nonogram::NonogramLevelKey key, GameBase::Nonogram::NonogramGameExitMode mode) = 0;
};

class NonogramGameEventLogger final : public INonogramGameEventLogger {
public:
    using Clock = std::function<Core::StandardTime()>;

    // The record and the stopwatch must outlive the logger; clock defaults to Chrono::Now.
    NonogramGameEventLogger(std::shared_ptr<const GameModels::UserData> userData, const NonogramGameStopwatch& stopwatch,
                            IAnalyticsSink& sink, Clock clock = {});

    void LogLevelStart(GameBase::Nonogram::NonogramLevelKey key) override;
    void LogLevelPaused(GameBase::Nonogram::NonogramLevelKey key, int wrongGuessCount) override;
    void LogLevelComplete(GameBase::Nonogram::NonogramLevelKey key, int wrongGuessCount) override;
    void LogHintUseTried(GameBase::Nonogram::NonogramLevelKey key, int wrongGuessCount) override;
    void LogHintUsed(GameBase::Nonogram::NonogramLevelKey key, int wrongGuessCount) override;
    void LogTutorialSkipped(GameBase::Nonogram::NonogramLevelKey key) override;
    void LogExit(GameBase::Nonogram::NonogramLevelKey key, GameBase::Nonogram::NonogramGameExitMode mode) override;

private:
    void AddLevelKey(AnalyticsEvent& e, GameBase::Nonogram::NonogramLevelKey key) const;
    void AddRecord(AnalyticsEvent& e) const;  // G, P, MC, GPT
    Core::StandardTime Now() const;

    // Shared ownership keeps the record alive for the logger; the const type means it is only read
    // here.
    std::shared_ptr<const GameModels::UserData> _userData;
    // A plain reference to an object owned elsewhere: replacing the stopwatch in its owner would
    // leave this one dangling, so a new stopwatch needs a new logger.
    const NonogramGameStopwatch& _stopwatch;
    IAnalyticsSink& _sink;
    // May be empty; Now() tests for that before calling it.
    Clock _clock;
};

}  // namespace GameFeature::NonogramGame
