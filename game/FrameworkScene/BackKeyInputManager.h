#pragma once
// The one router of the back key (Escape on the desktop). Polled once a frame, it
// offers a key that went down to its receivers in ascending priority, the newest first
// among equal priorities, until one consumes it. Nothing is delivered while the
// back-key lock is held. Receivers that come and go during a delivery do not disturb
// it: the delivery walks a snapshot.
//
// Priorities given by the game: popup containers -100, the divine message and the
// first-level tutorial -80, the story player -50, the quit prompt 100.
#include <vector>

#include "Core/DebugLogger.h"
#include "Framework/BackKeyLock.h"
#include "FrameworkScene/IBackKeyDelegate.h"
#include "engine/DI/Lifecycle.h"

namespace Framework {

class BackKeyInputManager final : public Engine::ITickable {
public:
    explicit BackKeyInputManager(BackKeyLock& lock) : Lock(&lock) { _delegates.reserve(16); }

    BackKeyLock* const Lock;

    // Once per frame: delivers the key when it went down this frame and is not locked.
    void Tick() override;
    // Delivers the key now (ignores the lock; Tick checks it).
    void Invoke();
    void Add(IBackKeyDelegate* backKeyDelegate, int priority);
    void Remove(IBackKeyDelegate* backKeyDelegate) { TryRemove(backKeyDelegate); }
    bool TryRemove(IBackKeyDelegate* backKeyDelegate);
    int IndexOf(const IBackKeyDelegate* backKeyDelegate) const;
    int Count() const { return static_cast<int>(_delegates.size()); }

private:
    struct Entry {
        IBackKeyDelegate* Delegate;
        int Priority;
    };
    std::vector<Entry> _delegates;
    std::vector<Entry> _delBuffer;
    static const Core::DebugLogger _logger;
};

}  // namespace Framework
