#pragma once
// Popups that several features open the same way.
#include "GameBase/CatType.h"
#include "engine/Tasks/Task.h"

namespace Framework {
class PopupOpener;
}

namespace GameUtils {

class PopupOpenerUtils {
public:
    static constexpr const char* NotEnoughPencilPopupAddress = "NotEnoughPencilPopup";
    // Opens the not-enough-pencil popup; when it has opened, the warning haptic plays.
    static Engine::Task<void> OpenNotEnoughPencilAsync(Framework::PopupOpener& popupOpener);
};

// The treasure-card popup's opener: treasure cards are not reachable in this game, so
// it opens nothing; it exists so that features can depend on it.
class TreasureCardPopupOpener {
public:
    Engine::Task<void> OpenAsync(GameBase::CatType catType);
};

}  // namespace GameUtils
