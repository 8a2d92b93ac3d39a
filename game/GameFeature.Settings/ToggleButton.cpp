/*
 * Draws an on/off switch and turns a tap into a request instead of a change. Click passes the
 * opposite state and the switch itself to OnClick; the handler answers through Confirm, which sets
 * the state and redraws, at once or later. Make builds the whole object and wires its button to
 * Click.
 */
#include "GameFeature.Settings/ToggleButton.h"

#include "GameUIBase/UiKit.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::Settings {

using GameUIBase::Palette;
using GameUIBase::UiKit;

namespace {
constexpr float TrackWidth = 176, TrackHeight = 99;
}

void ToggleButton::SetState(bool isOn) {
    _isOn = isOn;
    RefreshLook();
}

void ToggleButton::Click() {
    // The state is left alone here. An off switch asks for true and still shows off until it is
    // confirmed; with no handler the tap has no effect.
    if (OnClick) OnClick(!_isOn, *this);
}

void ToggleButton::RefreshLook() {
    if (_track) {
        // The kit's drawn switch; a plain track in the state's colour without the atlas.
        auto sprite = UiKit::Sprite(_isOn ? "toggle_on" : "toggle_off");
        if (sprite) {
            _track->SetSprite(sprite);
            // White removes the tint that an earlier draw without a sprite may have left on the
            // track.
            _track->SetColor(Engine::Color::white());
        } else {
            _track->SetColor(_isOn ? Palette::Sage() : Palette::Hex(0xD8D0D4));
        }
    }
    if (_stateText) _stateText->SetText(_isOn ? OnText : OffText);
    // Asks the main loop for a frame, so that a change made while nothing else is moving still
    // reaches the screen.
    Engine::FrameLoop::Main().RequestFrame();
}

ToggleButton* ToggleButton::Make(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                                 Engine::Vector2 position) {
    auto* go = UiKit::Box(name, parent, anchor, position, {TrackWidth, TrackHeight});
    auto* toggle = go->AddComponent<ToggleButton>();
    // The image sits on the switch's own object, so the button added next shares its 176 x 99
    // area.
    toggle->_track = UiKit::Icon(go, "toggle_on");
    auto* button = go->AddComponent<Engine::Button>();
    button->SetTargetGraphic(toggle->_track.get());
    toggle->_button = button;
    // The listener holds a Ref, so a click after the switch is destroyed does nothing.
    const Engine::Ref<ToggleButton> ref(toggle);
    button->onClick.AddListener([ref] {
        if (ref) ref->Click();
    });
    // The state's word stands left of the switch.
    auto* textBox = UiKit::Box("State", go->transform(), {0, 0.5f}, {-75, 0}, {130, TrackHeight});
    toggle->_stateText = UiKit::Label(textBox->transform(), "", 36, Palette::Outline(), {4, 4});
    toggle->_stateText->SetRaycastTarget(false);
    // Brings the new switch, made with the on sprite, to its initial off state. The words are
    // still empty until the owner sets them and refreshes again.
    toggle->RefreshLook();
    return toggle;
}

}  // namespace GameFeature::Settings
