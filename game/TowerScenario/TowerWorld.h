#pragma once
// The tower's world as the tower scene composes it: the tower actor at the tower's base
// with its templates, the world touch layer behind the UI (taps routed to the cats and
// the move-in box's lock, the drag that scrolls the camera), and the main camera handler
// made for that tower and drag.
#include <memory>

namespace Engine {
class Camera;
class DragGesture;
class SceneContext;
}  // namespace Engine
namespace Framework {
class CameraScrollLockFlag;
class ICameraHandler;
class SystemContainer;
}  // namespace Framework
namespace WorldObjects {
class BoxCoverManager;
class ITowerActor;
class TowerActor;
}  // namespace WorldObjects

namespace TowerScenario {

class TowerWorld {
public:
    static constexpr const char* TouchInputName = "TowerTouchInput";

    // Registers the world objects' templates (every runtime).
    static void Register();
    // The tower actor (object "TowerActor" at the tower's base), the touch layer, and the
    // installer of the story command players, added to the scene being composed.
    static WorldObjects::TowerActor* Compose(Engine::SceneContext& context,
                                             const std::shared_ptr<Framework::SystemContainer>& system);
    // The drag-scrolling handler of that tower (the scroll lock is the scene's, which
    // outlives the handler); null when the actor is not a TowerActor.
    static std::shared_ptr<Framework::ICameraHandler> MakeMainCameraHandler(Engine::Camera* camera,
                                                                            WorldObjects::ITowerActor& towerActor,
                                                                            Framework::CameraScrollLockFlag& scrollLockFlag);
    // The floor covers of the scene (object "BoxCoverManager").
    static WorldObjects::BoxCoverManager* MakeCovers();
    // The drag gesture of the scene's touch layer, or null.
    static Engine::DragGesture* FindDragGesture();
};

}  // namespace TowerScenario
