/*
 * Reserving a source appends it to a queue and, if no loop is running, starts a detached one that
 * works from the front until the queue is empty. The loop waits frame by frame while the auto-load
 * lock is held. Queue and running flag live in the current runtime's state.
 */
#include "Ads/AdLoadQueue.h"

#include <algorithm>
#include <vector>

#include "Ads/AdAutoLoadLock.h"
#include "Ads/AdsUtils.h"
#include "Core/DebugLogger.h"
#include "engine/Core/Runtime.h"
#include "engine/Tasks/FrameWaits.h"

namespace Ads {

namespace {
struct AdLoadQueueState {
    std::vector<std::shared_ptr<IAdProvider>> Queue;
    bool LoopRunning = false;
};
AdLoadQueueState& S() { return Engine::Runtime::Current().Get<AdLoadQueueState>(); }
const Core::DebugLogger Logger("AdLoadQueue");

void RemoveFirst(std::vector<std::shared_ptr<IAdProvider>>& queue, const std::shared_ptr<IAdProvider>& provider) {
    if (auto it = std::find(queue.begin(), queue.end(), provider); it != queue.end()) queue.erase(it);
}

void LogLoadFailure(const IAdProvider& provider, std::exception_ptr error) {
    Logger.Error("광고로드 도중에 처리되지 않은 예외가 발생했습니다: " + provider.ToString());
    Logger.Exception(error);
}

Engine::Task<void> RunLoop() {
    // Lets the reserving call return before any load starts.
    co_await Engine::NextFrame();
    auto& s = S();
    while (!s.Queue.empty()) {
        while (AdAutoLoadLock::IsLocked()) co_await Engine::NextFrame();
        if (s.Queue.empty()) break;
        // A copy of the pointer, not a reference: reservations made during the load may reallocate
        // the vector, and the source must stay alive across the await.
        const auto provider = s.Queue.front();
        std::exception_ptr error;
        bool required = false;
        try {
            required = AdsUtils::IsLoadRequired(*provider);
        } catch (...) {
            // An error in the test counts as a failed load: it is logged and the entry dropped
            // below, so the loop goes on.
            error = std::current_exception();
        }
        if (!error && !required) {
            s.Queue.erase(s.Queue.begin());
            continue;
        }
        if (!error) {
            try {
                auto load = provider->LoadAsync();
                co_await load;
            } catch (...) {
                error = std::current_exception();
            }
        }
        if (error) LogLoadFailure(*provider, error);
        // The entry stays queued until its load ends, so reserving the same source meanwhile adds
        // no duplicate.
        RemoveFirst(s.Queue, provider);
    }
    // Nothing suspends between finding the queue empty and this line, so a later reservation sees
    // the cleared flag and starts a new loop.
    s.LoopRunning = false;
}
}  // namespace

void AdLoadQueue::ReserveIfNecessary(const std::shared_ptr<IAdProvider>& provider) {
    if (!provider || !AdsUtils::IsLoadRequired(*provider)) return;
    auto& s = S();
    if (std::find(s.Queue.begin(), s.Queue.end(), provider) != s.Queue.end()) return;
    s.Queue.push_back(provider);
    if (s.LoopRunning) return;
    // Set before the loop starts, so further reservations only append.
    s.LoopRunning = true;
    RunLoop().Forget();
}

int AdLoadQueue::Count() { return static_cast<int>(S().Queue.size()); }

bool AdLoadQueue::IsLoopRunning() { return S().LoopRunning; }

std::string AdLoadQueue::Describe() {
    const auto& s = S();
    std::string text = "예약된 항목수: " + std::to_string(s.Queue.size());
    for (const auto& p : s.Queue) text += "\n" + p->ToString();
    return text;
}

}  // namespace Ads
