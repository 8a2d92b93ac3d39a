/*
 * Frames one tower floor with the world camera while the shop is open, and ends the visit on
 * request. CreateCameraHandler turns the layout's frame rectangle into a camera size and a height
 * offset, and the controller gives ownership of the camera to one handler built from them. Each
 * later FocusCat sets new tween ends on that same handler, whose Update writes the sampled values
 * to the camera. Initialize has to come before the first FocusCat, because the frame is measured
 * when the handler is made.
 */
#include "GameFeature.InteriorShop/InteriorShopContext.h"

#include <algorithm>
#include <cmath>

#include "CameraHandlers/TransitionCameraHandler.h"
#include "Core/CameraOrthoSizeCalculator.h"
#include "CoreScene/CameraRegistry.h"
#include "FrameworkScene/FA.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Core/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/UI/Canvas.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"

namespace GameFeature::InteriorShop {

void InteriorShopExit::Initialize(Engine::GameObject* activity) { _activity = activity; }

// The flag is set before Destroy, so the activity's teardown can already read that the exit was
// requested. With no activity set, or one already gone, the flag and the log line still happen.
void InteriorShopExit::RequestExit() {
    _isExitRequested = true;
    Framework::FA::Begin("InteriorShop_Exited").Log();
    if (Engine::GameObject* go = _activity.get()) Engine::Destroy(go);
}

// The result is stored even when it is null, so without a tower an earlier choice is dropped, not
// kept.
WorldObjects::BoxActor* BoxChooser::ChooseBox(GameBase::CatType cat) {
    WorldObjects::BoxActor* box = nullptr;
    if (_tower) _tower->TryGet(cat, box);
    _chosenBox = box;
    return box;
}

// ---- camera handler ----

InteriorShopCameraHandler::InteriorShopCameraHandler(std::shared_ptr<WorldObjects::TowerActor> tower, float duration,
                                                     float orthoSize, float offsetY)
    : _towerActor(std::move(tower)), _offsetY(offsetY), _tweenTimer(duration) {
    _orthoSizeTween.EndValue = orthoSize;
}

Engine::Camera* InteriorShopCameraHandler::Camera() const { return Core::CameraRegistry::World(); }

// Both tweens start from the camera as it stands, so a focus in the middle of a glide carries on
// from there without a jump. The size's end value stays as the constructor set it. Without a floor
// for the cat the target height is the bare offset.
void InteriorShopCameraHandler::FocusCat(GameBase::CatType cat) {
    Engine::Camera* camera = Camera();
    _tweenTimer.Progress = 0;
    WorldObjects::BoxActor* box = nullptr;
    const float floorY = _towerActor && _towerActor->TryGet(cat, box) && box ? box->Position().y : 0.0f;
    _posYTween.StartValue = camera ? camera->transform()->position().y : 0.0f;
    _posYTween.EndValue = floorY + _offsetY;
    _orthoSizeTween.StartValue = camera ? camera->orthographicSize() : 0.0f;
}

void InteriorShopCameraHandler::Update(float deltaTime) {
    // FocusCat leaves a zero start size when there is no camera, and then there is nothing to
    // tween from.
    if (_orthoSizeTween.StartValue == 0 || _tweenTimer.IsDone()) return;
    Engine::Camera* camera = Camera();
    if (!camera) return;
    // The timer advances only once a camera is at hand, so a missing camera pauses the glide and
    // does not use it up.
    _tweenTimer.Update(deltaTime);
    Engine::Vector3 p = camera->transform()->position();
    p.y = _posYTween.Sample(_tweenTimer.Progress);
    camera->transform()->SetPosition(p);
    camera->SetOrthographicSize(_orthoSizeTween.Sample(_tweenTimer.Progress));
}

// ---- camera controller ----

InteriorShopCameraController::InteriorShopCameraController(std::shared_ptr<Framework::CameraOwnership> cameraOwnership,
                                                           std::shared_ptr<WorldObjects::TowerActor> towerActor)
    : _cameraOwnership(std::move(cameraOwnership)),
      _towerActor(std::move(towerActor)),
      _originalOrthoSize(Core::CameraOrthoSizeCalculator::Calculate()) {}

InteriorShopCameraController::Framing InteriorShopCameraController::ComputeFraming(float vx0, float vy0, float vx1, float vy1,
                                                                                   float hudAspect) {
    // The orthographic size is half the visible height, hence the 0.5; the larger of the two sizes
    // lets both dimensions fit. Example: corners (0, 0.4) and (1, 0.9) at aspect 0.5 give sizeX
    // 14.5 and sizeY 9, so the size is 14.5. The offset is -0.1 * -29 - 4.5 = -1.6, and the
    // frame's bottom edge, 2.9 below the camera, lands 4.5 under the floor.
    const float sizeX = FitWidth / std::fabs(vx1 - vx0) / hudAspect * 0.5f;
    const float sizeY = FitHeight / std::fabs(vy1 - vy0) * 0.5f;
    const float size = sizeX > sizeY ? sizeX : sizeY;
    return {size, (vy0 - 0.5f) * (size * -2) - FitHeight * 0.5f};
}

std::shared_ptr<InteriorShopCameraHandler> InteriorShopCameraController::CreateCameraHandler(float duration) const {
    float vx0 = 0, vy0 = 0, vx1 = 1, vy1 = 1;
    const float screenW = static_cast<float>(std::max(Engine::Screen::width(), 1));
    const float screenH = static_cast<float>(std::max(Engine::Screen::height(), 1));
    const float aspect = screenW / screenH;
    if (Engine::RectTransform* frame = _cameraFrameRect.get()) {
        // The frame's corners on screen through its canvas's camera (none for an
        // overlay canvas), as viewport points.
        const Engine::Canvas* canvas = frame->gameObject()->GetComponentInParent<Engine::Canvas>();
        const Engine::Camera* cam = canvas && canvas->renderMode() != Engine::RenderMode::ScreenSpaceOverlay ? canvas->worldCamera() : nullptr;
        const auto corners = frame->GetWorldCorners();
        const Engine::Vector2 a = Engine::RectTransformUtility::WorldToScreenPoint(cam, corners[0]);
        const Engine::Vector2 b = Engine::RectTransformUtility::WorldToScreenPoint(cam, corners[2]);
        // Corner 0 must be the lower one, since ComputeFraming measures the offset from vy0. On a
        // screen 1920 high, a corner at y 768 becomes 0.4.
        vx0 = a.x / screenW, vy0 = a.y / screenH, vx1 = b.x / screenW, vy1 = b.y / screenH;
    }
    // A degenerate frame would give an infinite size: frame the whole screen instead.
    if (std::fabs(vx1 - vx0) < 1e-4f || std::fabs(vy1 - vy0) < 1e-4f) vx0 = 0, vy0 = 0, vx1 = 1, vy1 = 1;
    const Framing f = ComputeFraming(vx0, vy0, vx1, vy1, aspect);
    return std::make_shared<InteriorShopCameraHandler>(_towerActor, duration, f.OrthoSize, f.OffsetY);
}

void InteriorShopCameraController::FocusCat(GameBase::CatType cat) {
    if (!_cameraHandler) {
        _cameraHandler = CreateCameraHandler(FocusSeconds);
        if (_cameraOwnership) _ownershipScope = _cameraOwnership->GiveOwnership(_cameraHandler);
    }
    _cameraHandler->FocusCat(cat);
}

// Without a handler there is nothing to give back, so a repeated call does nothing. The size to
// return to was calculated when the controller was made, not read from the camera.
void InteriorShopCameraController::DefocusCat(float newY) {
    if (!_cameraHandler) return;
    if (_cameraOwnership) {
        CameraHandlers::TransitionCameraHandler::Play(
            *_cameraOwnership, CameraHandlers::TransitionCameraOptions(FocusSeconds).WithY(newY).WithOrthoSize(_originalOrthoSize));
    }
    // Released only after the glide back has been started. Dropping the handler ends IsFocused and
    // makes the next FocusCat measure the frame again.
    _ownershipScope.Dispose();
    _cameraHandler.reset();
}

}  // namespace GameFeature::InteriorShop
