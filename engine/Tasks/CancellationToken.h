#pragma once
// Cancellation: a source that requests cancellation and the tokens it hands out.
//
// A token is a cheap copyable view of one source. Waits poll it; other code may
// register callbacks that run, in registration order, inside the Cancel() call.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

namespace Detail {
struct CancellationState {
    bool Canceled = false;
    bool Disposed = false;
    std::uint64_t NextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> Callbacks;
};
}  // namespace Detail

// Removes its callback from the token when disposed or destroyed.
class [[nodiscard]] CancellationTokenRegistration {
public:
    CancellationTokenRegistration() = default;
    CancellationTokenRegistration(std::weak_ptr<Detail::CancellationState> state, std::uint64_t id)
        : _state(std::move(state)), _id(id) {}
    CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration& operator=(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration(const CancellationTokenRegistration&) = delete;
    CancellationTokenRegistration& operator=(const CancellationTokenRegistration&) = delete;
    ~CancellationTokenRegistration() { Dispose(); }

    void Dispose();

private:
    std::weak_ptr<Detail::CancellationState> _state;
    std::uint64_t _id = 0;
};

class CancellationToken {
public:
    // A token that is never cancelled.
    CancellationToken() = default;
    static CancellationToken None() { return CancellationToken(); }

    bool IsCancellationRequested() const { return _state && _state->Canceled; }
    bool CanBeCanceled() const { return _state != nullptr; }
    // Throws OperationCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const;
    // Runs `callback` when cancellation is requested; at once when it already was.
    // A token that can never be cancelled gives an empty registration.
    CancellationTokenRegistration Register(std::function<void()> callback) const;

    bool operator==(const CancellationToken& other) const { return _state == other._state; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state) : _state(std::move(state)) {}
    std::shared_ptr<Detail::CancellationState> _state;
};

// Copies share one source. Destroying a source does not cancel it.
class CancellationTokenSource {
public:
    CancellationTokenSource() : _state(std::make_shared<Detail::CancellationState>()) {}

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const { return _state->Canceled; }
    // Marks the source cancelled and runs the registered callbacks once, in the
    // order they were registered. A callback that throws is logged; the others
    // still run. Later calls do nothing.
    void Cancel();
    // Drops the registered callbacks; a later Cancel only sets the flag.
    void Dispose();

private:
    std::shared_ptr<Detail::CancellationState> _state;
};

}  // namespace Engine
