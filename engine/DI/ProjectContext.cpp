#include "engine/DI/ProjectContext.h"

#include <vector>

#include "engine/Core/FrameLoop.h"

namespace Engine {

namespace {
struct State {
    std::vector<std::shared_ptr<Installer>> Installers;
    std::shared_ptr<DiContainer> Container;
    bool Installing = false;
};
State& S() {
    // The main loop is made first so that it outlives this state at exit.
    FrameLoop::Main();
    static State s;
    return s;
}
}  // namespace

void ProjectContext::AddInstaller(std::shared_ptr<Installer> installer) {
    if (installer) S().Installers.push_back(std::move(installer));
}

bool ProjectContext::HasInstance() { return S().Container != nullptr; }

std::shared_ptr<DiContainer> ProjectContext::SharedContainer() {
    auto& s = S();
    if (s.Container) return s.Container;
    if (s.Installing) throw DiException("the project context was asked for while it was being installed");
    auto container = std::make_shared<DiContainer>();
    s.Installing = true;
    try {
        for (auto& installer : s.Installers) container->Install(*installer);
        container->Finalize(&FrameLoop::Main());
    } catch (...) {
        s.Installing = false;
        container->Dispose();
        throw;
    }
    s.Installing = false;
    s.Container = std::move(container);
    return s.Container;
}

DiContainer& ProjectContext::Container() { return *SharedContainer(); }

void ProjectContext::Dispose() {
    auto container = std::move(S().Container);
    S().Container.reset();
    if (container) container->Dispose();
}

void ProjectContext::ResetForTests() {
    Dispose();
    S().Installers.clear();
}

}  // namespace Engine
