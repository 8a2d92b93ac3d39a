#pragma once
// Makes an overriding screen-space canvas on the UI layer, drawn through the HUD
// camera and scaled like the reference screen.
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Transform.h"

namespace Core {

class CanvasFactory {
public:
    // A new object (empty name) with a rectangle, a canvas and a canvas scaler, under
    // parent when one is given (keeping its local placement); returns its rectangle.
    static Engine::RectTransform* Create(int sortingOrder, Engine::Transform* parent);
    static Engine::RectTransform* Create(int sortingOrder) { return Create(sortingOrder, nullptr); }
};

}  // namespace Core
