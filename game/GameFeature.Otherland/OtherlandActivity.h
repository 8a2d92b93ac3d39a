#pragma once
// The Otherland area: its starter (a tower scene service), the veil that hides the
// change of screens, and the full-screen activity that shows the totem zone and leaves
// through the back key or its close button.
//
// Entering and leaving hold the input lock from the first step to the last (a scope,
// released on every path); the music fades out while the veil closes and the area's or
// the tower's tune starts once it opens.
#include <memory>

#include "Core/DebugLogger.h"
#include "FrameworkScene/IBackKeyDelegate.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class Animator;
class DiContainer;
class GameObject;
}  // namespace Engine
namespace Framework {
class ActivityStarter;
class InputLock;
class SystemContainer;
}  // namespace Framework
namespace GameBase {
class HUDWidgetHideFlag;
}
namespace GameModels {
class UserData;
}

namespace GameFeature::Otherland {

class OtherlandTotemZoneContext;

class OtherlandTransition : public Engine::Component {
public:
    static constexpr const char* Address = "OtherlandTransition";
    static constexpr const char* EnterState = "Enter";
    static constexpr const char* ExitTrigger = "Exit";

    Engine::Animator* _animator = nullptr;

    // A new veil at the top level (the template is loaded once per run).
    static Engine::Task<OtherlandTransition*> InstantiateAsync();
    // Ends once the veil has closed (the animator has left "Enter").
    Engine::Task<void> WaitUntilVeiledAsync();
    // Opens the veil and destroys it 1 s later.
    void ExitAndDestroy();
};

class OtherlandActivity : public Engine::Component, public Engine::IInjectable, public Framework::IBackKeyDelegate {
public:
    static inline const Core::DebugLogger Logger{"OtherlandActivity"};
    static constexpr const char* Address = "OtherlandActivity";
    static constexpr const char* AmbientSfx = "Sfx_OtherlandAmbient";

    Engine::GameObject* _closeButton = nullptr;

    void Inject(Engine::InjectContext& context) override;
    // The back key (and the close button): leaves once, always consumed.
    bool Invoke() override;
    Engine::Task<void> ExitAsync();
    bool IsExiting() const { return _exit; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Framework::SystemContainer> _system;
    std::shared_ptr<GameBase::HUDWidgetHideFlag> _hudWidgetHideFlag;
    Framework::IBackKeyHandler* _backKeyHandler = nullptr;
    bool _exit = false;
};

class OtherlandActivityStarter {
public:
    static inline const Core::DebugLogger Logger{"OtherlandActivityStarter"};

    explicit OtherlandActivityStarter(Engine::InjectContext& context);

    // Enters the Otherland (detached).
    void StartAsync();
    // The entering itself.
    Engine::Task<void> EnterAsync();
    Engine::Task<void> PrepareTotemZoneContextAsync();
    const std::shared_ptr<OtherlandTotemZoneContext>& TotemZoneContext() const { return _totemZoneContext; }

private:
    std::shared_ptr<Framework::ActivityStarter> _activityStarter;
    std::weak_ptr<Engine::DiContainer> _container;
    std::shared_ptr<Framework::InputLock> _inputLock;
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<OtherlandTotemZoneContext> _totemZoneContext;
};

}  // namespace GameFeature::Otherland
