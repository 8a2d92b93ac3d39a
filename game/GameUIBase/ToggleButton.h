#pragma once
// The two-state button of the settings screen and the puzzle's menu. A click asks the
// owner for the other state; the button changes only when the owner confirms (at once
// or later, after a prompt).
#include <functional>
#include <memory>

#include "Localization/TextKey.h"
#include "engine/Core/Math.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/Component.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace GameUIBase {

class IToggleConfirmReceiver {
public:
    virtual ~IToggleConfirmReceiver() = default;
    virtual void Confirm(bool state) = 0;
};

struct ToggleState {
    std::shared_ptr<Engine::Sprite> ButtonSprite;
    Localization::TextKey TextKey;
    std::shared_ptr<Engine::Sprite> IconSprite;
    Engine::Color IconColor = Engine::Color::white();
};

class ToggleButton : public Engine::Component, public IToggleConfirmReceiver {
public:
    using Callback = std::function<void(bool requestedState, IToggleConfirmReceiver& receiver)>;

    Engine::Image* _buttonImage = nullptr;
    Engine::Text* _text = nullptr;
    Engine::Image* _iconImage = nullptr;  // optional
    ToggleState _onState, _offState;

    void SetState(bool on);
    void SetState(const ToggleState& state);
    void SetOnClick(Callback callback) { _callback = std::move(callback); }
    // Applies the state unless the button is destroyed or already shows it.
    void Confirm(bool state) override;
    // What a click does: asks the owner for the state the button does not show.
    void HandleClick();
    // On exactly when the on-state's button sprite is shown.
    bool ShownState() const;

protected:
    void Awake() override;

private:
    Callback _callback;
};

}  // namespace GameUIBase
