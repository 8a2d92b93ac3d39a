#pragma once
// The two shared canvases: effects and popups.
#include <cstdint>

namespace Core {

enum class CanvasType : std::uint8_t {
    Effect = 0,
    Popup = 1,
};

}  // namespace Core
