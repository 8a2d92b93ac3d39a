/*
 * Polls the count once a frame, so the lock must outlive every task waiting on it.
 */
#include "Framework/InterruptionLock.h"

#include "engine/Tasks/FrameWaits.h"

namespace Framework {

Engine::Task<void> InterruptionLock::WaitAsync() const {
    const InterruptionLock* self = this;
    while (self->_count != 0) co_await Engine::NextFrame();
}

}  // namespace Framework
