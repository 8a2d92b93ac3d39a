/*
 * Passes registrations on to a parent scheduler and keeps a list of the tokens still pending. A
 * token leaves the list when its wrapped callback has run or when it is cancelled here.
 */
#include "Core/SubScheduler.h"

#include <algorithm>

namespace Core {

namespace {
bool RemoveToken(std::vector<ScheduledItemToken>& tokens, ScheduledItemToken token) {
    auto it = std::find(tokens.begin(), tokens.end(), token);
    if (it == tokens.end()) return false;
    tokens.erase(it);
    return true;
}
}  // namespace

SubScheduler::SubScheduler(IScheduler& scheduler)
    : _scheduler(&scheduler), _tokens(std::make_shared<std::vector<ScheduledItemToken>>()) {}

void SubScheduler::Register(ScheduledItemToken token, StandardTime time, std::function<void()> callback) {
    // Weak, so a wrapper still held by the parent does not keep the list alive; once the list is
    // gone, the removal is skipped.
    std::weak_ptr<std::vector<ScheduledItemToken>> tokens = _tokens;
    _scheduler->Register(token, time, [tokens, token, callback = std::move(callback)]() {
        // The token leaves the list once the callback has run, also when it threw.
        struct Forget {
            const std::weak_ptr<std::vector<ScheduledItemToken>>& Tokens;
            ScheduledItemToken Token;
            ~Forget() {
                if (auto list = Tokens.lock()) RemoveToken(*list, Token);
            }
        } forget{tokens, token};
        if (callback) callback();
    });
    // Added only after the parent has accepted the registration, so a throw there leaves no token
    // behind.
    _tokens->push_back(token);
}

bool SubScheduler::TryCancel(ScheduledItemToken token) {
    // A token that is not listed never reaches the parent, so registrations made elsewhere stay
    // untouched.
    if (!RemoveToken(*_tokens, token)) return false;
    _scheduler->Cancel(token);
    return true;
}

void SubScheduler::CancelAll() {
    for (ScheduledItemToken token : *_tokens) _scheduler->Cancel(token);
    _tokens->clear();
}

}  // namespace Core
