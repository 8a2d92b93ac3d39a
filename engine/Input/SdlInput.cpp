/*
 * Empties SDL's event queue and translates it for the engine. Keys, buttons, motion, wheel and
 * quit go into Input's queue and take effect at the next Input::Update, so Poll has to run before
 * it for them to count in the same frame. Window events skip that queue and notify Application at
 * once. Keys and buttons without a counterpart are dropped.
 */
#include "engine/Input/SdlInput.h"

#include <SDL.h>

#include "engine/Core/Application.h"
#include "engine/Input/Input.h"

namespace Engine::SdlInput {

namespace {
// Letters, digits and F1 to F12 are consecutive in both numberings, so an offset from the first
// one is enough: SDLK_c is 2 past SDLK_a, giving 97 + 2 = 99, KeyCode::C. Other keys are matched
// singly, and None marks an unmapped one.
KeyCode Map(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        // The back key of Android arrives as SDLK_AC_BACK; sharing Escape makes Input::BackKeyDown
        // work for both.
        case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}
// SDL numbers the middle button before the right one and Input does the opposite, so the values
// are mapped by name. Extra buttons give -1.
int Button(Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1; }
}  // namespace

void Poll(int windowHeight, float scale) {
    SDL_Event e;
    // SDL counts y downwards from the top, so it is flipped. Only the mouse coordinates are
    // scaled, so windowHeight must already be in scaled pixels: with height 1200 and scale 2, the
    // point (50, 100) becomes (100, 1000).
    auto pos = [&](int x, int y) {
        return Vector2(static_cast<float>(x) * scale, static_cast<float>(windowHeight) - static_cast<float>(y) * scale);
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Input::QueueQuit(); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // SDL repeats key-down events while a key is held; only the first press is passed
                // on.
                if (e.key.repeat) break;
                KeyCode k = Map(e.key.keysym.sym);
                if (k != KeyCode::None) Input::QueueKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int b = Button(e.button.button);
                if (b >= 0) Input::QueueMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, pos(e.button.x, e.button.y));
                break;
            }
            case SDL_MOUSEMOTION: Input::QueueMouseMove(pos(e.motion.x, e.motion.y)); break;
            case SDL_MOUSEWHEEL:
                // With a flipped wheel direction SDL reports opposite signs, so multiplying by -1
                // restores the usual meaning: (0, 1) becomes (0, -1).
                Input::QueueScroll(Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) *
                                   (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f));
                break;
            case SDL_WINDOWEVENT:
                // Focus follows the keyboard focus; a minimised or hidden window is the
                // desktop's form of an app sent to the background.
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED: Application::NotifyFocusChanged(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: Application::NotifyFocusChanged(false); break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    // Two events share each pause value, so Application may be told the same value
                    // twice in a row, for example when a window is both restored and shown.
                    case SDL_WINDOWEVENT_HIDDEN: Application::NotifyPauseChanged(true); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN: Application::NotifyPauseChanged(false); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

}  // namespace Engine::SdlInput
