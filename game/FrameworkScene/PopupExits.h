#pragma once
// The exits a popup can carry on its root object, the close button and the utility
// that closes the popup around an object.
#include "FrameworkScene/IPopupExit.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"
#include "engine/UI/EventSystem.h"

namespace Framework {

// The two listener lists every exit carries.
class PopupExitEvents : public Engine::Component, public IPopupExit {
public:
    void AddBeforeExit(PopupExitListenerKey key, PopupExitListener listener) override {
        BeforeExit.Add(key, std::move(listener));
    }
    void RemoveBeforeExit(PopupExitListenerKey key) override { BeforeExit.Remove(key); }
    void AddAfterExit(PopupExitListenerKey key, PopupExitListener listener) override {
        AfterExit.Add(key, std::move(listener));
    }
    void RemoveAfterExit(PopupExitListenerKey key) override { AfterExit.Remove(key); }

    PopupExitEvent BeforeExit;
    PopupExitEvent AfterExit;
};

// Raises BeforeExit, runs DoExit, raises AfterExit.
class PopupExitBase : public PopupExitEvents {
public:
    void Exit() override;

protected:
    virtual void DoExit() = 0;
};

// Raises BeforeExit, starts DoExitAsync and raises AfterExit when that task has
// succeeded; Exit returns at once. A failed step raises no AfterExit and goes to the
// global handler of unobserved task failures.
class PopupExitAsyncBase : public PopupExitEvents {
public:
    void Exit() override;

protected:
    virtual Engine::Task<void> DoExitAsync() = 0;
};

// Destroys the popup (at the end of the frame). The stack adds it to a popup that
// arrives without an exit.
class PopupImmediateExit final : public PopupExitBase {
protected:
    void DoExit() override;
};

// Does nothing: the popup's own code (or an after-exit listener) takes it away.
class PopupCustomExit final : public PopupExitBase {
protected:
    void DoExit() override {}
};

class PopupExitUtils {
public:
    // Exits the popup whose exit is on the object or its nearest ancestor (inactive ones
    // included). An object with no exit above it is a programming error (it throws).
    static void ExitNearestPopup(Engine::GameObject* sceneObject);
};

// Closes the nearest popup above it when clicked.
class PopupCloseButton : public Engine::Component, public Engine::IPointerClickHandler {
public:
    void OnPointerClick(Engine::PointerEventData& e) override;
};

}  // namespace Framework
