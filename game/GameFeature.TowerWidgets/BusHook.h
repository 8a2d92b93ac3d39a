#pragma once
// A handler added to one of the game event bus's delegates next to the handlers already
// set there (the bus holds one callable per delegate). The handler stops being called
// once the hook is disposed or destroyed; the delegate is cleared with the bus on the
// next tower load. Move-only.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace GameFeature::TowerWidgets {

class BusHook {
public:
    BusHook() = default;
    BusHook(BusHook&&) noexcept = default;
    BusHook& operator=(BusHook&& other) noexcept {
        if (this != &other) {
            Dispose();
            _alive = std::move(other._alive);
        }
        return *this;
    }
    BusHook(const BusHook&) = delete;
    BusHook& operator=(const BusHook&) = delete;
    ~BusHook() { Dispose(); }

    template <class... A>
    [[nodiscard]] static BusHook Add(std::function<void(A...)>& delegate, std::type_identity_t<std::function<void(A...)>> handler) {
        BusHook hook;
        hook._alive = std::make_shared<bool>(true);
        delegate = [previous = delegate, alive = hook._alive, handler = std::move(handler)](A... args) {
            if (previous) previous(args...);
            if (*alive) handler(args...);
        };
        return hook;
    }

    bool IsActive() const { return _alive && *_alive; }
    void Dispose() {
        if (_alive) *_alive = false;
        _alive.reset();
    }

private:
    std::shared_ptr<bool> _alive;
};

}  // namespace GameFeature::TowerWidgets
