#pragma once
// Registers through a parent scheduler and remembers its own registrations, so a
// screen or feature can cancel all of them at once.
#include <memory>
#include <vector>

#include "Core/IScheduler.h"

namespace Core {

class SubScheduler final : public IScheduler {
public:
    // The parent must outlive this sub-scheduler's registrations' cancellation.
    explicit SubScheduler(IScheduler& scheduler);

    void Register(ScheduledItemToken token, StandardTime time, std::function<void()> callback) override;
    // False when the token is not one of this sub-scheduler's pending registrations.
    bool TryCancel(ScheduledItemToken token) override;
    void Cancel(ScheduledItemToken token) override { TryCancel(token); }
    // Cancels every pending registration at the parent, in registration order.
    void CancelAll();

    int PendingCount() const { return static_cast<int>(_tokens->size()); }

private:
    IScheduler* _scheduler;  // not owned
    // Shared with the wrappers registered at the parent, which may outlive us.
    std::shared_ptr<std::vector<ScheduledItemToken>> _tokens;
};

}  // namespace Core
