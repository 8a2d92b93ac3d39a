#pragma once
// What the tower scene's start-up asks of modules built later: the main camera handler
// (the drag-scrolling camera of the tower) and the HUD's enter effect. Each hook is
// empty until that module sets it; empty, the camera rests where the start-up puts it
// (a handler that holds the camera and does nothing) and the HUD enters without an
// effect. One set per engine runtime.
#include <functional>
#include <memory>

namespace Engine {
class Camera;
class GameObject;
}
namespace Framework {
class CameraScrollLockFlag;
class ICameraHandler;
}
namespace WorldObjects {
class ITowerActor;
}

namespace TowerScene {

struct TowerSceneHooks {
    std::function<std::shared_ptr<Framework::ICameraHandler>(Engine::Camera* camera, WorldObjects::ITowerActor& towerActor,
                                                             Framework::CameraScrollLockFlag& scrollLockFlag)>
        MakeMainCameraHandler;
    // Plays the enter effect of the loaded HUD (its root).
    std::function<void(Engine::GameObject* towerWidgetCanvas)> PlayTowerWidgetEnterFx;

    static TowerSceneHooks& Current();
};

}  // namespace TowerScene
