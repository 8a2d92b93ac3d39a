#pragma once
// Plays a popup's open sound when it is enabled and its close sound when it is
// disabled, unless a flow suppressed them for a moment (closing one popup and opening
// another at once, reloading a scene). The suppression is global: one per
// Engine::Runtime.
#include <string>

#include "engine/Scene/Component.h"

namespace Framework {

class PopupSfxPlayBehaviour : public Engine::Component {
public:
    std::string _open;   // the address of the sound definition, or empty
    std::string _close;

    static void SuppressPlayOpenForTime(float seconds);
    static void SuppressPlayOpenForAMoment() { SuppressPlayOpenForTime(0.2f); }
    static void SuppressPlayCloseForTime(float seconds);
    static void SuppressPlayCloseForAMoment() { SuppressPlayCloseForTime(0.2f); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Framework
