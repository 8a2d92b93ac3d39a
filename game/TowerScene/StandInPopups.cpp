#include "TowerScene/StandInPopups.h"

#include <memory>
#include <string>

#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupTweenExit.h"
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
        auto* close = UiKit::MakeCloseButton("CloseButton", panel->transform(), {1, 1}, {-75, -75}, {96, 96});
        close->gameObject()->AddComponent<Framework::PopupCloseButton>();
        auto* config = root.AddComponent<Framework::PopupConfigProvider>();
        config->IsTouchBlockVisible = true;
        config->CloseOnBackKey = true;
        auto* group = root.AddComponent<Engine::CanvasGroup>();
        auto* exit = root.AddComponent<Framework::PopupTweenExit>();
        exit->_panel = panel->transform();
        exit->_canvasGroup = group;
        exit->Duration = 0.18f;
        // The mission popup is loaded once and reopened; the others are made per opening.
        exit->DestroyOnExit = address != "MissionInfoPopup";
    });
}

}  // namespace

void StandInPopups::RegisterMissing() {
    for (const char* address : {"NewCatPopup", "NonogramDifficultySelector", "MissionInfoPopup", "NotEnoughPencilPopup"}) {
        if (Engine::Addressables::IsRegistered(address)) continue;
        const std::string name = address;
        Engine::Addressables::RegisterBuilder<Engine::Prefab>(name, [name] {
            return std::make_shared<Engine::Prefab>(StandInPopup(name));
        });
    }
}

}  // namespace TowerScene
