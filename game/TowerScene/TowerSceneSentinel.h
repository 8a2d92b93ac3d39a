#pragma once
// Reacts to the application losing and regaining the focus while the tower scene is
// loaded: losing it schedules the pencil-refill reminder from the current record,
// switches crash reporting off and logs the background event; regaining it cancels
// every scheduled notification, switches crash reporting on and logs the foreground
// event (with whether a notification launched the app). The platform services are
// reached through App::StartupHooks.
#include <memory>

#include "engine/Core/Application.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"

namespace GameModels {
class UserData;
}

namespace TowerScene {

class TowerSceneSentinel final : public Engine::Component, public Engine::IInjectable {
public:
    void Inject(Engine::InjectContext& context) override;
    void OnApplicationFocus(bool hasFocus);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<GameModels::UserData> _userData;
    Engine::Application::ListenerId _listener = 0;
};

}  // namespace TowerScene
