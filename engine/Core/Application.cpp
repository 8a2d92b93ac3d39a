/*
 * Keeps the run flags, frame rate and listener lists in a State object fetched from the current
 * runtime on each call. Focus and pause reports change their flag first and then run a copy of the
 * matching list, so a listener that asks HasFocus or IsPaused gets the new value. A close request
 * goes to the handler or straight to Quit, which tells the quitting listeners before
 * IsQuitRequested turns true.
 */
#include "engine/Core/Application.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace {

// The run state of the current runtime.
struct State {
    static constexpr int RuntimeRank = 100;
    bool quitRequested = false;
    bool quitting = false;
    std::vector<std::pair<Application::ListenerId, Application::Listener>> listeners;
    // One counter serves all three listener lists, so an id is unique across them and
    // RemoveStateListener can search both state lists without hitting an unrelated entry.
    Application::ListenerId nextId = 1;
    Application::Listener closeHandler;
    int targetFrameRate = 60;
    bool hasFocus = true;
    bool paused = false;
    std::vector<std::pair<Application::ListenerId, Application::StateListener>> focusListeners, pauseListeners;
};

State& S() { return Runtime::Current().Get<State>(); }

}  // namespace

// A value of 0 or -5 is stored as 1, so dividing by TargetFrameRate is defined.
void Application::SetTargetFrameRate(int framesPerSecond) { S().targetFrameRate = framesPerSecond < 1 ? 1 : framesPerSecond; }
int Application::TargetFrameRate() { return S().targetFrameRate; }

void Application::Quit() {
    State& s = S();
    // The quitting flag covers a listener that calls Quit again while the listeners run; without
    // it that call would recurse.
    if (s.quitRequested || s.quitting) return;
    s.quitting = true;
    auto listeners = s.listeners;  // listeners may leave while being told
    // A listener removed by an earlier one in this pass is still called, because the copy keeps
    // it.
    for (auto& [id, fn] : listeners) {
        try {
            if (fn) fn();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    s.quitting = false;
    s.quitRequested = true;
}

bool Application::IsQuitRequested() { return S().quitRequested; }

Application::ListenerId Application::AddQuittingListener(Listener listener) {
    State& s = S();
    s.listeners.emplace_back(s.nextId, std::move(listener));
    return s.nextId++;
}

void Application::RemoveQuittingListener(ListenerId id) {
    std::erase_if(S().listeners, [id](const auto& e) { return e.first == id; });
}

namespace {

void TellAll(const std::vector<std::pair<Application::ListenerId, Application::StateListener>>& listeners, bool value) {
    auto copy = listeners;  // listeners may leave while being told
    for (auto& [id, fn] : copy) {
        try {
            if (fn) fn(value);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

}  // namespace

bool Application::HasFocus() { return S().hasFocus; }
bool Application::IsPaused() { return S().paused; }

Application::ListenerId Application::AddFocusListener(StateListener listener) {
    State& s = S();
    s.focusListeners.emplace_back(s.nextId, std::move(listener));
    return s.nextId++;
}

Application::ListenerId Application::AddPauseListener(StateListener listener) {
    State& s = S();
    s.pauseListeners.emplace_back(s.nextId, std::move(listener));
    return s.nextId++;
}

void Application::RemoveStateListener(ListenerId id) {
    std::erase_if(S().focusListeners, [id](const auto& e) { return e.first == id; });
    std::erase_if(S().pauseListeners, [id](const auto& e) { return e.first == id; });
}

void Application::NotifyFocusChanged(bool hasFocus) {
    State& s = S();
    // A repeated report stops here; as hasFocus starts true, a first report of true tells nobody.
    if (s.hasFocus == hasFocus) return;
    s.hasFocus = hasFocus;
    TellAll(s.focusListeners, hasFocus);
}

void Application::NotifyPauseChanged(bool paused) {
    State& s = S();
    if (s.paused == paused) return;
    s.paused = paused;
    TellAll(s.pauseListeners, paused);
}

void Application::SetCloseRequestHandler(Listener handler) { S().closeHandler = std::move(handler); }

void Application::NotifyCloseRequested() {
    auto handler = S().closeHandler;  // the handler may replace itself
    if (!handler) {
        Quit();
        return;
    }
    try {
        handler();
    } catch (const std::exception& e) {
        Log::Exception(e);
        // Does nothing if the handler had already called Quit before it threw.
        Quit();  // a failing handler must not keep the window from closing
    }
}

}  // namespace Engine
