/*
 * Keeps callbacks in a list that is sorted only when needed, and runs the due ones from its front.
 * Register appends and marks the list dirty if the new time breaks the order, and Update sorts a
 * dirty list before visiting it. TryCancel only empties an item's callback. Tokens come from one
 * counter per engine runtime, so they stay distinct across the schedulers in it.
 */
#include "Core/Scheduler.h"
#include "engine/Core/Runtime.h"

#include <algorithm>

#include "Core/DebugLogger.h"

namespace Core {

namespace {
const DebugLogger Log("Scheduler");

// Tokens issued in the current runtime.
struct Tokens {
    std::int32_t Next = 0;
};
// A reference, so that Issue advances the runtime's own counter and not a copy.
std::int32_t& NextToken() { return Engine::Runtime::Current().Get<Tokens>().Next; }
}  // namespace

ScheduledItemToken SchedulerTokenIssuer::Issue() { return ScheduledItemToken(NextToken()++); }

ScheduledItemToken SchedulerUtils::Register(IScheduler& scheduler, StandardTime time, std::function<void()> callback) {
    const ScheduledItemToken token = SchedulerTokenIssuer::Issue();
    scheduler.Register(token, time, std::move(callback));
    return token;
}

void Scheduler::Register(ScheduledItemToken token, StandardTime time, std::function<void()> callback) {
    _scheduledItems.push_back(ScheduledItem{time, std::move(callback), token});
    // After times 10 and 20, adding 15 marks the list dirty and the latest time stays 20; adding
    // 30 needs no sort and becomes the latest.
    if (_mostFuture && !time.IsFutureThan(*_mostFuture)) {
        _isDirty = true;
    } else {
        _mostFuture = time;
    }
}

bool Scheduler::TryCancel(ScheduledItemToken token) {
    auto it = std::find_if(_scheduledItems.begin(), _scheduledItems.end(),
                           [token](const ScheduledItem& item) { return item.Token == token; });
    if (it == _scheduledItems.end()) return false;
    // The item stays in the list because Update walks it by index, and a callback may cancel
    // during that walk.
    it->Action = nullptr;
    return true;
}

void Scheduler::Update(StandardTime now) {
    // A callback that updates its own scheduler would remove items under the visit.
    if (_updating || _scheduledItems.empty()) return;
    _updating = true;
    if (_isDirty) {
        // Stable, so callbacks with equal times run in the order they were registered.
        std::stable_sort(_scheduledItems.begin(), _scheduledItems.end(),
                         [](const ScheduledItem& a, const ScheduledItem& b) { return a.Time.IsPastThan(b.Time); });
        _isDirty = false;
    }
    // Fixed before any callback runs: items registered meanwhile land at index n or later, beyond
    // this visit.
    const size_t n = _scheduledItems.size();
    size_t visited = 0;
    while (visited < n && _scheduledItems[visited].Time.IsPastThanOrSameMoment(now)) {
        // Taken out before it runs: callbacks may register (growing the list) or
        // cancel, and a callback that throws must not run again.
        std::function<void()> action = std::move(_scheduledItems[visited].Action);
        _scheduledItems[visited].Action = nullptr;
        const ScheduledItem& item = _scheduledItems[visited];
        // Copied now because a Register inside the callback can reallocate the list and leave item
        // dangling.
        const ScheduledItemToken token = item.Token;
        const StandardTime time = item.Time;
        ++visited;
        if (!action) continue;
        try {
            action();
        } catch (const std::exception& e) {
            Log.Error("스케쥴된 함수를 실행하던 도중 예외가 발생했습니다: token=" + std::to_string(token.Value) +
                      " time=" + time.ToString());
            Log.Exception(e);
        } catch (...) {
            Log.Error("스케쥴된 함수를 실행하던 도중 예외가 발생했습니다: token=" + std::to_string(token.Value) +
                      " time=" + time.ToString());
            Log.Exception(std::current_exception());
        }
    }
    _scheduledItems.erase(_scheduledItems.begin(), _scheduledItems.begin() + static_cast<std::ptrdiff_t>(visited));
    // A stale latest time would mark the next, earlier registration dirty for no reason.
    if (_scheduledItems.empty()) _mostFuture.reset();
    _updating = false;
}

}  // namespace Core
