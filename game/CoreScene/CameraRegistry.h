#pragma once
// Scene-wide access to the three cameras without wiring. A slot holds a handle only;
// it reads empty once its camera is destroyed. Reading an empty slot first asks every
// CameraRegisterBehaviour of the loaded scenes (active or not) to register, so a
// camera on an object that has not woken yet is still found.
//
// Main thread only.
#include "CoreScene/CameraType.h"
#include "Core/DebugLogger.h"
#include "engine/Core/Math.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Ref.h"

namespace Core {

class CameraRegistry {
public:
    // Puts the camera in the slot of its type, replacing any other.
    static void RegisterCamera(CameraType type, Engine::Camera* camera);
    // Empties the slot of that type, whichever camera it holds.
    static void UnregisterCamera(CameraType type, Engine::Camera* camera);

    static Engine::Camera* World();
    static Engine::Camera* HUD();
    static Engine::Camera* ScreenRt01();
    // The camera of a type; a value outside the set throws for "cameraType".
    static Engine::Camera* GetCamera(CameraType type);
    // Writes the camera of the type into target and returns true, unless target
    // already is that camera (then false).
    static bool CompareGetCamera(CameraType type, Engine::Camera*& target);

    // The point of the HUD camera's world space (at viewport depth 0) that shows the
    // same screen point as the world position (at depth 0) through the world camera.
    // Throws InvalidOperationException when either camera is missing.
    static Engine::Vector3 WorldToHUD(Engine::Vector2 position);

private:
    static Engine::Camera* Lookup(Engine::Ref<Engine::Camera>& slot);
    static void ScanBehaviours();

    static const DebugLogger _logger;
};

}  // namespace Core
