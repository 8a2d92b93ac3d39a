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

    // An empty handler restores the default (Quit).
    static void SetCloseRequestHandler(Listener handler);
    static void NotifyCloseRequested();
};

}  // namespace Engine
