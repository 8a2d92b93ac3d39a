/*
 * Opens a shared popup through the caller's opener and follows it with haptic feedback; the
 * treasure-card opener ignores its argument and returns an already completed task.
 */
#include "GameUtils/PopupOpenerUtils.h"

#include "FrameworkScene/Audio/Taptic.h"
#include "FrameworkScene/PopupOpener.h"


namespace GameUtils {

Engine::Task<void> PopupOpenerUtils::OpenNotEnoughPencilAsync(Framework::PopupOpener& popupOpener) {
    auto opening = popupOpener.OpenAsync(NotEnoughPencilPopupAddress);
    co_await opening;
    Framework::Taptic::Notification(Framework::NotificationFeedback::Warning);
}

Engine::Task<void> TreasureCardPopupOpener::OpenAsync(GameBase::CatType) { return Engine::Tasks::CompletedTask(); }

}  // namespace GameUtils
