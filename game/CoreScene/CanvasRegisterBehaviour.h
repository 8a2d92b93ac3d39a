#pragma once
// Registers its own rectangle with CanvasRegistry when it wakes (or when the
// registry's scan asks) and unregisters it when destroyed.
#include "CoreScene/CanvasType.h"
#include "engine/Scene/Component.h"

namespace Core {

class CanvasRegisterBehaviour : public Engine::Component {
public:
    void SetCanvasType(CanvasType type) { _canvasType = type; }
    CanvasType GetCanvasType() const { return _canvasType; }
    bool IsRegistered() const { return _registered; }

    // Registers once.
    void TryRegister();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    CanvasType _canvasType = CanvasType::Effect;
    bool _registered = false;
};

}  // namespace Core
