/*
 * Wraps a popup's exit step in its before and after listeners, in one call or around an awaited
 * task. The close button searches upward for the exit, so it works at any depth inside a popup.
 */
#include "FrameworkScene/PopupExits.h"

#include "Core/Exceptions.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"

namespace Framework {

void PopupExitBase::Exit() {
    Engine::GameObject* popup = gameObject();
    BeforeExit.Raise(popup);
    DoExit();
    // An exit that destroys the popup can still raise this, as destruction waits for the frame's
    // end.
    AfterExit.Raise(popup);
}

void PopupExitAsyncBase::Exit() {
    Engine::GameObject* popup = gameObject();
    BeforeExit.Raise(popup);
    Engine::Ref<PopupExitAsyncBase> self(this);
    [](Engine::Task<void> step, Engine::Ref<PopupExitAsyncBase> self) -> Engine::Task<void> {
        co_await step;
        // If the popup was destroyed during the step, nothing is raised.
        if (PopupExitAsyncBase* exit = self.get()) exit->AfterExit.Raise(exit->gameObject());
    }(DoExitAsync(), self).Forget();
}

void PopupImmediateExit::DoExit() { Engine::Destroy(gameObject()); }

void PopupExitUtils::ExitNearestPopup(Engine::GameObject* sceneObject) {
    IPopupExit* exit = sceneObject ? sceneObject->GetComponentInParent<IPopupExit>(true) : nullptr;
    if (!exit) throw Core::InvalidOperationException("There is no popup exit at or above the object.");
    exit->Exit();
}

void PopupCloseButton::OnPointerClick(Engine::PointerEventData&) { PopupExitUtils::ExitNearestPopup(gameObject()); }

}  // namespace Framework
