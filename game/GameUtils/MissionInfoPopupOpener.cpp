/*
 * Announces the quest check, opens the popup through a reusable handle and then passes the mission
 * to the loader found in it. The event is raised before the opening, so listeners hear it even
 * when no popup results.
 */
#include "GameUtils/MissionInfoPopupOpener.h"

#include <any>
#include <utility>

#include "FrameworkScene/PopupOpener.h"
#include "GameBase/IContentsLoader_MissionKey.h"
#include "GameServices/GameEventBus.h"
#include "GameUtils/MissionInfoPopupOptions.h"
#include "engine/Scene/GameObject.h"

namespace GameUtils {

MissionInfoPopupOpener::MissionInfoPopupOpener(std::shared_ptr<Framework::PopupOpener> popupOpener,
                                               std::shared_ptr<GameServices::GameEventBus> gameEventBus)
    : _popupOpener(std::move(popupOpener)), _gameEventBus(std::move(gameEventBus)) {}

// Defined here because the header only forward-declares the handle type, which unique_ptr must see
// complete to delete.
MissionInfoPopupOpener::~MissionInfoPopupOpener() = default;

Engine::Task<Engine::GameObject*> MissionInfoPopupOpener::OpenAsync(GameBase::MissionKey missionKey,
                                                                   bool forceActiveSingleConfirmButton) {
    // Created once and kept, since passing the same handle is what ties later openings to one
    // popup.
    if (!_handle) _handle = std::make_unique<Framework::PopupSingletonHandle>(Address);
    if (_gameEventBus) GameServices::GameEventBus::Raise(_gameEventBus->OnQuestChecked);
    auto opening = _popupOpener->OpenAsync(*_handle);
    Engine::GameObject* popup = co_await opening;
    // A null popup is returned as it is, and one without a loader is returned unfilled.
    if (popup) {
        if (auto* loader = popup->GetComponentInChildren<GameBase::IContentsLoader_MissionKey>(true))
            loader->LoadContents(missionKey, std::any(MissionInfoPopupOptions{forceActiveSingleConfirmButton}));
    }
    co_return popup;
}

}  // namespace GameUtils
