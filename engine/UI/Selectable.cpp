/*
 * Keeps the controls' state, tint and toggle graphics in step with pointer events and canvas
 * groups. Selectable recomputes its tint on every LateUpdate as well as on its own changes,
 * because a group above can change without notifying it. A toggle that turns on updates its
 * graphic, then has its group switch the others off, and only then informs its own listeners.
 */
#include "engine/UI/Selectable.h"

#include <algorithm>

#include "engine/Scene/GameObject.h"
#include "engine/UI/Canvas.h"

namespace Engine {

void Selectable::Awake() {
    if (!_target) _target = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool v) {
    _interactable = v;
    if (!v) _pressed = false;
    ApplyTint();
}

// The walk starts at the control's own object, so a group there counts too. Disabled groups are
// skipped, including their ignoreParentGroups.
bool Selectable::IsInteractable() const {
    if (!_interactable) return false;
    for (Transform* t = transform(); t; t = t->parent()) {
        auto* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (g && g->enabled()) {
            if (!g->interactable()) return false;
            if (g->ignoreParentGroups()) break;
        }
    }
    return true;
}

void Selectable::OnEnable() { ApplyTint(); }
void Selectable::OnDisable() {
    _pressed = false;
    if (_target) _target->SetTint(Color::white());
}
void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::ApplyTint() {
    if (!_target) return;
    Color c = !IsInteractable() ? colors.disabledColor : _pressed ? colors.pressedColor : colors.normalColor;
    _target->SetTint(c * colors.colorMultiplier);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a control disabled during a press does not stay
    // pressed.
    _pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// --- Toggle -------------------------------------------------------------------------

void Toggle::SetGraphic(Graphic* g) {
    _graphic = g;
    if (_graphic) _graphic->SetEnabled(_isOn);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (_group) _group->Unregister(this);
    _group = g;
    if (_group) {
        _group->Register(this);
        // A toggle that joins while on wins over the members already on.
        if (_isOn) _group->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (_isOn == on) return;
    // Stored before the group and listeners run, so they read the new value, and a nested call
    // with the same value returns at once.
    _isOn = on;
    if (_graphic) _graphic->SetEnabled(on);
    if (on && _group) _group->NotifyToggleOn(this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    if (_isOn == on) return;
    _isOn = on;
    if (_graphic) _graphic->SetEnabled(on);
    if (on && _group) {
        // Switch the others off quietly too.
        _group->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (_isOn && _group && !_group->allowSwitchOff) return;
    Set(!_isOn, true);
}

void Toggle::OnDestroy() {
    // The group holds plain pointers and must not keep one to a destroyed toggle.
    if (_group) _group->Unregister(this);
    _group = nullptr;
}

void ToggleGroup::Register(Toggle* t) {
    // Registering twice keeps a single entry.
    if (std::find(_toggles.begin(), _toggles.end(), t) == _toggles.end()) _toggles.push_back(t);
}
void ToggleGroup::Unregister(Toggle* t) { std::erase(_toggles, t); }

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    // Works on a copy, since listeners run by SetIsOn may register or unregister toggles and so
    // invalidate iterators of the member list.
    auto toggles = _toggles;
    for (Toggle* t : toggles) {
        if (t == toggle || !t->isOn()) continue;
        // Switching another toggle off notifies its listeners.
        bool keep = allowSwitchOff;
        allowSwitchOff = true;
        t->SetIsOn(false);
        allowSwitchOff = keep;
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(), [](Toggle* t) { return t->isOn(); });
}

}  // namespace Engine
