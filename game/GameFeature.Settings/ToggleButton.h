#pragma once
// A two-state switch drawn with the UI kit's "toggle_on" and "toggle_off" sprites, with
// the state's word beside it.
// A click asks OnClick with the state requested and a receiver; the switch shows the
// new state only when the receiver is confirmed, so a refused change keeps the old look.
#include <functional>
#include <string>

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace GameFeature::Settings {

class IToggleConfirmReceiver {
public:
    virtual ~IToggleConfirmReceiver() = default;
    virtual void Confirm(bool isOn) = 0;
};

class ToggleButton final : public Engine::Component, public IToggleConfirmReceiver {
public:
    static constexpr const char* TypeName = "ToggleButton";

    // Set on the template.
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Image> _track;
    Engine::Ref<Engine::Text> _stateText;
    // The words shown in each state (refreshed on a language change by the popup).
    std::string OnText, OffText;

    std::function<void(bool shouldOn, IToggleConfirmReceiver& receiver)> OnClick;

    bool IsOn() const { return _isOn; }
    // Shows the state without asking anybody.
    void SetState(bool isOn);
    void Confirm(bool isOn) override { SetState(isOn); }
    // What a tap does: asks OnClick for the opposite state.
    void Click();
    void RefreshLook();

    // Builds a switch of 176 x 99 under the parent at the position.
    static ToggleButton* Make(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                              Engine::Vector2 position);

private:
    bool _isOn = false;
};

}  // namespace GameFeature::Settings
