/*
 * Runs the conflict choice as one coroutine whose locals hold everything it needs: the opener, the
 * lock, both records and the lock scope. The template load is started first and handed to the
 * opener later, so the wait for a running sequence and the load overlap.
 */
#include "App/PopupConflictChooser.h"

#include <stdexcept>

#include "App/ConflictPopup.h"
#include "CoreScene/AddressableUtils.h"
#include "Framework/InterruptionLock.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupOpener.h"
#include "engine/Scene/GameObject.h"

namespace App {

PopupConflictChooser::PopupConflictChooser(std::shared_ptr<Framework::PopupOpener> popupOpener,
                                           std::shared_ptr<Framework::InterruptionLock> interruptionLock)
    : _popupOpener(std::move(popupOpener)), _interruptionLock(std::move(interruptionLock)) {}

Engine::Task<bool> PopupConflictChooser::ChooseAsync(std::shared_ptr<GameModels::UserData> local,
                                                     std::shared_ptr<GameModels::UserData> remote) {
    // The frame keeps what it uses: the chooser may go before the popup does.
    const std::shared_ptr<Framework::PopupOpener> opener = _popupOpener;
    const std::shared_ptr<Framework::InterruptionLock> lock = _interruptionLock;
    // Checked before anything is loaded or locked, since both records are dereferenced further
    // down.
    if (!local || !remote) throw std::invalid_argument("Both records are needed to choose between them.");

    // The template loads while a running sequence is waited for.
    auto prefabLoad = Core::AddressableUtils::LoadPrefabAsync(Address);
    co_await lock->WaitAsync();
    // Taken only after the wait, and released when the coroutine frame ends, by result or by
    // exception.
    Framework::InterruptionLockScope scope = lock->Lock();

    Engine::GameObject* popupObject = co_await opener->OpenWithPrefabAsync(std::move(prefabLoad));
    ConflictPopup* popup = popupObject ? popupObject->GetComponent<ConflictPopup>() : nullptr;
    if (!popup) {
        // The popup is already open here, so it is closed before the failure is reported;
        // otherwise it would stay on screen with nobody awaiting it.
        if (popupObject) Framework::PopupExitUtils::ExitNearestPopup(popupObject);
        throw std::runtime_error("The template \"ConflictPopup\" has no ConflictPopup on its root.");
    }
    // The closer may be called after the popup object is destroyed, so it tests this reference
    // instead of keeping a raw pointer.
    Engine::Ref<Engine::GameObject> popupRef(popupObject);
    popup->SetCloser([popupRef] {
        if (popupRef) Framework::PopupExitUtils::ExitNearestPopup(popupRef.get());
    });
    popup->LoadContents(*local, *remote);
    const bool keepLocal = co_await popup->Task();
    co_return keepLocal;
}

}  // namespace App
