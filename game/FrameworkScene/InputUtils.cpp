#include "FrameworkScene/InputUtils.h"

#include "engine/Input/Input.h"

namespace Framework {

bool InputUtils::GetTouchDownPosition(Engine::Vector2& position) {
    if (Engine::Input::GetMouseButtonDown(0)) {
        const Engine::Vector3 p = Engine::Input::mousePosition();
        position = {p.x, p.y};
        return true;
    }
    // The desktop has no touches besides the mouse.
    position = {};
    return false;
}

}  // namespace Framework
