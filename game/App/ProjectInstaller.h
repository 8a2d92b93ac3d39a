#pragma once
// The installer of the project-wide context, run once when the first scene (the title)
// asks for it. In this order: the frame rate is set to 60, the common assets start
// loading (GlobalAssetPrewarm), then it binds the application service manager (ticked
// and disposed by the container), the interruption lock, the session store, the save
// flag, the back-key lock, the input lock on that back-key lock and the back-key input
// manager (ticked every frame). The title adds the save path, the cloud save manager and
// the tower's dimming layer later.
#include "Core/DebugLogger.h"
#include "engine/DI/Installer.h"

namespace App {

class GlobalAssetPrewarm {
public:
    // The common sound catalogue and the earn-effect catalogue start loading.
    static void Prewarm();
};

class ProjectInstaller final : public Engine::Installer {
public:
    static inline const Core::DebugLogger Logger{"ProjectInstaller"};
    static constexpr int TargetFrameRate = 60;

    void InstallBindings(Engine::DiContainer& container) override;
};

}  // namespace App
