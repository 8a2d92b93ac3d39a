#pragma once
// The last receiver of the back key (priority 100): asks whether to quit. The quit
// manager ends the application; closing the window is the same as answering Yes.
#include <memory>

#include "FrameworkScene/IBackKeyDelegate.h"
#include "engine/Scene/Component.h"

namespace Framework {

class SystemContainer;

class QuitPopupDaemon : public Engine::Component, public IBackKeyDelegate {
public:
    std::shared_ptr<SystemContainer> _system;

    bool Invoke() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool _registered = false;
};

class QuitManager {
public:
    // Stops forwarding error logs to crash reporting (the quitting listeners of the
    // application run first), then asks the platform to quit.
    static void Quit();
    // Makes a close request of the window quit the same way.
    static void InstallWindowCloseHandler();
};

}  // namespace Framework
