/*
 * Sends haptic requests to the current device if the player's setting allows it, and adds haptics
 * and sounds to pointer events. UIFeedback goes through Taptic, so the setting is applied in one
 * place. Setting and device share one state object per runtime, reached through S().
 */
#include "FrameworkScene/Audio/Taptic.h"

#include "Core/PrefProperty_Bool.h"
#include "FrameworkScene/SfxPlayer.h"
#include "engine/Core/Runtime.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Selectable.h"

namespace Framework {

namespace {
struct TapticState {
    Core::PrefProperty_Bool _prefEnabled{"Taptic_Enabled", true};
    bool Read = false;
    bool _enabledBacking = true;
    std::shared_ptr<IHapticDevice> Device = std::make_shared<DesktopHapticDevice>();
};
// The stored preference is read on first access, not on construction; later calls use the cached
// value.
TapticState& S() {
    auto& s = Engine::Runtime::Current().Get<TapticState>();
    if (!s.Read) {
        s.Read = true;
        s._enabledBacking = s._prefEnabled.Value();
    }
    return s;
}
}  // namespace

bool Taptic::Enabled() { return S()._enabledBacking; }
void Taptic::SetEnabled(bool enabled) {
    // S() performs the first read before the new value is written, so that read cannot overwrite
    // it later.
    auto& s = S();
    s._prefEnabled.SetValue(enabled);
    s._enabledBacking = enabled;
}
void Taptic::Impact(ImpactFeedback strength) {
    if (Enabled()) S().Device->Impact(strength);
}
void Taptic::Notification(NotificationFeedback kind) {
    if (Enabled()) S().Device->Notification(kind);
}
void Taptic::Selection() {
    if (Enabled()) S().Device->Selection();
}
bool Taptic::IsSupport() { return S().Device->IsSupport(); }
void Taptic::SetDevice(std::shared_ptr<IHapticDevice> device) {
    S().Device = device ? std::move(device) : std::make_shared<DesktopHapticDevice>();
}
IHapticDevice& Taptic::Device() { return *S().Device; }

void UIFeedback::Give(TapticFeedbackType type) {
    const int t = static_cast<int>(type);
    // Each group is shifted to start at 0: Heavy is 3 and becomes 2, Warning is 5 and becomes 1.
    // None and undefined values match no branch and do nothing.
    if (t >= 1 && t <= 3) Taptic::Impact(static_cast<ImpactFeedback>(t - 1));
    else if (t >= 4 && t <= 6) Taptic::Notification(static_cast<NotificationFeedback>(t - 4));
    else if (type == TapticFeedbackType::Selection) Taptic::Selection();
}

void UIFeedback::Awake() {
    _button = GetComponent<Engine::Selectable>();
    _hasButton = _button != nullptr;
}

void UIFeedback::Feedback(TapticFeedbackType type, const std::shared_ptr<SfxDef>& sfx, const std::string& address) {
    if (_hasButton) {
        // Looked up again because the component may have gone since Awake. In that case, as with a
        // disabled button, neither haptic nor sound is given.
        auto* button = GetComponent<Engine::Selectable>();
        if (!button || !button->IsInteractable()) return;
    }
    Give(type);
    // A set definition wins; the address is used only without one.
    if (sfx) SfxPlayer::Inst().Play(sfx);
    else if (!address.empty()) SfxPlayer::SafePlay(address);
}

void UIFeedback::OnPointerDown(Engine::PointerEventData&) {
    Feedback(PointerDownImpactFeedback, PointerDownSfx, PointerDownSfxAddress);
}
void UIFeedback::OnPointerClick(Engine::PointerEventData&) {
    Feedback(PointerClickImpactFeedback, PointerClickSfx, PointerClickSfxAddress);
}

}  // namespace Framework
