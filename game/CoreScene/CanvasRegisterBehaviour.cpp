/*
 * Offers the rectangle of its own object to CanvasRegistry once, and empties the slot on
 * destruction if it did.
 */
#include "CoreScene/CanvasRegisterBehaviour.h"

#include "CoreScene/CanvasRegistry.h"
#include "engine/Scene/GameObject.h"

namespace Core {

void CanvasRegisterBehaviour::TryRegister() {
    if (_registered) return;
    // Null when there is no object; the flag is set all the same, so no later attempt follows.
    Engine::RectTransform* rect = gameObject() ? gameObject()->rectTransform() : nullptr;
    _registered = true;
    CanvasRegistry::RegisterCanvas(_canvasType, rect);
}

void CanvasRegisterBehaviour::Awake() { TryRegister(); }

void CanvasRegisterBehaviour::OnDestroy() {
    if (_registered) CanvasRegistry::UnregisterCanvas(_canvasType, gameObject() ? gameObject()->rectTransform() : nullptr);
}

}  // namespace Core
