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
    Application::ListenerId nextId = 1;
    Application::Listener closeHandler;
};

State& S() { return Runtime::Current().Get<State>(); }

}  // namespace

void Application::Quit() {
    State& s = S();
    if (s.quitRequested || s.quitting) return;
    s.quitting = true;
    auto listeners = s.listeners;  // listeners may leave while being told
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
        Quit();  // a failing handler must not keep the window from closing
    }
}

}  // namespace Engine
