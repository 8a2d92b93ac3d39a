#pragma once
// A demonstration scene of the presentation layer: a world camera with sprites and a
// mesh, and a canvas with a sliced panel, rich text in Latin, Hangul and Japanese, a
// button, a toggle, a radial fill and a scroll view. The game shows it until its own
// title scene exists; the screenshot test draws it.
#include <string>

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace DemoScene {

inline constexpr const char* Name = "PresentationDemo";

struct Handles {
    Engine::Button* button = nullptr;
    Engine::Text* buttonLabel = nullptr;
    int clicks = 0;
};

// Registers the scene under Name; its builder makes the objects.
void Register();
// The handles of the demo most recently built in the current runtime (for tests and
// the game's loop).
Handles& Current();

}  // namespace DemoScene
