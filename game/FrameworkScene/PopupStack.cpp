/*
 * Keeps open popups as a hierarchy instead of a list: the root holds one container per popup, with
 * the blocker as child 0 and the popup as child 1. Open builds the container first and moves the
 * popup in last. The before-exit listener then cuts the container's back-key link, returns the
 * blocker and arms a component that removes the container when it is empty. IsOpen and
 * ExitOnBackKey read the child order, so it must not change.
 */
#include "FrameworkScene/PopupStack.h"

#include <typeinfo>

#include "Core/Exceptions.h"
#include "FrameworkScene/BackKeyHandler.h"
#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "FrameworkScene/BackKeyInputManager.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/TouchBlockPool.h"
#include "FrameworkScene/TouchLock.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/UI/Canvas.h"

namespace Framework {

const Core::DebugLogger PopupStack::_logger("PopupStack");

namespace {

// The key of the stack's before-exit listener on every popup.
const char g_beforeExitKey = 0;

// One action shared by every container: the container's back key exits its popup.
const std::function<void(BackKeyKey)>& ExitOnBackKeyAction() {
    static const std::function<void(BackKeyKey)> action = [](BackKeyKey key) {
        // The key is the container's proxy, which is running this entry.
        auto* proxy = static_cast<const BackKeyHandlerProxy*>(key);
        PopupStack::ExitOnBackKey(proxy->gameObject());
    };
    return action;
}

// Polled once a frame at the update step: the container goes once both its popup and
// its blocker have left it.
class DestroyWhenEmpty final : public Engine::Component {
protected:
    void Update() override {
        // The request check keeps a container already due for destruction from being destroyed
        // twice.
        if (transform()->childCount() == 0 && !gameObject()->IsDestroyRequested()) Engine::Destroy(gameObject());
    }
};

}  // namespace

PopupStack::PopupStack(Engine::RectTransform* root, BackKeyInputManager& backKeyInputManager)
    : _root(root), _backKeyInputManager(&backKeyInputManager) {}

PopupConfig PopupStack::GetOrCreatePopupConfig(const Engine::GameObject* popup) {
    if (auto* provider = popup->GetComponent<PopupConfigProvider>()) return provider->Get();
    return PopupConfig(true, true, nullptr, 0);
}

bool PopupStack::IsOpen(const Engine::GameObject* popup) const {
    if (!popup || !_root) return false;
    Engine::Transform* parent = popup->transform()->parent();
    // Once the blocker has left during an exit, the popup slides from index 1 to 0 and no longer
    // counts as open, even while it is still fading out.
    return parent && parent->parent() == _root.get() && parent->GetComponent<BackKeyHandlerProxy>() &&
           parent->childCount() >= 2 && parent->GetChild(1) == popup->transform();
}

int PopupStack::ContainerCount() const {
    if (!_root) return 0;
    int n = 0;
    // Other children of the root are skipped. A container counts until it is destroyed, including
    // one whose popup is still leaving.
    for (int i = 0; i < _root->childCount(); ++i)
        if (_root->GetChild(i)->GetComponent<BackKeyHandlerProxy>()) ++n;
    return n;
}

Engine::GameObject* PopupStack::FindOpenedByName(std::string_view name) const {
    return FindOpened([name](Engine::GameObject* popup) { return popup->GetName() == name; });
}

void PopupStack::Open(Engine::GameObject* popup) {
    if (!popup) throw Core::ArgumentException("There is no popup to open.", "popup");
    if (!_root) throw Core::InvalidOperationException("The popup root is gone.");
    if (IsOpen(popup)) {
        _logger.Error("이미 열려 있는 팝업입니다: " + popup->GetName());
        return;
    }
    TouchLock::SingleFrameLock();
    PopupConfig config = GetOrCreatePopupConfig(popup);
    Engine::GameObject* container = CreatePopupContainer(config);
    container->SetName(popup->GetName());

    // Added when missing, so a template can bring its own configured canvas and raycaster.
    if (!popup->GetComponent<Engine::Canvas>()) popup->AddComponent<Engine::Canvas>();
    if (!popup->GetComponent<Engine::GraphicRaycaster>()) popup->AddComponent<Engine::GraphicRaycaster>();
    IPopupExit* exit = popup->GetComponent<IPopupExit>();
    if (!exit) exit = popup->AddComponent<PopupImmediateExit>();
    // Registered at every opening because OnBeforeExitPopup takes it off again; a reused popup
    // therefore carries one at a time.
    exit->AddBeforeExit(&g_beforeExitKey, [this](Engine::GameObject* p) { OnBeforeExitPopup(p); });

    // Leaving the stage can wake the popup's components, so its exit, listener and blocker must be
    // in place by now. Coming after the blocker also makes the popup child 1.
    popup->transform()->SetParent(container->transform(), false);
    if (!popup->activeSelf()) popup->SetActive(true);
}

Engine::GameObject* PopupStack::CreatePopupContainer(const PopupConfig& config) {
    Engine::GameObject* container = Engine::GameObject::CreateUI("", _root.get());
    auto* rt = container->rectTransform();
    // Anchors at 0 and 1 with a zero size delta stretch the container over the root: a root 1080
    // wide gives 1 × 1080 + 0 = 1080.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({});
    auto* proxy = container->AddComponent<BackKeyHandlerProxy>();

    // Rented while the container is still empty, which makes the blocker child 0, beneath the
    // popup.
    TouchBlockPoolManager::Instance().Rent(config.IsTouchBlockVisible, container->transform());

    proxy->Connect(*_backKeyInputManager, -100);
    if (config.CloseOnBackKey) {
        // The key must be the proxy pointer itself: the shared action casts it back to find the
        // container to exit.
        BackKeyHandlerUtils::Push(*proxy, static_cast<BackKeyKey>(proxy), 50, ExitOnBackKeyAction());
    } else {
        BackKeyHandlerUtils::PushDoNothing(*proxy, static_cast<BackKeyKey>(proxy), 50);
    }
    if (config.BackKeyDelegate) {
        auto* backKeyDelegate = dynamic_cast<IBackKeyDelegate*>(config.BackKeyDelegate);
        if (!backKeyDelegate) throw std::bad_cast();
        // With the default priority of 0 the delegate is asked ahead of the entry at 50.
        BackKeyHandlerUtils::PushOptional(*proxy, backKeyDelegate, config.BackKeyDelegatePriority);
    }
    return container;
}

void PopupStack::OnBeforeExitPopup(Engine::GameObject* popup) {
    // Removed first, so a second Exit() during a slow exit does not run this clean-up again.
    if (IPopupExit* exit = popup->GetComponent<IPopupExit>()) exit->RemoveBeforeExit(&g_beforeExitKey);
    Engine::Transform* parent = popup->transform()->parent();
    Engine::GameObject* container = parent ? parent->gameObject() : nullptr;
    auto* proxy = container ? container->GetComponent<BackKeyHandlerProxy>() : nullptr;
    if (!proxy) {
        _logger.Error("팝업이 컨테이너 안에 있지 않습니다: " + popup->GetName());
        return;
    }
    // Done before the exit step runs, so the back key cannot trigger another exit while the popup
    // is leaving.
    proxy->Disconnect();
    if (container->transform()->childCount() > 0) {
        Engine::Transform* block = container->transform()->GetChild(0);
        // If the blocker is missing, child 0 is the popup itself, which must not end up in the
        // pool.
        if (block != popup->transform()) TouchBlockPoolManager::Instance().Return(block);
    }
    // Added at exit, not at creation, as a new container may be empty for a moment. An
    // asynchronous exit can keep the popup here for many frames, so the container waits for it.
    if (!container->GetComponent<DestroyWhenEmpty>()) container->AddComponent<DestroyWhenEmpty>();
}

void PopupStack::ExitOnBackKey(Engine::GameObject* container) {
    if (!container || container->IsDestroyed()) {
        _logger.Error("주어진 팝업이 이미 파괴된 상태입니다.");
        return;
    }
    Engine::Transform* t = container->transform();
    if (t->childCount() >= 2) {
        if (IPopupExit* exit = t->GetChild(1)->gameObject()->GetComponent<IPopupExit>()) exit->Exit();
        return;
    }
    _logger.Error("주어진 팝업의 자식이 2개가 아닙니다: " + container->GetName());
    // With the blocker gone the popup may be child 0, so its exit is tried there.
    if (t->childCount() > 0) {
        if (IPopupExit* exit = t->GetChild(0)->gameObject()->GetComponent<IPopupExit>()) {
            exit->Exit();
            return;
        }
    }
    // Nothing inside can exit, and a container left behind would keep its back-key entries.
    Engine::Destroy(container);
}

}  // namespace Framework
