#pragma once
// Keeps the player's last play date and count of consecutive play days current: once
// a second after the tower starts, again on every return to the foreground, and at
// every local midnight while the game runs. Dates are local (Core::Chrono::LocalNow,
// on the injectable wall clock).
//
// Each loop carries a number; only the loop whose number is the current one may
// record. A return to the foreground and the component's destruction advance the
// number, so an older loop stops at its next check without recording. The loop state
// is shared with the running coroutine, so a loop that wakes after the component is
// gone only reads that state, never the component.
//
// The wait for midnight is done in steps of at most a minute of real time, reading the
// clock again after each: a clock moved forwards or backwards while waiting is
// followed, and a stopped loop ends within a minute. Nothing is recorded while a
// transaction is open.
#include <cstdint>
#include <memory>

#include "Core/DebugLogger.h"
#include "Core/DateTime.h"
#include "engine/Core/Application.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"

namespace GameModels {
class UserData;
}
namespace GameServices {
class Transactor;
}

namespace GameUtils {

class DateChangeUpdateDaemon final : public Engine::Component, public Engine::IInjectable {
public:
    static inline const Core::DebugLogger _logger{"DateChangeUpdateDaemon"};
    // The longest real-time wait before the clock is read again.
    static constexpr double MaxWaitSeconds = 60.0;

    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameServices::Transactor> _transactor;

    void Inject(Engine::InjectContext& context) override;
    void OnApplicationFocus(bool hasFocus);

    bool IsInitialized() const { return _state && _state->isInitialized; }
    int LoopToken() const { return _state ? _state->loopToken : 0; }

    // The day comparison of one update: records today as the last play date when it is
    // after the recorded one, then resets the consecutive days when more than one day
    // passed and increases them by one otherwise. Nothing when today is not after it.
    static void UpdateForToday(GameModels::UserData& userData, GameServices::Transactor& transactor, Core::DateTime localNow);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct State {
        std::shared_ptr<GameModels::UserData> userData;
        std::shared_ptr<GameServices::Transactor> transactor;
        bool isInitialized = false;
        int loopToken = 0;
    };
    static Engine::Task<void> StartAsync(std::shared_ptr<State> state);
    static Engine::Task<void> LoopAsync(std::shared_ptr<State> state, int token);
    static Engine::Task<void> WaitForTransactionsAsync(std::shared_ptr<State> state);

    std::shared_ptr<State> _state;
    Engine::Application::ListenerId _focusListener = 0;
};

}  // namespace GameUtils
