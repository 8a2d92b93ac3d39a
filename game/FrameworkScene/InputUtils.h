#pragma once
// Small questions about the pointer.
#include "engine/Core/Math.h"

namespace Framework {

class InputUtils {
public:
    // True with the pointer's screen position when the left mouse button (the touch)
    // went down this frame; otherwise false with the zero vector.
    static bool GetTouchDownPosition(Engine::Vector2& position);
};

}  // namespace Framework
