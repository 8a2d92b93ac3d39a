#pragma once
// One addressable asset, loaded at most once and kept: made with an address, it can
// start its load early (Prewarm) and then gives the asset synchronously (Result) or as
// an awaitable (GetResultAsync). States: unloaded with an address -> load requested
// (operation held, address cleared) -> loaded (asset held, operation cleared); a
// handle never goes back. A failed load leaves the handle with nothing (invalid), and
// nothing retries it. The asset is never released.
//
// Copies of a handle share its state, so an awaited load that finishes after the
// owner moved or copied the handle still lands in every copy.
//
// Main thread only.
#include <memory>
#include <string>
#include <utility>

#include "Core/DebugLogger.h"
#include "Core/Exceptions.h"
#include "engine/Assets/Addressables.h"
#include "engine/Tasks/Task.h"

namespace Core {

namespace Detail {
inline const DebugLogger& AddressableAssetHandleLogger() {
    static const DebugLogger logger("AddressableAssetHandle");
    return logger;
}
}  // namespace Detail

template <class T>
class AddressableAssetHandle {
public:
    // Invalid: no address, no load, no asset.
    AddressableAssetHandle() = default;
    // Stores the address; nothing is loaded yet.
    explicit AddressableAssetHandle(std::string address) : _state(std::make_shared<State>()) {
        _state->_address = std::move(address);
    }

    bool IsValid() const {
        return _state && (!_state->_address.empty() || _state->_result || _state->_opHandle.IsValid());
    }
    bool IsInvalid() const { return !IsValid(); }
    bool IsLoadRequested() const { return _state && (_state->_result || _state->_opHandle.IsValid()); }
    bool IsLoaded() const { return _state && _state->_result != nullptr; }
    // The address not yet loaded ("" once a load has started).
    const std::string& Address() const {
        static const std::string none;
        return _state ? _state->_address : none;
    }

    // Starts the load when none was requested yet; otherwise nothing.
    void Prewarm() {
        if (_state && !IsLoadRequested()) StartLoad(*_state);
    }

    // The asset, loading it now when needed (the load completes synchronously on the
    // main thread). Null after a failed load (logged) and for an invalid handle.
    std::shared_ptr<T> Result() {
        if (!_state) return nullptr;
        State& s = *_state;
        if (s._result) return s._result;
        if (!s._opHandle.IsValid() && !StartLoad(s)) return nullptr;
        auto op = s._opHandle;
        auto result = op.WaitForCompletion();
        // An awaiting GetResultAsync may already have taken the result inside the wait.
        if (!s._result) s._result = result;
        s._opHandle = {};
        if (!s._result) {
            Detail::AddressableAssetHandleLogger().Error("Failed to load \"" + op.Address() + "\": " + op.Error());
        }
        return s._result;
    }

    // The asset, at once when it is held, else when the load completes (starting it
    // when needed). Fails with the load's error; the handle is then left invalid.
    Engine::Task<std::shared_ptr<T>> GetResultAsync() const { return AwaitResult(_state); }

private:
    struct State {
        std::string _address;
        Engine::AsyncOperationHandle<T> _opHandle;
        std::shared_ptr<T> _result;
    };

    static bool StartLoad(State& s) {
        if (s._address.empty()) return false;
        s._opHandle = Engine::Addressables::LoadAssetAsync<T>(std::move(s._address));
        s._address.clear();
        return true;
    }

    static Engine::Task<std::shared_ptr<T>> AwaitResult(std::shared_ptr<State> s) {
        if (!s) throw InvalidOperationException("The asset handle has no address.");
        if (s->_result) co_return s->_result;
        if (!s->_opHandle.IsValid() && !StartLoad(*s)) {
            throw InvalidOperationException("The asset handle has no address.");
        }
        auto op = s->_opHandle;
        std::shared_ptr<T> result;
        try {
            result = co_await op;
        } catch (...) {
            if (s->_opHandle == op) s->_opHandle = {};
            throw;
        }
        if (!s->_result) s->_result = result;
        if (s->_opHandle == op) s->_opHandle = {};
        co_return s->_result;
    }

    std::shared_ptr<State> _state;
};

}  // namespace Core
