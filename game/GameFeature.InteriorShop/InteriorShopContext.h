#pragma once
// One visit of the interior shop: the cat shown first, the exit that ends the visit,
// the visit's event bus, the chosen floor and the shop's camera controller. The camera
// controller frames the shown floor inside the layout's frame rectangle (a 14.5 x 9
// world region fits inside it, its bottom edge 4.5 units below the floor) and glides
// back to the tower's own size when the visit ends.
#include <memory>
#include <optional>

#include "CameraHandlers/CameraTweens.h"
#include "Core/DebugLogger.h"
#include "FrameworkScene/CameraOwnership.h"
#include "FrameworkScene/ICameraHandler.h"
#include "GameBase/CatType.h"
#include "GameServices/GameEventBus.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/RectTransform.h"
#include "WorldObjects/TowerActor.h"

namespace Engine {
class Camera;
class GameObject;
class RectTransform;
}
namespace WorldObjects {
class BoxActor;
class TowerActor;
}

namespace GameFeature::InteriorShop {

class InteriorShopExit {
public:
    static inline const Core::DebugLogger Logger{"InteriorShopExit"};

    void Initialize(Engine::GameObject* activity);
    // Marks the exit, logs "InteriorShop_Exited" and destroys the activity.
    void RequestExit();
    bool IsExitRequested() const { return _isExitRequested; }
    Engine::GameObject* Activity() const { return _activity.get(); }

private:
    Engine::Ref<Engine::GameObject> _activity;
    bool _isExitRequested = false;
};

class BoxChooser {
public:
    explicit BoxChooser(std::shared_ptr<WorldObjects::TowerActor> tower) : _tower(std::move(tower)) {}
    WorldObjects::BoxActor* ChooseBox(GameBase::CatType cat);
    WorldObjects::BoxActor* ChosenBox() const { return _chosenBox.get(); }

private:
    std::shared_ptr<WorldObjects::TowerActor> _tower;
    Engine::Ref<WorldObjects::BoxActor> _chosenBox;
};

// Glides the world camera (OutSine) from where it is to the floor of a cat plus an
// offset, and to a fixed size.
class InteriorShopCameraHandler final : public Framework::ICameraHandler {
public:
    InteriorShopCameraHandler(std::shared_ptr<WorldObjects::TowerActor> tower, float duration, float orthoSize, float offsetY);

    void FocusCat(GameBase::CatType cat);
    void OnEnable(Engine::Camera*) override {}
    void Update(float deltaTime) override;

    float OffsetY() const { return _offsetY; }
    float EndOrthoSize() const { return _orthoSizeTween.EndValue; }
    const CameraHandlers::TweenTimer& Timer() const { return _tweenTimer; }

private:
    Engine::Camera* Camera() const;

    std::shared_ptr<WorldObjects::TowerActor> _towerActor;
    float _offsetY;
    CameraHandlers::TweenTimer _tweenTimer;
    CameraHandlers::FloatTween _posYTween{Engine::Ease::OutSine};
    CameraHandlers::FloatTween _orthoSizeTween{Engine::Ease::OutSine};
};

class InteriorShopCameraController {
public:
    static constexpr float FocusSeconds = 0.6f;
    static constexpr float FitWidth = 14.5f;
    static constexpr float FitHeight = 9.0f;

    InteriorShopCameraController(std::shared_ptr<Framework::CameraOwnership> cameraOwnership,
                                 std::shared_ptr<WorldObjects::TowerActor> towerActor);

    void Initialize(Engine::RectTransform* cameraFrameRect) { _cameraFrameRect = cameraFrameRect; }
    bool IsFocused() const { return _cameraHandler != nullptr; }
    void FocusCat(GameBase::CatType cat);
    void DefocusCat(float newY);
    const std::shared_ptr<InteriorShopCameraHandler>& Handler() const { return _cameraHandler; }

    struct Framing {
        float OrthoSize;
        float OffsetY;
    };
    // The framing of a frame given by its viewport corners on a screen of that aspect.
    static Framing ComputeFraming(float vx0, float vy0, float vx1, float vy1, float hudAspect);

private:
    std::shared_ptr<InteriorShopCameraHandler> CreateCameraHandler(float duration) const;

    std::shared_ptr<Framework::CameraOwnership> _cameraOwnership;
    std::shared_ptr<WorldObjects::TowerActor> _towerActor;
    float _originalOrthoSize;
    Engine::Ref<Engine::RectTransform> _cameraFrameRect;
    std::shared_ptr<InteriorShopCameraHandler> _cameraHandler;
    Framework::CameraOwnershipScope _ownershipScope;
};

struct InteriorShopContext {
    std::optional<GameBase::CatType> InitialCatType;
    std::shared_ptr<InteriorShopExit> Exit;
    std::shared_ptr<GameServices::InteriorShopEventBus> EventBus;
    std::shared_ptr<InteriorShop::BoxChooser> BoxChooser;
    std::shared_ptr<InteriorShop::InteriorShopCameraController> CameraController;
};

}  // namespace GameFeature::InteriorShop
