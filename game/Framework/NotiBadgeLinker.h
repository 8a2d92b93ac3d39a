#pragma once
// A scene component that shows its target object while any of its badge ids is marked
// in the player's badge registry, re-evaluating at every broadcast of one of them. It
// listens only while it is active (Activate) and enabled; its key on the bus is the
// component itself. Without an event bus it never subscribes; without a registry it
// never changes its target.
#include <memory>
#include <span>
#include <vector>

#include "Core/DebugLogger.h"
#include "Framework/NotiBadgeEventBus.h"
#include "GameModels/NotiBadgeRegistry.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace Framework {

class NotiBadgeLinker : public Engine::Component, public Engine::IInjectable {
public:
    static inline const Core::DebugLogger Logger{"NotiBadgeLinker"};

    // Takes the registry and the bus from the container; either may be missing.
    void Inject(Engine::InjectContext& context) override;
    // The same by hand.
    void Construct(std::shared_ptr<GameModels::NotiBadgeRegistry> registry, std::shared_ptr<NotiBadgeEventBus> bus);

    void SetTarget(Engine::GameObject* target) { _target = target; }
    Engine::GameObject* Target() const { return _target.get(); }

    // Starts listening to these ids (dropping the previous ones when already active).
    void Activate(std::span<const GameModels::NotiBadgeId> ids);
    void Activate(std::initializer_list<GameModels::NotiBadgeId> ids) {
        Activate(std::span<const GameModels::NotiBadgeId>(ids.begin(), ids.size()));
    }
    void Deactivate();

    bool IsActivated() const { return _activated; }
    bool IsSubscribing() const { return _subscribing; }
    const std::vector<GameModels::NotiBadgeId>& BadgeIds() const { return _allBadgeIds; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    void UnsubscribeAll();
    void Reevaluate();

    Engine::Ref<Engine::GameObject> _target;
    std::shared_ptr<GameModels::NotiBadgeRegistry> _badgeRegistry;
    std::shared_ptr<NotiBadgeEventBus> _badgeEventBus;
    bool _activated = false;
    bool _subscribing = false;
    std::vector<GameModels::NotiBadgeId> _allBadgeIds;
};

}  // namespace Framework
