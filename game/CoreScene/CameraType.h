#pragma once
// The cameras a scene registers: the world camera that shows the tower, the HUD camera
// that draws the screen-space canvases, and an off-screen camera that renders into a
// texture.
#include <cstdint>

namespace Core {

enum class CameraType : std::uint8_t {
    World = 0,
    HUD = 1,
    ScreenRt01 = 2,
};

}  // namespace Core
