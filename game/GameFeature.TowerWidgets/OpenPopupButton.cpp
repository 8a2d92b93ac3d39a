/*
 * Links the button on its own object to a popup address, and opens that popup on a click without
 * waiting for it.
 */
#include "GameFeature.TowerWidgets/OpenPopupButton.h"

#include "FrameworkScene/PopupOpener.h"
#include "engine/Assets/Addressables.h"
#include "engine/DI/DiContainer.h"
#include "engine/UI/Selectable.h"

namespace GameFeature::TowerWidgets {

void OpenPopupButton::Inject(Engine::InjectContext& context) { _popupOpener = context.TryResolve<Framework::PopupOpener>(); }

void OpenPopupButton::Awake() {
    if (auto* button = GetComponent<Engine::Button>()) button->onClick.AddListener([this] { HandleOnClick(); });
}

bool OpenPopupButton::HandleOnClick() {
    // Checked on each click and not once in Awake, so a popup registered later opens on the next
    // tap.
    if (!_popupOpener || !Engine::Addressables::IsRegistered(_address)) {
        Logger.Info("아직 없는 화면입니다: " + _address);
        return false;
    }
    _popupOpener->OpenAsync(_address).Forget();
    return true;
}

}  // namespace GameFeature::TowerWidgets
