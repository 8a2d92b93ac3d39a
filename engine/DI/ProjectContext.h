#pragma once
// The project-wide context: the root container, alive from the first time a scene (or
// anyone) asks for it until the application's Engine::Runtime ends. Its installers are listed before
// that first request; they run once, then the container is finalised and ticked every
// frame on the main loop.
#include <memory>

#include "engine/DI/DiContainer.h"
#include "engine/DI/Installer.h"

namespace Engine {

class ProjectContext {
public:
    // Installers of the project context, run in the order added (before first use).
    static void AddInstaller(std::shared_ptr<Installer> installer);
    static bool HasInstance();
    // The project container, made and installed on the first call.
    static DiContainer& Container();
    static std::shared_ptr<DiContainer> SharedContainer();
    // Disposes the project container and its scene containers (done when the runtime
    // ends). The installers are kept for the next first use.
    static void Dispose();
};

}  // namespace Engine
