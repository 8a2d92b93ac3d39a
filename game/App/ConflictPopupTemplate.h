#pragma once
// The template of the conflict popup, registered at "ConflictPopup": a card with the
// title ribbon, the description, the device record's cell and the cloud record's cell
// (cat count, completed missions, last save time, a select button and the kept and
// discarded layers), the reselect and confirm buttons and a close button. The back key
// and the close button close it without a choice. It plays "Sfx_PopupOpen" and
// "Sfx_PopupClose" and animates over popupAnimationSeconds (0 skips the animation).
#include <memory>

namespace Framework {
class SystemContainer;
}

namespace App {

class ConflictPopupTemplate {
public:
    static void Register(std::shared_ptr<Framework::SystemContainer> system, float popupAnimationSeconds = 0.18f);
};

}  // namespace App
