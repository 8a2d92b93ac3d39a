/*
 * Asks a yes/no question in a global popup and turns a Yes into a request for a level. The two
 * public overloads share one coroutine: one drops its task and can carry an action, the other
 * hands the answer to the caller. The popup opener must be set; without an event bus a Yes still
 * runs the action and returns true.
 */
#include "GameUtils/NotEnoughGoldFlow.h"

#include <utility>

#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "GameData/Texts.h"
#include "GameServices/GameEventBus.h"
#include "Localization/TextKeys.h"

namespace GameUtils {

NotEnoughGoldFlow::NotEnoughGoldFlow(std::shared_ptr<Framework::GlobalPopupOpener> globalPopupOpener,
                                     std::shared_ptr<GameServices::GameEventBus> gameEventBus)
    : _globalPopupOpener(std::move(globalPopupOpener)), _gameEventBus(std::move(gameEventBus)) {}

void NotEnoughGoldFlow::RunAsync(std::function<void()> onYes) { AskAsync(std::move(onYes)).Forget(); }

Engine::Task<bool> NotEnoughGoldFlow::RunAsync() { return AskAsync({}); }

// onYes is owned by the coroutine while the popup waits. _gameEventBus is read after the wait, so
// this object must live until the answer comes.
Engine::Task<bool> NotEnoughGoldFlow::AskAsync(std::function<void()> onYes) {
    Framework::YesNoPopup& popup = Framework::GlobalPopupOpenerUtils::Alert_YesNo(
        *_globalPopupOpener, GameData::Texts::Get(Localization::Common::Ask_NotEnoughGold));
    popup.SetYesText(GameData::Texts::Get(Localization::Common::Button_Confirm))
        .SetNoText(GameData::Texts::Get(Localization::Common::Button_Cancel));
    auto answer = popup.WaitForInputAsync();
    const bool yes = co_await answer;
    if (!yes) co_return false;
    Framework::PopupSfxPlayBehaviour::SuppressPlayCloseForAMoment();
    if (onYes) onYes();
    if (_gameEventBus) {
        // The level's start is not awaited: the question has done its part.
        if (auto started = GameServices::GameEventBus::Raise(_gameEventBus->RequestNonogramAutoPlayLevel)) started->Forget();
    }
    co_return true;
}

}  // namespace GameUtils
