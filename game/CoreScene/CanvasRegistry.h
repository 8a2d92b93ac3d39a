#pragma once
// Scene-wide access to the root rectangles of the effect and popup canvases. Works like
// CameraRegistry: an empty slot first asks every CanvasRegisterBehaviour of the loaded
// scenes (active or not) to register.
//
// Main thread only.
#include "CoreScene/CanvasType.h"
#include "Core/DebugLogger.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Ref.h"

namespace Core {

class CanvasRegistry {
public:
    // A type outside the set throws for "canvasType".
    static void RegisterCanvas(CanvasType type, Engine::RectTransform* canvas);
    static void UnregisterCanvas(CanvasType type, Engine::RectTransform* canvas);

    static Engine::RectTransform* Effect();
    static Engine::RectTransform* Popup();
    static Engine::RectTransform* GetCanvas(CanvasType type);

private:
    static Engine::RectTransform* Lookup(Engine::Ref<Engine::RectTransform>& slot);
    static Engine::Ref<Engine::RectTransform>& Slot(CanvasType type);

    static const DebugLogger _logger;
};

}  // namespace Core
