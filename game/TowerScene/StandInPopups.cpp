/*
 * Fills the popup addresses that have no registration with builders for a simple titled card.
 * RegisterMissing stores one builder per free address, and StandInPopup supplies the prefab whose
 * callback assembles the card under its root. Features with their own popups should register
 * before this runs, since only addresses already taken are skipped.
 */
#include "TowerScene/StandInPopups.h"

#include <memory>
#include <string>

#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "GameUIBase/UiKit.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Text.h"

namespace TowerScene {

namespace {

using GameUIBase::Palette;
using GameUIBase::UiKit;

// The address is captured by value because the callback is kept in the prefab and outlives this
// call. It serves as prefab name, as title and as the test for reuse.
Engine::Prefab StandInPopup(const std::string& address) {
    return Engine::Prefab::UI(address, [address](Engine::GameObject& root) {
        UiKit::Stretch(&root);
        auto* panel = UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, {900, 560});
        UiKit::PopupFrame(panel);
        auto* ribbon = UiKit::Box("Ribbon", panel->transform(), {0.5f, 1}, {0, -30}, {760, 150});
        UiKit::Ribbon(ribbon);
        auto* title = UiKit::Label(ribbon->transform(), address, 44, Palette::Cream(), {60, 26});
        title->gameObject()->rectTransform()->SetAnchoredPosition({0, 12});
        title->SetFontStyle(Engine::FontStyle::Bold);
        auto* body = UiKit::Box("Body", panel->transform(), {0.5f, 0.5f}, {0, -40}, {760, 200});
        UiKit::Label(body->transform(), "...", 90, Palette::Outline(), {0, 0});
        // The mission popup is loaded once and reopened; the others are made per opening.
        GameUIBase::FrameworkTemplates::AddClosablePopupBehaviours(root, panel->transform(), address != "MissionInfoPopup");
    });
}

}  // namespace

void StandInPopups::RegisterMissing() {
    for (const char* address : {"NewCatPopup", "NonogramDifficultySelector", "MissionInfoPopup", "NotEnoughPencilPopup"}) {
        // Leaves a feature's own template in place.
        if (Engine::Addressables::IsRegistered(address)) continue;
        const std::string name = address;
        // Each run of the builder makes a separate prefab, holding its own copy of the name.
        Engine::Addressables::RegisterBuilder<Engine::Prefab>(name, [name] {
            return std::make_shared<Engine::Prefab>(StandInPopup(name));
        });
    }
}

}  // namespace TowerScene
