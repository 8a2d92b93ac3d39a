#pragma once
// A scheduler driven from outside: its owner calls Update with the current time and
// every callback whose time has come runs, earliest first. Callbacks registered
// while an update runs wait for a later one.
#include <functional>
#include <optional>
#include <vector>

#include "Core/IScheduler.h"

namespace Core {

class Scheduler final : public IScheduler {
public:
    struct ScheduledItem {
        StandardTime Time;
        std::function<void()> Action;  // empty once cancelled
        ScheduledItemToken Token;
    };

    void Register(ScheduledItemToken token, StandardTime time, std::function<void()> callback) override;
    // Clears the callback of the first item with the token; the item itself is
    // dropped when its time comes.
    bool TryCancel(ScheduledItemToken token) override;
    void Cancel(ScheduledItemToken token) override { TryCancel(token); }

    // Runs the callbacks due at now. A callback that throws is logged and dropped;
    // the other due callbacks still run.
    void Update(StandardTime now);

    int Count() const { return static_cast<int>(_scheduledItems.size()); }
    bool IsDirty() const { return _isDirty; }

private:
    std::vector<ScheduledItem> _scheduledItems;
    std::optional<StandardTime> _mostFuture;
    bool _isDirty = false;
    bool _updating = false;
};

}  // namespace Core
