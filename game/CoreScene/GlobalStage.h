#pragma once
// The global stage: an inactive object kept across scene loads on which templates are
// instantiated dormant. Nothing under it wakes, so a caller can fill an instance's
// fields before any of its components initialise, then move it where it belongs.
//
// Main thread only.
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

namespace Core {

class GlobalStage {
public:
    // The stage's transform: an inactive object "Stage" with a 1080 x 1920 rectangle,
    // made on the first call and kept across scene loads.
    static Engine::Transform* Get();

    // Instantiates the template under the stage, deactivates the instance and moves
    // it under destination keeping its local placement. The instance is returned
    // still inactive: the caller fills it and activates it.
    static Engine::GameObject* InstantiateThroughStageInactive(const Engine::Prefab& prefab,
                                                               Engine::Transform* destination);
    // The same, returning the root's component of type T (null when it has none).
    template <class T>
    static T* InstantiateThroughStageInactive(const Engine::Prefab& prefab, Engine::Transform* destination) {
        Engine::GameObject* go = InstantiateThroughStageInactive(prefab, destination);
        return go ? go->GetComponent<T>() : nullptr;
    }

private:
};

}  // namespace Core
