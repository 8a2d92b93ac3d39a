#pragma once
// What the HUD's scene components ask of the tower's visibility flags, which the
// tower scene's composition provides once they exist: the observable state of the
// flag that disables the animated HUD canvases, and the keyed hold that hides the
// tower scene's objects. Each is empty until set; empty, the canvases stay
// interactive and the tower stays shown (logged once per component). One set per
// engine runtime.
#include <functional>

#include "engine/Reactive/ReactiveProperty.h"

namespace GameFeature::TowerWidgets {

struct TowerWidgetsHooks {
    std::function<const Engine::ReadOnlyReactiveProperty<bool>*()> AUIDisableIsOn;
    std::function<void(const void* key)> SetTowerSceneDeactivate;
    std::function<void(const void* key)> UnsetTowerSceneDeactivate;

    static TowerWidgetsHooks& Current();
};

}  // namespace GameFeature::TowerWidgets
