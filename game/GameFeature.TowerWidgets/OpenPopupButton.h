#pragma once
// A HUD button that opens a popup by its address. While no feature has registered a
// popup under that address, a tap only logs that the screen is not there yet.
#include <memory>
#include <string>

#include "Core/DebugLogger.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"

namespace Framework {
class PopupOpener;
}

namespace GameFeature::TowerWidgets {

class OpenPopupButton final : public Engine::Component, public Engine::IInjectable {
public:
    static inline const Core::DebugLogger Logger{"OpenPopupButton"};

    std::string _address;  // set on the template

    void Inject(Engine::InjectContext& context) override;
    // True when a popup was asked to open.
    bool HandleOnClick();

protected:
    void Awake() override;

private:
    std::shared_ptr<Framework::PopupOpener> _popupOpener;
};

}  // namespace GameFeature::TowerWidgets
