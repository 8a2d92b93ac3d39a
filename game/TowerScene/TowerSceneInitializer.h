#pragma once
// Builds the tower when the tower scene wakes: one floor per owned cat, the move-in box
// on top while a cat is left to move in, the roof taken over from the title; the world
// camera placed above the roof and given to the main camera handler; then the HUD
// ("TowerWidgetCanvas") loaded and either the camera put at once where it rests, or
// the enter sequence: touches locked for 1.9 s, and the camera gliding from the roof
// to its resting floor over 1.5 s (InOutQuad) after 0.2 s, with scrolling locked until
// the glide ends.
//
// The first tower load that takes over a roof enters at once (the title has just
// shown that roof); every later load with the same roof (a reload behind the veil)
// plays the enter sequence. Which roofs have been taken over is kept per runtime.
#include <memory>

#include "Core/DebugLogger.h"
#include "FrameworkScene/CameraOwnership.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"

namespace Engine {
class Camera;
class DiContainer;
class Transform;
}
namespace Framework {
class CameraScrollLockFlag;
class InputLock;
}
namespace GameModels {
class UserData;
}
namespace GameServices {
class QuestProvider;
}
namespace GameUtils {
class TowerCameraPositionResolver;
}
namespace WorldObjects {
class ITowerActor;
}

namespace TowerScene {

class TowerSceneInitializer final : public Engine::Component, public Engine::IInjectable {
public:
    static inline const Core::DebugLogger Logger{"TowerSceneInitializer"};
    static constexpr const char* TowerWidgetCanvasAddress = "TowerWidgetCanvas";
    static constexpr float EnterInputLockSeconds = 1.9f;
    static constexpr float EnterGlideDelay = 0.2f;
    static constexpr float EnterGlideSeconds = 1.5f;

    // Set on the scene object.
    WorldObjects::ITowerActor* _towerActor = nullptr;
    Engine::Transform* _towerWidgetCanvasRoot = nullptr;
    // The roof to take over; null: the title's roof (TitleTowerSkiner's RoofAnchor).
    Engine::Transform* _roofAnchorOverride = nullptr;

    void Inject(Engine::InjectContext& context) override;

    // Whether this load entered at once (no enter sequence).
    bool EnteredAtOnce() const { return _enteredAtOnce; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LoadTowerWidgetCanvas(bool playEnterFx);
    void PlayEnterSequence(Engine::Camera* camera, float toY);

    std::weak_ptr<Engine::DiContainer> _diContainer;
    std::shared_ptr<Framework::InputLock> _inputLock;
    std::shared_ptr<Framework::CameraOwnership> _cameraOwnership;
    std::shared_ptr<Framework::CameraScrollLockFlag> _cameraScrollLockFlag;
    std::shared_ptr<GameUtils::TowerCameraPositionResolver> _cameraPositionResolver;
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameServices::QuestProvider> _questProvider;

    Framework::CameraOwnershipScope _mainCameraScope;
    bool _enteredAtOnce = false;
};

}  // namespace TowerScene
