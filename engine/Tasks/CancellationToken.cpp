/*
 * Keeps a list of callbacks in a state shared by a source and its tokens, and runs them when the
 * source is cancelled. Registrations hold that state weakly and find their entry by id, so they
 * don't keep it alive.
 */
#include "engine/Tasks/CancellationToken.h"
#include "engine/Core/FrameLoop.h"

#include "engine/Core/Log.h"
#include "engine/Tasks/OperationCanceledException.h"

#include <algorithm>

namespace Engine {

CancellationTokenRegistration::CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept
    : _state(std::move(other._state)), _id(other._id) {
    // Id 0 marks an empty registration, so the moved-from object's destructor removes nothing.
    other._id = 0;
}

CancellationTokenRegistration& CancellationTokenRegistration::operator=(CancellationTokenRegistration&& other) noexcept {
    if (this != &other) {
        // Unregisters the callback held so far, which would otherwise stay in the list with no
        // owner.
        Dispose();
        _state = std::move(other._state);
        _id = other._id;
        other._id = 0;
    }
    return *this;
}

void CancellationTokenRegistration::Dispose() {
    if (_id == 0) return;
    if (auto state = _state.lock()) {
        auto& list = state->Callbacks;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.first == _id; }), list.end());
    }
    _state.reset();
    _id = 0;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!_state || !callback) return {};
    if (_state->Canceled) {
        // Runs inside Register, so an exception reaches the caller instead of being logged as in
        // Cancel.
        callback();
        return {};
    }
    if (_state->Disposed) return {};
    std::uint64_t id = _state->NextId++;
    _state->Callbacks.emplace_back(id, std::move(callback));
    return CancellationTokenRegistration(_state, id);
}

void CancellationTokenSource::Cancel() {
    if (_state->Canceled) return;
    // Set before the callbacks run, so a nested Cancel returns at once and a callback registered
    // meanwhile runs immediately.
    _state->Canceled = true;
    FrameLoop::Main().RequestFrame();  // waits on the token end in the next frame
    // Looping over a local list keeps callbacks that dispose registrations from changing it
    // mid-loop.
    auto callbacks = std::move(_state->Callbacks);
    _state->Callbacks.clear();
    auto keepAlive = _state;  // a callback may drop the last copy of this source
    for (auto& [id, fn] : callbacks) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

void CancellationTokenSource::Dispose() {
    _state->Disposed = true;
    _state->Callbacks.clear();
}

}  // namespace Engine
