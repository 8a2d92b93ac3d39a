/*
 * Ties two HUD components to flags reached through the hooks object of the current runtime. One
 * switches a canvas group's input off while its flag is on, the other holds the tower scene's
 * deactivation from its enable to its disable. A hook may still be unset; the component then logs
 * that and leaves the flag alone.
 */
#include "GameFeature.TowerWidgets/AUIController.h"

#include "CoreScene/CameraRegistry.h"
#include "GameFeature.TowerWidgets/TowerWidgetsHooks.h"
#include "engine/Core/Runtime.h"
#include "engine/UI/Canvas.h"

namespace GameFeature::TowerWidgets {

TowerWidgetsHooks& TowerWidgetsHooks::Current() { return Engine::Runtime::Current().Get<TowerWidgetsHooks>(); }

void AUIController::Start() {
    if (auto* canvas = GetComponent<Engine::Canvas>()) canvas->SetWorldCamera(Core::CameraRegistry::World());
    const auto& source = TowerWidgetsHooks::Current().AUIDisableIsOn;
    const Engine::ReadOnlyReactiveProperty<bool>* isOn = source ? source() : nullptr;
    // Covers both an unset hook and one that returns no property. The canvas group then keeps the
    // state it has.
    if (!isOn) {
        Logger.Info("HUD 비활성 플래그가 아직 없습니다.");
        return;
    }
    _subscription = isOn->Subscribe([this](const bool& on) { SetImmersiveMode(on); });
}

void AUIController::SetImmersiveMode(bool on) {
    if (_canvasGroup) _canvasGroup->SetInteractable(!on);
}

void AUIController::OnDestroy() {
    if (_subscription) _subscription->Dispose();
    _subscription.reset();
}

void TowerSceneVisibilityDeactivateBehaviour::OnEnable() {
    const auto& set = TowerWidgetsHooks::Current().SetTowerSceneDeactivate;
    if (!set) {
        Logger.Info("타워 씬 표시 플래그가 아직 없습니다.");
        return;
    }
    set(this);
    // Set only once the hook has run, so an enable that found no hook is not followed by a release
    // in OnDisable.
    _held = true;
}

void TowerSceneVisibilityDeactivateBehaviour::OnDisable() {
    if (!_held) return;
    _held = false;
    // A runtime going away takes the flag with it.
    if (auto* hooks = Engine::Runtime::FindCurrent<TowerWidgetsHooks>())
        if (hooks->UnsetTowerSceneDeactivate) hooks->UnsetTowerSceneDeactivate(this);
}

}  // namespace GameFeature::TowerWidgets
