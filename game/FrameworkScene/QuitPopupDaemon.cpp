/*
 * Turns a back key that reaches it into a yes/no popup whose Yes ends the application. Start
 * registers the component with the back-key manager and OnDestroy removes it again; Invoke handles
 * the key in between. The window's close request goes to the same Quit, without a question.
 */
#include "FrameworkScene/QuitPopupDaemon.h"

#include "FrameworkScene/BackKeyInputManager.h"
#include "FrameworkScene/FA.h"
#include "FrameworkScene/GlobalPopups.h"
#include "Framework/QuitPopupLock.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameData/Texts.h"
#include "Localization/TextKeys.h"
#include "engine/Core/Application.h"

namespace Framework {

void QuitPopupDaemon::Start() {
    if (!_system || !_system->BackKeyInputManager) return;
    _system->BackKeyInputManager->Add(this, 100);
    _registered = true;
}

void QuitPopupDaemon::OnDestroy() {
    // _registered is false when Start found no manager, so there is nothing to remove.
    if (_registered && _system && _system->BackKeyInputManager) _system->BackKeyInputManager->Remove(this);
    _registered = false;
}

bool QuitPopupDaemon::Invoke() {
    if (!_system) return false;
    // While quitting is locked the key is reported as handled, yet no popup opens.
    if (_system->QuitPopupLock && _system->QuitPopupLock->IsLocked()) return true;
    if (!_system->GlobalPopupOpener) return false;
    YesNoPopup& popup = GlobalPopupOpenerUtils::Alert_YesNo(
        *_system->GlobalPopupOpener, GameData::Texts::Get(Localization::Common::Ask_Quit));
    popup.SetYesText(GameData::Texts::Get(Localization::Common::Button_Confirm));
    popup.SetNoText(GameData::Texts::Get(Localization::Common::Button_Cancel));
    popup.OnYesOneshot = &QuitManager::Quit;
    FA::Log("Quit_PopupOpen");
    return true;
}

void QuitManager::Quit() { Engine::Application::Quit(); }

void QuitManager::InstallWindowCloseHandler() { Engine::Application::SetCloseRequestHandler(&QuitManager::Quit); }

}  // namespace Framework
