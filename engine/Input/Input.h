#pragma once
// Keyboard and pointer input of one frame. The left mouse button is the touch (pointer
// 0); Escape is the platform's back key. Events are queued (by the SDL backend or by
// tests) and applied in order at the start of each frame, in the frame loop's Input
// phase: key and button states of the frame are set, and every pointer event goes, in
// order, to the pointer listeners (the touch manager routes them to UI and gestures).
//
// Screen positions are pixels with the origin at the bottom-left, y up.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Core/Math.h"

namespace Engine {

enum class KeyCode : int {
    None = 0,
    Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303, LeftShift = 304, RightControl = 305, LeftControl = 306, RightAlt = 307, LeftAlt = 308,
};

struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind Type = Kind::Down;
    int PointerId = 0;
    Vector2 Position;  // screen pixels, y up
};

class Input {
public:
    using PointerListener = std::function<void(const PointerEvent&)>;
    using ListenerId = std::uint64_t;

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Button 0 is the left button (the touch), 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    // The wheel's movement this frame (y > 0 away from the user, x > 0 to the right).
    static Vector2 mouseScrollDelta();
    // The back key went down this frame.
    static bool BackKeyDown() { return GetKeyDown(KeyCode::Escape); }
    // The window was asked to close (each request also goes to
    // Application::NotifyCloseRequested, which decides what closing means).
    static bool QuitRequested();

    // Feeding (backends and tests). Queued events apply at the next Update.
    static void QueueKey(KeyCode key, bool down);
    static void QueueMouseButton(int button, bool down, Vector2 position);
    static void QueueMouseMove(Vector2 position);
    static void QueueScroll(Vector2 delta);
    static void QueueQuit();

    // Starts the frame's input: clears the last frame's edges, applies queued events.
    static void Update();
    // Listeners get each pointer event of the touch (left button) during Update, in
    // ascending order, then in the order added.
    static ListenerId AddPointerListener(PointerListener listener, int order = 0);
    static void RemovePointerListener(ListenerId id);
    static bool HasPointerListener(ListenerId id);

    // Clears states, queue and listeners.
};

}  // namespace Engine
