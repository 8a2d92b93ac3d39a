/*
 * Drives one object's active state from a set of badge ids. Activate stores the ids and
 * subscribes, a broadcast for one of them leads to Reevaluate, and that sets the target from the
 * registry. Disabling drops the subscription but keeps the ids, so enabling can restore it.
 */
#include "Framework/NotiBadgeLinker.h"

#include "Framework/NotiBadgeUtils.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"

namespace Framework {

void NotiBadgeLinker::Inject(Engine::InjectContext& context) {
    Construct(context.TryResolve<GameModels::NotiBadgeRegistry>(), context.TryResolve<NotiBadgeEventBus>());
}

void NotiBadgeLinker::Construct(std::shared_ptr<GameModels::NotiBadgeRegistry> registry,
                                std::shared_ptr<NotiBadgeEventBus> bus) {
    _badgeRegistry = std::move(registry);
    _badgeEventBus = std::move(bus);
}

void NotiBadgeLinker::Activate(std::span<const GameModels::NotiBadgeId> ids) {
    // The old ids must still be in place here, since unsubscribing goes through that list.
    if (_activated) Deactivate();
    _allBadgeIds.assign(ids.begin(), ids.end());
    _activated = true;
    Subscribe();
}

void NotiBadgeLinker::Deactivate() {
    if (_subscribing) UnsubscribeAll();
    _allBadgeIds.clear();
    _activated = false;
}

void NotiBadgeLinker::OnEnable() {
    if (_activated) Subscribe();
}

void NotiBadgeLinker::OnDisable() {
    if (_activated && _subscribing) UnsubscribeAll();
}

void NotiBadgeLinker::Subscribe() {
    if (!_badgeEventBus) return;
    // Subscribing again first drops the old entries, so none is ever doubled.
    if (_subscribing) UnsubscribeAll();
    // A broadcast runs on a copy of its list, so this callback can still be called after
    // unsubscribing; the life token guards against a destroyed component.
    NotiBadgeUtils::Subscribe(*_badgeEventBus, this, _allBadgeIds, [life = LifeToken(), this] {
        if (!life->destroyed) Reevaluate();
    });
    _subscribing = true;
    // The bus reports only changes, so the current state is read once here.
    Reevaluate();
}

void NotiBadgeLinker::UnsubscribeAll() {
    if (_badgeEventBus) NotiBadgeUtils::Unsubscribe(*_badgeEventBus, this, _allBadgeIds);
    _subscribing = false;
}

void NotiBadgeLinker::Reevaluate() {
    if (!_badgeRegistry) return;
    if (Engine::GameObject* target = _target.get())
        target->SetActive(NotiBadgeUtils::IsAnyMarked(*_badgeRegistry, _allBadgeIds));
}

}  // namespace Framework
