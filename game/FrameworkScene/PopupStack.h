#pragma once
// The stack of open popups. Each popup goes into a container of its own under the
// popup root: child 0 is a touch blocker from the pool, child 1 the popup. Sibling
// order is the stack (drawing order and search order); the shared dim background is
// always the root's first child. Every container joins the back-key chain at -100, so
// the newest popup gets the back key first, and always consumes it.
#include <memory>
#include <string_view>
#include <typeindex>

#include "Core/DebugLogger.h"
#include "FrameworkScene/PopupConfig.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Ref.h"

namespace Framework {

class BackKeyInputManager;
class IPopupExit;

class PopupStack {
public:
    PopupStack(Engine::RectTransform* root, BackKeyInputManager& backKeyInputManager);

    // Stacks a popup instance made beforehand (normally asleep under the global stage);
    // it wakes as it arrives in its container. An instance that is already open stays
    // where it is (logged): a container holds one popup.
    void Open(Engine::GameObject* popup);

    // The newest open popup carrying a component of type T, or null.
    template <class T>
    Engine::GameObject* FindOpenedByType() const {
        return FindOpened([](Engine::GameObject* popup) { return popup->GetComponent<T>() != nullptr; });
    }
    Engine::GameObject* FindOpenedByName(std::string_view name) const;
    // The number of containers (popups open or still leaving).
    int ContainerCount() const;
    bool IsOpen(const Engine::GameObject* popup) const;

    static PopupConfig GetOrCreatePopupConfig(const Engine::GameObject* popup);
    static void ExitOnBackKey(Engine::GameObject* container);

    Engine::RectTransform* Root() const { return _root.get(); }

private:
    template <class P>
    Engine::GameObject* FindOpened(P predicate) const;
    Engine::GameObject* CreatePopupContainer(const PopupConfig& config);
    void OnBeforeExitPopup(Engine::GameObject* popup);

    Engine::Ref<Engine::RectTransform> _root;
    BackKeyInputManager* _backKeyInputManager;
    static const Core::DebugLogger _logger;
};

template <class P>
Engine::GameObject* PopupStack::FindOpened(P predicate) const {
    Engine::RectTransform* root = _root.get();
    if (!root) return nullptr;
    Engine::Transform* t = root;
    for (int i = t->childCount() - 1; i >= 0; --i) {
        Engine::Transform* container = t->GetChild(i);
        if (container->childCount() < 2) continue;
        Engine::GameObject* popup = container->GetChild(1)->gameObject();
        if (predicate(popup)) return popup;
    }
    return nullptr;
}

}  // namespace Framework
