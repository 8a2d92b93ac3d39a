#pragma once
// What the HUD's scene components ask of the tower's visibility flags, which the
// tower scene's composition provides once they exist: the observable state of the
// flag that disables the animated HUD canvases, and the keyed hold that hides the
// tower scene's objects. Each is empty until set; empty, the canvases stay
// interactive and the tower stays shown (logged once per component). One set per
// engine runtime.
#include <functional>

#include "engine/Reactive/ReactiveProperty.h"

namespace Engine {
class GameObject;
}

namespace GameFeature::TowerWidgets {

// The HUD buttons whose controllers belong to their features.
enum class HudButton { Settings, Achievement, DevelopersLetter, PencilStore, TowerSkin };

struct TowerWidgetsHooks {
    std::function<const Engine::ReadOnlyReactiveProperty<bool>*()> AUIDisableIsOn;
    std::function<void(const void* key)> SetTowerSceneDeactivate;
    std::function<void(const void* key)> UnsetTowerSceneDeactivate;
    // Puts a feature's controller on its HUD button: the object it shows or hides (a
    // controller that hides it sits on its parent), the button and its badge. Returns false when it did not (the HUD keeps its stand-in:
    // the achievement button shows once the record has an achievement entry, the
    // letter's button stays hidden).
    std::function<bool(HudButton which, Engine::GameObject* target, Engine::GameObject* button, Engine::GameObject* badge)>
        AttachButtonController;

    static TowerWidgetsHooks& Current();
};

}  // namespace GameFeature::TowerWidgets
