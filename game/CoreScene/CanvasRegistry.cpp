#include "CoreScene/CanvasRegistry.h"

#include "CoreScene/CanvasRegisterBehaviour.h"
#include "Core/Exceptions.h"
#include "engine/Scene/SceneManager.h"

namespace Core {

Engine::Ref<Engine::RectTransform> CanvasRegistry::_effect;
Engine::Ref<Engine::RectTransform> CanvasRegistry::_popup;
const DebugLogger CanvasRegistry::_logger("CanvasRegistry");

Engine::Ref<Engine::RectTransform>& CanvasRegistry::Slot(CanvasType type) {
    switch (type) {
        case CanvasType::Effect: return _effect;
        case CanvasType::Popup: return _popup;
    }
    throw ArgumentOutOfRangeException("canvasType", static_cast<int>(type));
}

void CanvasRegistry::RegisterCanvas(CanvasType type, Engine::RectTransform* canvas) { Slot(type) = canvas; }

void CanvasRegistry::UnregisterCanvas(CanvasType type, Engine::RectTransform*) { Slot(type).reset(); }

Engine::RectTransform* CanvasRegistry::Lookup(Engine::Ref<Engine::RectTransform>& slot) {
    if (!slot) {
        for (auto* behaviour : Engine::FindObjectsOfType<CanvasRegisterBehaviour>(true)) behaviour->TryRegister();
    }
    return slot.get();
}

Engine::RectTransform* CanvasRegistry::Effect() { return Lookup(_effect); }
Engine::RectTransform* CanvasRegistry::Popup() { return Lookup(_popup); }
Engine::RectTransform* CanvasRegistry::GetCanvas(CanvasType type) { return Lookup(Slot(type)); }

}  // namespace Core
