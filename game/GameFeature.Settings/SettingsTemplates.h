#pragma once
// The settings feature's templates, registered under their addresses: "SettingsPopup"
// and "LanguagePopup". Both play "Sfx_PopupOpen" and "Sfx_PopupClose", close on the
// back key and animate over popupAnimationSeconds (0 skips the animation).
#include <memory>

namespace Framework {
class SystemContainer;
}

namespace GameFeature::Settings {

class SettingsTemplates {
public:
    static void Register(std::shared_ptr<Framework::SystemContainer> system, float popupAnimationSeconds = 0.18f);
};

}  // namespace GameFeature::Settings
