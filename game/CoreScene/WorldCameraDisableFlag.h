#pragma once
// Hides the world camera while full-screen views cover the tower. Holders are counted
// without owners: the first holder deactivates the world camera's object and makes the
// HUD camera clear to its background colour; the last one leaving shows the world
// again. The count belongs to one world camera: when the registry's world camera
// changes (a new tower scene), tokens of the old one are ignored and counting starts
// again at 0.
//
// Main thread only.
#include "Core/Semaphore.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Ref.h"

namespace Core {

class WorldCameraDisableFlag;

// A hold of the flag. Copyable; Dispose releases the hold once per token object (a
// second Dispose of the same object does nothing).
struct WorldCameraDisableToken {
    Engine::Ref<Engine::Camera> WorldCamera;

    bool IsValid() const { return WorldCamera.alive(); }
    bool IsInvalid() const { return !IsValid(); }
    void Dispose();

private:
    friend class WorldCameraDisableFlag;
    bool _disposed = false;
};

class WorldCameraDisableFlag {
public:
    [[nodiscard]] static WorldCameraDisableToken Set();
    static void Unset(const WorldCameraDisableToken& token);
    // The same as Set; dispose the token to release.
    [[nodiscard]] static WorldCameraDisableToken Scope() { return Set(); }

    // Holders counted for the recorded world camera.
    static int Count();
};

}  // namespace Core
