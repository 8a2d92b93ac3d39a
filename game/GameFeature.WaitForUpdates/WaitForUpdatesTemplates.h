#pragma once
// The wait-for-updates popup's template, drawn with the UI kit and registered under
// "WaitForUpdatesPopup": the card with its title, the speaking cat with its tear and
// blush, the speech bubble (a tap on it completes a typing line), the single answer
// button and the final pair ("I'll be back!" opens the community page, "See you
// soon!" closes). It plays "Sfx_PopupOpen" and "Sfx_PopupClose" and closes on the
// back key.
#include <memory>

namespace Framework {
class SystemContainer;
}

namespace GameFeature::WaitForUpdates {

class WaitForUpdatesTemplates {
public:
    static constexpr const char* Address = "WaitForUpdatesPopup";
    static void Register(std::shared_ptr<Framework::SystemContainer> system, float popupAnimationSeconds = 0.18f);
};

}  // namespace GameFeature::WaitForUpdates
