/*
 * Turns an activity template into a live object under one parent. StartAsync awaits a pending load
 * while holding the input lock and then goes through Start, so both routes share the parent check,
 * the one-frame touch lock and the injection. The parent is held through a Ref and looked up again
 * at each use, because it may have gone since the starter was made.
 */
#include "FrameworkScene/ActivityStarter.h"

#include "CoreScene/AddressableUtils.h"
#include "Core/Exceptions.h"
#include "FrameworkScene/InjectTargetList.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/TouchLock.h"
#include "engine/Scene/RectTransform.h"

namespace Framework {

const Core::DebugLogger ActivityStarter::_logger("ActivityStarter");

ActivityStarter::ActivityStarter(std::shared_ptr<Engine::DiContainer> diContainer, Engine::RectTransform* parent,
                                 InputLock& inputLock)
    : _diContainer(std::move(diContainer)), _parent(parent), _inputLock(&inputLock) {}

// Null also when the parent itself is gone, where Start throws instead.
Engine::GameObject* ActivityStarter::FindByName(const std::string& name) const {
    Engine::RectTransform* parent = _parent.get();
    Engine::Transform* t = parent ? parent->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

Engine::Task<std::shared_ptr<Engine::Prefab>> ActivityStarter::LoadAsync(const std::string& name) {
    return Core::AddressableUtils::LoadPrefabAsync(name);
}

// Both parameters are taken by value so that the coroutine owns them across the co_await. The
// starter itself is not kept alive by it and must outlive the pending start.
Engine::Task<Engine::GameObject*> ActivityStarter::StartAsync(Engine::Task<std::shared_ptr<Engine::Prefab>> templateLoad,
                                                              Engine::InjectArgs extraArgs) {
    // Held until the activity has started; given back on every path (a failed or
    // cancelled load, a failing start, a destroyed waiting flow).
    auto scope = _inputLock->Lock();
    std::shared_ptr<Engine::Prefab> prefab = co_await templateLoad;
    if (!prefab) throw Core::InvalidOperationException("The activity template is empty.");
    Engine::GameObject* instance = Start(*prefab, extraArgs);
    scope.Dispose();
    co_return instance;
}

Engine::GameObject* ActivityStarter::Start(const Engine::Prefab& prefab, const Engine::InjectArgs& extraArgs) {
    Engine::RectTransform* parent = _parent.get();
    // Tested before the touch lock is taken, so a start that fails here blocks no touches.
    if (!parent) throw Core::InvalidOperationException("The activity root is gone.");
    TouchLock::SingleFrameLock();
    Engine::GameObject* instance = nullptr;
    if (_diContainer) {
        instance = Engine::Instantiate(prefab, parent, [&](Engine::GameObject& root) {
            // The targets come from the list on the new root; a root without one is instantiated
            // with nothing injected, and null entries are skipped.
            if (auto* list = root.GetComponent<InjectTargetList>()) {
                for (Engine::IInjectable* target : list->Targets)
                    if (target) _diContainer->Inject(*target, extraArgs);
            }
        });
    } else {
        instance = Engine::Instantiate(prefab, parent);
    }
    // The instance takes the template's own name, which is what FindByName then matches.
    instance->SetName(prefab.name);
    return instance;
}

}  // namespace Framework
