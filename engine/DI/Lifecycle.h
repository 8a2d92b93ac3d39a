#pragma once
// Interfaces through which a container drives the objects it holds.
//
// An object bound to its interfaces (BindInterfacesTo / BindInterfacesAndSelfTo)
// that implements any of them is made when its container is finalised, initialised
// once, ticked every frame while the container lives, and disposed with it.
#include <string>

// The one disposable interface of the engine (subscriptions use it too).
#include "engine/Reactive/IDisposable.h"

namespace Engine {

class InjectContext;

class IInitializable {
public:
    virtual ~IInitializable() = default;
    // Called once, after every non-lazy object of the container has been made.
    virtual void Initialize() = 0;
};

class ITickable {
public:
    virtual ~ITickable() = default;
    // Called every frame in the Update phase (or when the container is ticked by hand).
    virtual void Tick() = 0;
};

class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    // Called every frame in the LateUpdate phase.
    virtual void LateTick() = 0;
};

// An object that takes its dependencies after it has been made: scene components
// (made by their object), objects made by a plain constructor, or objects queued for
// injection. Inject is called once per injection.
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void Inject(InjectContext& context) = 0;
};

}  // namespace Engine
