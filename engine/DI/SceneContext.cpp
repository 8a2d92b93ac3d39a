/*
 * Gives a scene its own container below the project container and injects the scene's components
 * from it. Run does the work and is reached from the scene-built hook, from Awake or from the
 * first request for the container, whichever comes first; later calls do nothing. Close undoes it
 * from OnDestroy or the destructor. The pending extra bindings and the list of live contexts are
 * shared by the contexts of one runtime.
 */
#include "engine/DI/SceneContext.h"

#include <algorithm>

#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"
#include "engine/DI/ProjectContext.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Scene.h"
#include "engine/Scene/SceneManager.h"

namespace Engine {

namespace {
struct State {
    static constexpr int RuntimeRank = 850;
    std::function<void(DiContainer&)> ExtraBindings;
    std::vector<Ref<SceneContext>> Live;
};
State& S() { return Runtime::Current().Get<State>(); }
}  // namespace

SceneContext::SceneContext() {
    // Run once the scene being built is complete, before its objects wake.
    Ref<SceneContext> self(this);
    // The lambda holds a Ref, not a raw this, so it can tell when the context is gone. It fires
    // for other scenes too, hence the scene comparison.
    _hook = SceneManager::AddSceneBuiltHook([self](Scene& scene) {
        SceneContext* ctx = self.get();
        if (!ctx || ctx->HasRun() || !ctx->gameObject() || ctx->gameObject()->scene() != &scene) return;
        ctx->Run();
    });
}

SceneContext::~SceneContext() {
    if (_hook) SceneManager::RemoveSceneBuiltHook(_hook);
    Close();
}

void SceneContext::AddInstaller(std::shared_ptr<Installer> installer) {
    if (installer) _installers.push_back(std::move(installer));
}

void SceneContext::Run() {
    // _running stops re-entry from installers, which run before _container is set.
    if (_container || _running) return;
    SceneManager::RemoveSceneBuiltHook(_hook);
    _hook = 0;
    _running = true;
    auto container = ProjectContext::Container().CreateSubContainer();
    try {
        // Emptied before the call, so the bindings are used up even if they throw, and the
        // callback can set new ones for the next context.
        auto extra = std::move(S().ExtraBindings);
        S().ExtraBindings = nullptr;
        if (extra) extra(*container);
        for (auto& installer : _installers) container->Install(*installer);
        container->Finalize(&FrameLoop::Main());
        // Set before injection, so a component that asks for this context's container while being
        // injected gets it.
        _container = container;
        if (GameObject* go = gameObject(); go && go->scene()) {
            for (GameObject* root : go->scene()->GetRootGameObjects()) container->InjectGameObject(*root);
        } else if (go) {
            container->InjectGameObject(*go);
        }
    } catch (...) {
        _running = false;
        // HasRun becomes false again, so a later Awake or container request can retry. The hook is
        // already removed and takes no part in that.
        _container.reset();
        container->Dispose();
        throw;
    }
    _running = false;
    std::erase_if(S().Live, [](const Ref<SceneContext>& r) { return !r; });
    // Appended only after a successful run, which keeps the list in order of completion.
    S().Live.emplace_back(this);
}

DiContainer& SceneContext::Container() { return *SharedContainer(); }

std::shared_ptr<DiContainer> SceneContext::SharedContainer() {
    if (!_container) Run();
    return _container;
}

void SceneContext::Awake() { Run(); }

void SceneContext::OnDestroy() { Close(); }

void SceneContext::Close() {
    // A second Close, from the destructor after OnDestroy, finds no entry and no container and so
    // does nothing more.
    std::erase_if(S().Live, [this](const Ref<SceneContext>& r) { return !r || r.get() == this; });
    auto container = std::move(_container);
    _container.reset();
    if (container) container->Dispose();
}

void SceneContext::SetExtraBindings(std::function<void(DiContainer&)> extraBindings) {
    S().ExtraBindings = std::move(extraBindings);
}

std::vector<SceneContext*> SceneContext::LiveContexts() {
    std::vector<SceneContext*> out;
    for (auto& r : S().Live) {
        if (SceneContext* c = r.get()) out.push_back(c);
    }
    return out;
}

}  // namespace Engine
