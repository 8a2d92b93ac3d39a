#pragma once
// Rectangular masks: graphics below the object draw only inside its rectangle (clipped
// to the screen-aligned bounds of the rectangle) and are hit only there. Mask also draws
// its own graphic unless showMaskGraphic is off.
#include "engine/Scene/Component.h"

namespace Engine {

class RectMask2D : public Component {};

class Mask : public Component {
public:
    bool showMaskGraphic() const { return _show; }
    void SetShowMaskGraphic(bool s) { _show = s; }

private:
    bool _show = true;
};

}  // namespace Engine
