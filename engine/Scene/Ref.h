#pragma once
// Ref<T>: a non-owning handle to a scene object, a component, or an interface that a
// component implements, which knows when its target has been destroyed.
//
// The scene graph owns objects and components; raw pointers from its API are for use
// within the current call. Store a Ref<T> in fields, lists and callback captures: it
// tests false (and get() gives null) once the target is destroyed, even after its
// memory is gone, because it shares the target's life token rather than its memory.
// A target only requested for destruction (Destroy) is still alive until the end of the
// frame. operator-> on a dead handle throws MissingReferenceError.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/Scene/Component.h"
#include "engine/Scene/GameObject.h"

namespace Engine {

class MissingReferenceError : public std::logic_error {
public:
    MissingReferenceError() : std::logic_error("The scene object of this reference has been destroyed or was never set") {}
};

namespace Detail {
template <class T>
std::shared_ptr<LifeState> LifeOf(T* p) {
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<Component, T> || std::is_base_of_v<GameObject, T>) {
        return p->LifeToken();
    } else {
        static_assert(std::is_polymorphic_v<T>, "Ref<T> of a type that is not a component needs a polymorphic interface");
        if (auto* c = dynamic_cast<const Component*>(p)) return c->LifeToken();
        if (auto* g = dynamic_cast<const GameObject*>(p)) return g->LifeToken();
        throw std::invalid_argument("Ref<T> needs a scene object or component");
    }
}
}  // namespace Detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit like a pointer
    Ref(T* target) : _ptr(target), _life(Detail::LifeOf(target)) {}  // NOLINT
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _ptr(other._ptr), _life(other._life) {}  // NOLINT

    bool alive() const { return _ptr && _life && !_life->destroyed; }
    explicit operator bool() const { return alive(); }
    T* get() const { return alive() ? _ptr : nullptr; }
    T* operator->() const {
        if (!alive()) throw MissingReferenceError();
        return _ptr;
    }
    T& operator*() const { return *operator->(); }
    void reset() {
        _ptr = nullptr;
        _life.reset();
    }

    // Compare targets; every dead handle equals null.
    template <class U>
    bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return !alive(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U> friend class Ref;
    T* _ptr = nullptr;
    std::shared_ptr<Detail::LifeState> _life;
};

// Casts a handle (null when the target is not a U).
template <class U, class T>
Ref<U> DynamicRefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.get()));
}

template <class T> void Destroy(const Ref<T>& r) {
    if (T* p = r.get()) Destroy(p);
}
template <class T> void DestroyImmediate(const Ref<T>& r) {
    if (T* p = r.get()) DestroyImmediate(p);
}

}  // namespace Engine
