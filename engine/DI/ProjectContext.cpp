/*
 * Builds the root container lazily and keeps it in per-runtime state. Installers only collect in a
 * list until SharedContainer first needs a container; it then runs them, finalises the result on
 * the main loop and publishes it last. HasInstance therefore stays false while installation is
 * under way.
 */
#include "engine/DI/ProjectContext.h"

#include <vector>

#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace {
// The project context of one runtime. At the runtime's end its container is disposed
// after the scenes (and their containers) are gone.
struct State {
    static constexpr int RuntimeRank = 800;
    std::vector<std::shared_ptr<Installer>> Installers;
    std::shared_ptr<DiContainer> Container;
    bool Installing = false;

    void OnRuntimeShutdown() { ProjectContext::Dispose(); }
};
State& S() { return Runtime::Current().Get<State>(); }
}  // namespace

void ProjectContext::AddInstaller(std::shared_ptr<Installer> installer) {
    if (installer) S().Installers.push_back(std::move(installer));
}

bool ProjectContext::HasInstance() { return S().Container != nullptr; }

std::shared_ptr<DiContainer> ProjectContext::SharedContainer() {
    auto& s = S();
    if (s.Container) return s.Container;
    // Container is still null while installers run, so a nested request would otherwise start a
    // second installation and recurse.
    if (s.Installing) throw DiException("the project context was asked for while it was being installed");
    auto container = std::make_shared<DiContainer>();
    s.Installing = true;
    try {
        for (auto& installer : s.Installers) container->Install(*installer);
        container->Finalize(&FrameLoop::Main());
    } catch (...) {
        s.Installing = false;
        // The failed container was not published, so the next request starts again with a fresh
        // one and runs the whole installer list.
        container->Dispose();
        throw;
    }
    s.Installing = false;
    s.Container = std::move(container);
    return s.Container;
}

DiContainer& ProjectContext::Container() { return *SharedContainer(); }

void ProjectContext::Dispose() {
    // Taken out of the state first, so code that runs during disposal sees HasInstance return
    // false.
    auto container = std::move(S().Container);
    S().Container.reset();
    if (container) container->Dispose();
}

}  // namespace Engine
