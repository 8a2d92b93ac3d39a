/*
 * Turns local dates into play-date records through the transactor. Start copies the injected
 * objects into a shared state and launches a coroutine that, after a short delay, enters the
 * endless loop: update, sleep until the next date change, update again. A focus return starts a
 * new loop with a higher token, and older loops leave when they next compare theirs. Every wait in
 * the loop is therefore followed by a token check before anything is recorded.
 */
#include "GameUtils/DateChangeUpdateDaemon.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "Core/Chrono.h"
#include "Core/GameDate.h"
#include "GameModels/UserData.h"
#include "GameServices/Transactor.h"
#include "engine/DI/DiContainer.h"
#include "engine/Tasks/FrameWaits.h"

namespace GameUtils {

namespace {

// Local midnight of a recorded date; a date outside the calendar (a record that never
// played) has none.
bool TryMidnight(Core::GameDate date, Core::DateTime& midnight) {
    // Tests only the rough ranges. A day such as 31 February passes, so an exception from the
    // constructor below is caught and also reported as no midnight.
    if (date.Month < 1 || date.Month > 12 || date.Day < 1 || date.Day > 31) return false;
    try {
        midnight = Core::DateTime(2020 + date.YearFrom2020, date.Month, date.Day, Core::DateTimeKind::Local);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The year is stored as an offset in one byte, so 2025 becomes 5 and the representable years are
// 2020 to 2275.
Core::GameDate DateOf(Core::DateTime local) {
    return Core::GameDate(static_cast<std::uint8_t>(local.Year() - 2020), static_cast<std::uint8_t>(local.Month()),
                          static_cast<std::uint8_t>(local.Day()));
}

}  // namespace

void DateChangeUpdateDaemon::Inject(Engine::InjectContext& context) {
    if (!_userData) _userData = context.TryResolve<GameModels::UserData>();
    if (!_transactor) _transactor = context.TryResolve<GameServices::Transactor>();
}

void DateChangeUpdateDaemon::UpdateForToday(GameModels::UserData& userData, GameServices::Transactor& transactor,
                                            Core::DateTime localNow) {
    const Core::GameDate today = DateOf(localNow);
    const Core::GameDate last = userData.Statistics->LastPlayDate;
    Core::DateTime lastMidnight;
    const bool known = TryMidnight(last, lastMidnight);
    // Only a valid record can stop the update here, on the same day or with the clock behind it.
    // An invalid one falls through and is replaced by today.
    if (known && !(today > last)) return;
    // last is a copy taken above, so overwriting the record here does not disturb the day
    // difference computed next.
    transactor.ExecuteUpdateLastPlayDate(today);
    // From 10 March to 11 March gives 1.0 and increases the count; to 12 March gives 2.0 and
    // resets it. An invalid record is given 2.0 so that it resets too. The limit sits just under 2
    // to tolerate rounding in the double.
    const double days = known ? (localNow.Date() - lastMidnight).TotalDays() : 2.0;
    if (days > 1.999)
        transactor.ExecuteResetConsecutivePlayDays();
    else
        transactor.ExecuteIncreaseConsecutivePlayDays();
}

void DateChangeUpdateDaemon::Awake() {
    _state = std::make_shared<State>();
    // The state is created first because the callback reads it. The callback captures this, so
    // OnDestroy has to remove the listener.
    _focusListener = Engine::Application::AddFocusListener([this](bool hasFocus) { OnApplicationFocus(hasFocus); });
}

void DateChangeUpdateDaemon::Start() {
    _state->userData = _userData;
    _state->transactor = _transactor;
    if (!_userData || !_transactor) {
        _logger.Error("No player record or transactor: the play dates are not kept");
        return;
    }
    StartAsync(_state).Forget();
}

void DateChangeUpdateDaemon::OnApplicationFocus(bool hasFocus) {
    // Until StartAsync has finished its delay, focus changes are ignored; otherwise a second loop
    // could run before the first update was due.
    if (!hasFocus || !_state || !_state->isInitialized) return;
    const int token = ++_state->loopToken;
    LoopAsync(_state, token).Forget();
}

void DateChangeUpdateDaemon::OnDestroy() {
    if (_focusListener != 0) Engine::Application::RemoveStateListener(std::exchange(_focusListener, 0));
    if (_state) ++_state->loopToken;
}

Engine::Task<void> DateChangeUpdateDaemon::StartAsync(std::shared_ptr<State> state) {
    // Focus cannot advance the token before isInitialized is set, so a difference after the delay
    // can only come from OnDestroy.
    const int token = state->loopToken;
    co_await Engine::Delay(1.0);
    if (state->loopToken != token) co_return;  // destroyed during the first second
    // Set before the loop is awaited, since the loop returns only once its token is outdated.
    state->isInitialized = true;
    co_await LoopAsync(state, token);
}

Engine::Task<void> DateChangeUpdateDaemon::WaitForTransactionsAsync(std::shared_ptr<State> state) {
    std::function<bool()> running = [state] { return state->transactor->IsRunning(); };
    co_await Engine::WaitWhile(running);
}

Engine::Task<void> DateChangeUpdateDaemon::LoopAsync(std::shared_ptr<State> state, int token) {
    co_await WaitForTransactionsAsync(state);
    if (state->loopToken != token) co_return;
    UpdateForToday(*state->userData, *state->transactor, Core::Chrono::LocalNow());

    while (true) {
        // The coming midnight: after today's date, or after the recorded date when the
        // clock stands before it (moved back).
        Core::DateTime now = Core::Chrono::LocalNow();
        Core::DateTime base = now.Date();
        Core::DateTime lastMidnight;
        if (TryMidnight(state->userData->Statistics->LastPlayDate, lastMidnight) && !(now > lastMidnight))
            base = lastMidnight;
        // At 15:00 on 10 March with that day recorded, this is 11 March 00:00. If the record says
        // 12 March, it is 13 March 00:00, the first moment at which UpdateForToday would accept
        // the date.
        const Core::DateTime nextChange = base.AddTicks(Core::DateTime::TicksPerDay);

        while (true) {
            now = Core::Chrono::LocalNow();
            if (!(now < nextChange)) break;
            // With 90 seconds left this waits 60 and then 30. The clock comparison above, not the
            // delay, ends the waiting, so waking slightly early just adds another short step.
            const double wait = std::min((nextChange - now).TotalSeconds(), MaxWaitSeconds);
            co_await Engine::Delay(wait, Engine::DelayType::Unscaled);
            if (state->loopToken != token) co_return;
        }
        co_await WaitForTransactionsAsync(state);
        if (state->loopToken != token) co_return;
        // Normally one day on (the new date, one more day); after a long sleep of the
        // machine the same rule as at start, so a gap of days resets the count.
        UpdateForToday(*state->userData, *state->transactor, Core::Chrono::LocalNow());
    }
}

}  // namespace GameUtils
