#include "engine/Core/Screen.h"

namespace Engine {

namespace {
int g_width = 1080, g_height = 1920;
}

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetResolution(int width, int height) {
    if (width > 0) g_width = width;
    if (height > 0) g_height = height;
}

}  // namespace Engine
