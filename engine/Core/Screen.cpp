/*
 * Keeps the screen size per runtime, starting from the portrait reference size.
 */
#include "engine/Core/Screen.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace {
// The screen size of one runtime.
struct ScreenState {
    static constexpr int RuntimeRank = 500;
    int Width = 1080, Height = 1920;
};
ScreenState& S() { return Runtime::Current().Get<ScreenState>(); }
}  // namespace

int Screen::width() { return S().Width; }
int Screen::height() { return S().Height; }
void Screen::SetResolution(int width, int height) {
    // Each dimension is checked alone: (0, 1200) keeps the width and sets the height.
    if (width > 0) S().Width = width;
    if (height > 0) S().Height = height;
}

}  // namespace Engine
