#pragma once
// The application's own run state: a request to end the run, listeners told just
// before it ends, and what a request of the window to close does.
//
// Quit() runs the quitting listeners (in the order added; one that throws is logged and
// the others still run) and then marks the run as ending; the main loop stops after
// the frame in which IsQuitRequested() became true. Later calls do nothing.
//
// The window's close button (or the desktop's close request) reaches the game through
// NotifyCloseRequested(), which the input backend calls once per request: it runs the
// close handler when one is set, and quits otherwise. A game that asks the player
// first, or treats the close as a confirmed quit, sets its handler.
//
// Focus and pause: the platform layer reports the window gaining or losing the input
// focus (NotifyFocusChanged) and the app going to the background or coming back
// (NotifyPauseChanged: minimised or hidden is paused). Listeners are told only of a
// change of the state, in the order added; one that throws is logged and the others
// still run. Both states start true for focus and false for pause.
//
// The state belongs to the current Engine::Runtime. Main thread only.
#include <cstdint>
#include <functional>

namespace Engine {

class Application {
public:
    using Listener = std::function<void()>;
    using ListenerId = std::uint64_t;

    static void Quit();
    static bool IsQuitRequested();

    static ListenerId AddQuittingListener(Listener listener);
    static void RemoveQuittingListener(ListenerId id);

    using StateListener = std::function<void(bool)>;
    static bool HasFocus();
    static bool IsPaused();
    static ListenerId AddFocusListener(StateListener listener);
    static ListenerId AddPauseListener(StateListener listener);
    // Removes a focus or pause listener.
    static void RemoveStateListener(ListenerId id);
    static void NotifyFocusChanged(bool hasFocus);
    static void NotifyPauseChanged(bool paused);

    // The frame rate the main loop aims at (frames a second; 60 until set). Values
    // below 1 are taken as 1.
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();

    // An empty handler restores the default (Quit).
    static void SetCloseRequestHandler(Listener handler);
    static void NotifyCloseRequested();
};

}  // namespace Engine
