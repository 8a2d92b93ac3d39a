#pragma once
// The cat-hide flag (the tower's cats fade out while anybody holds it), the badge
// on/off switch, the objects kept only on test devices, and the designer actions that
// read and change the player's game flags or show a toast.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/DebugLogger.h"
#include "Core/Semaphore.h"
#include "GameBase/FlagKey.h"
#include "GameModels/NotiBadgeId.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace Framework {
class NotiBadgeEventBus;
}
namespace GameBase {
class BubbleDeactivateFlag;
class SaveFlag;
}  // namespace GameBase
namespace GameModels {
class UserData;
}
namespace WorldObjects {
class ICatActorProvider;
}

namespace GameUtils {

class ICatActorHideFlag {
public:
    virtual ~ICatActorHideFlag() = default;
    virtual void Set() = 0;
    virtual void Unset() = 0;
};

// The first holder fades every cat out (0.15 s, then the cat is deactivated) and holds
// the bubble deactivate flag; the last one to leave shows the cats again (fading in over
// 0.2 s) and releases the bubbles. Cats destroyed meanwhile are skipped.
class CatActorHideFlag final : public ICatActorHideFlag, public Engine::IDisposable {
public:
    static constexpr float FadeOutSeconds = 0.15f;
    static constexpr float FadeInSeconds = 0.2f;

    CatActorHideFlag(std::shared_ptr<WorldObjects::ICatActorProvider> catActorProvider,
                     std::shared_ptr<GameBase::BubbleDeactivateFlag> bubbleDeactivateFlag);
    explicit CatActorHideFlag(Engine::InjectContext& context);
    void Set() override;
    void Unset() override;
    void Dispose() override { _isDisposed = true; }
    bool IsHeld() const { return static_cast<bool>(_semaphore); }

private:
    Core::Semaphore _semaphore;
    std::shared_ptr<WorldObjects::ICatActorProvider> _catActorProvider;
    std::shared_ptr<GameBase::BubbleDeactivateFlag> _bubbleDeactivateFlag;
    bool _isDisposed = false;
};

// Shows its target while its badge is on, following the badge's broadcasts.
class NotiBadgeOnOff final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "NotiBadgeOnOff";
    static inline const Core::DebugLogger _logger{"NotiBadgeOnOff"};
    GameModels::NotiBadgeId _badgeId;
    Engine::GameObject* _target = nullptr;  // its own object when left unset
    std::shared_ptr<Framework::NotiBadgeEventBus> _bus;

    void Inject(Engine::InjectContext& context) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _subscribed = false;
};

// No device is a test device in this build: the listed objects go when it awakes.
class ActivateOnlyOnTestDevices final : public Engine::Component {
public:
    static constexpr const char* TypeName = "ActivateOnlyOnTestDevices";
    std::vector<Engine::GameObject*> _objects;

protected:
    void Awake() override;
};

// Designer actions: one Execute that scene data triggers.
class ActionBehaviour_IfFlagOn final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "ActionBehaviour_IfFlagOn";
    GameBase::FlagKey _flagKey = GameBase::FlagKey::NonogramTutorial;
    std::function<void()> _callback;
    std::shared_ptr<GameModels::UserData> _userData;

    void Inject(Engine::InjectContext& context) override;
    void Execute();
};

// Sets or clears the flag bits directly in the record (no transaction) and marks the
// save dirty so the change is written.
class ActionBehaviour_SetFlag final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "ActionBehaviour_SetFlag";
    GameBase::FlagKey _flagKey = GameBase::FlagKey::NonogramTutorial;
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameBase::SaveFlag> _saveFlag;

    void Inject(Engine::InjectContext& context) override;
    void Execute();
};

class ActionBehaviour_UnsetFlag final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "ActionBehaviour_UnsetFlag";
    GameBase::FlagKey _flagKey = GameBase::FlagKey::NonogramTutorial;
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameBase::SaveFlag> _saveFlag;

    void Inject(Engine::InjectContext& context) override;
    void Execute();
};

class ActionBehaviour_Notice final : public Engine::Component {
public:
    static constexpr const char* TypeName = "ActionBehaviour_Notice";
    std::string _notiText;

    void Execute();
};

}  // namespace GameUtils
