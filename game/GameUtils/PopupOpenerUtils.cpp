#include "GameUtils/PopupOpenerUtils.h"

#include "FrameworkScene/PopupOpener.h"
#include "engine/Core/Runtime.h"


namespace GameUtils {

PopupFlowHaptics& PopupFlowHaptics::Current() { return Engine::Runtime::Current().Get<PopupFlowHaptics>(); }

Engine::Task<void> PopupOpenerUtils::OpenNotEnoughPencilAsync(Framework::PopupOpener& popupOpener) {
    auto opening = popupOpener.OpenAsync(NotEnoughPencilPopupAddress);
    co_await opening;
    if (const auto& warning = PopupFlowHaptics::Current().Warning) warning();
}

Engine::Task<void> TreasureCardPopupOpener::OpenAsync(GameBase::CatType) { return Engine::Tasks::CompletedTask(); }

}  // namespace GameUtils
