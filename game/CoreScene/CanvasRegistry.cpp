/*
 * Keeps one rectangle handle per canvas type in the current runtime. Writes go through Slot, which
 * picks the handle by type, while reads end in Lookup, which lets the scenes' register behaviours
 * fill an empty handle before answering. A read can therefore still give null when no behaviour
 * supplies a canvas.
 */
#include "CoreScene/CanvasRegistry.h"

#include "CoreScene/CanvasRegisterBehaviour.h"
#include "Core/Exceptions.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Core/Runtime.h"

namespace Core {

const DebugLogger CanvasRegistry::_logger("CanvasRegistry");

namespace {
// The registered canvases of the current runtime.
struct Canvases {
    Engine::Ref<Engine::RectTransform> _effect;
    Engine::Ref<Engine::RectTransform> _popup;
};
Canvases& S() { return Engine::Runtime::Current().Get<Canvases>(); }
}  // namespace

Engine::Ref<Engine::RectTransform>& CanvasRegistry::Slot(CanvasType type) {
    switch (type) {
        case CanvasType::Effect: return S()._effect;
        case CanvasType::Popup: return S()._popup;
    }
    // Throwing here lets the callers use the returned reference without a check of their own.
    throw ArgumentOutOfRangeException("canvasType", static_cast<int>(type));
}

void CanvasRegistry::RegisterCanvas(CanvasType type, Engine::RectTransform* canvas) { Slot(type) = canvas; }

void CanvasRegistry::UnregisterCanvas(CanvasType type, Engine::RectTransform*) { Slot(type).reset(); }

Engine::RectTransform* CanvasRegistry::Lookup(Engine::Ref<Engine::RectTransform>& slot) {
    if (!slot) {
        // Each behaviour not yet registered calls RegisterCanvas, which may assign the slot held
        // by reference here.
        for (auto* behaviour : Engine::FindObjectsOfType<CanvasRegisterBehaviour>(true)) behaviour->TryRegister();
    }
    return slot.get();
}

Engine::RectTransform* CanvasRegistry::Effect() { return Lookup(S()._effect); }
Engine::RectTransform* CanvasRegistry::Popup() { return Lookup(S()._popup); }
Engine::RectTransform* CanvasRegistry::GetCanvas(CanvasType type) { return Lookup(Slot(type)); }

}  // namespace Core
