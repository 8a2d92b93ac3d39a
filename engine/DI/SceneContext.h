#pragma once
// The context of one scene: a component on a root object of the scene (its first
// component, on the first root, so that it runs before anything else wakes) that owns
// the scene's container, a child of the project container.
//
// It runs once, right after its scene has been built and before the scene's objects
// wake (or, for a context added outside a scene build, when it wakes): it makes the
// container, runs the pending extra bindings (SetExtraBindings; each set is used by
// the next context only), then its installers in order, finalises the container (so
// its services tick on the main loop) and injects every IInjectable component of the
// scene. Destroying the context's object disposes the container and the services in it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/DI/DiContainer.h"
#include "engine/DI/Installer.h"
#include "engine/Scene/Component.h"

namespace Engine {

class SceneContext : public Component {
public:
    SceneContext();
    ~SceneContext() override;

    void AddInstaller(std::shared_ptr<Installer> installer);
    // Runs the context now if it has not run yet (normally automatic).
    void Run();
    bool HasRun() const { return _container != nullptr; }
    // The scene's container (runs the context first if needed).
    DiContainer& Container();
    std::shared_ptr<DiContainer> SharedContainer();

    // Bindings that the next scene context to run adds before its installers.
    static void SetExtraBindings(std::function<void(DiContainer&)> extraBindings);
    // The contexts that have run and are not destroyed, oldest first. The pointers are
    // for use within the current call.
    static std::vector<SceneContext*> LiveContexts();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Close();
    std::vector<std::shared_ptr<Installer>> _installers;
    std::shared_ptr<DiContainer> _container;
    std::uint64_t _hook = 0;
    bool _running = false;
};

}  // namespace Engine
