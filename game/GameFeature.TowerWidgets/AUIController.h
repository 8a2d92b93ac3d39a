#pragma once
// A canvas drawn by the world camera whose buttons stop taking input while the
// animated-HUD disable flag is held.
#include "Core/DebugLogger.h"
#include "engine/Reactive/IDisposable.h"
#include "engine/Scene/Component.h"

namespace Engine {
class CanvasGroup;
}

namespace GameFeature::TowerWidgets {

class AUIController final : public Engine::Component {
public:
    static inline const Core::DebugLogger Logger{"AUIController"};

    Engine::CanvasGroup* _canvasGroup = nullptr;  // set on the template; may be absent

    void SetImmersiveMode(bool on);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::DisposablePtr _subscription;
};

// Hides the tower scene's objects while it is enabled (a full-screen object shown).
class TowerSceneVisibilityDeactivateBehaviour final : public Engine::Component {
public:
    static inline const Core::DebugLogger Logger{"TowerSceneVisibilityDeactivateBehaviour"};

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _held = false;
};

}  // namespace GameFeature::TowerWidgets
