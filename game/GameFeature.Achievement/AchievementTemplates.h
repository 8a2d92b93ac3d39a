#pragma once
// The achievement feature's templates: "AchievementPopup" (the stamp-card list) and
// "AchievementToast". The popup plays "Sfx_PopupOpen" and "Sfx_PopupClose", closes on
// the back key and animates over popupAnimationSeconds (0 skips the animation).
#include <memory>

namespace Framework {
class SystemContainer;
}

namespace GameFeature::Achievement {

class AchievementTemplates {
public:
    static void Register(std::shared_ptr<Framework::SystemContainer> system, float popupAnimationSeconds = 0.18f);
};

}  // namespace GameFeature::Achievement
