/*
 * Shows one of two looks and reads the current state back from the button image, so a click is
 * only a request and nothing changes until Confirm or SetState is called.
 */
#include "GameUIBase/ToggleButton.h"

#include "Localization/LangPackCache.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameUIBase {

void ToggleButton::Awake() {
    if (auto* button = GetComponent<Engine::Button>()) button->onClick.AddListener([this] { HandleClick(); });
}

void ToggleButton::SetState(bool on) { SetState(on ? _onState : _offState); }

void ToggleButton::SetState(const ToggleState& state) {
    if (_buttonImage) _buttonImage->SetOverrideSprite(state.ButtonSprite);
    if (_text && state.TextKey.IsValid()) _text->SetText(Localization::LangPackCache::TextSetDB().Get(state.TextKey));
    if (_iconImage) {
        _iconImage->SetOverrideSprite(state.IconSprite);
        _iconImage->SetColor(state.IconColor);
    }
}

// No flag is kept, so the two states need different button sprites. Without a button image the
// answer is always off, and each click asks for on.
bool ToggleButton::ShownState() const { return _buttonImage && _buttonImage->overrideSprite() == _onState.ButtonSprite; }

void ToggleButton::HandleClick() {
    const bool requested = !ShownState();
    if (_callback) _callback(requested, *this);
}

void ToggleButton::Confirm(bool state) {
    auto life = LifeToken();
    // The owner may answer after the button is destroyed.
    if (!life || life->destroyed) return;
    if (ShownState() == state) return;
    SetState(state);
}

}  // namespace GameUIBase
