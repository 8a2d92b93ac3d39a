/*
 * Rebinds the bus and empties its delegates at each install, so handlers must be set after
 * InstallBindings has run.
 */
#include "GameServices/GameEventBus.h"

#include "engine/DI/DiContainer.h"

namespace GameServices {

void GameEventBus::InstallBindings(Engine::DiContainer& container) {
    container.BindInstance(shared_from_this());
    Clear();
}

// The list is kept by hand: a delegate added to the class needs a line here, or its old handler
// survives the next install.
void GameEventBus::Clear() {
    RequestNonogramPlayLevel = nullptr;
    RequestNonogramAutoPlayLevel = nullptr;
    RequestNonogramReplayLevel = nullptr;
    OnNonogramDifficultyChanged = nullptr;
    RequestInteriorShopStart = nullptr;
    OnInteriorPurchased = nullptr;
    OnInteriorDeliveryTransition = nullptr;
    OnAfterCatMoveIn = nullptr;
    RequestRunMissionAccept = nullptr;
    RequestRunMissionComplete = nullptr;
    OnQuestChecked = nullptr;
    OnMissionStarted = nullptr;
    OnMissionCompleted = nullptr;
    OnNotEnoughPencilPopupClosed = nullptr;
    OnGiftGachaDone = nullptr;
}

}  // namespace GameServices
