#pragma once
// The HUD template "TowerWidgetCanvas", drawn with the UI kit: the top group (gold,
// pencils, settings), the bottom group (the play button), the left column (tower level,
// quest and letter) and the right column (pencil store, interior shop, gallery, album,
// achievements, tower skins).
#include <functional>

namespace Engine {
class GameObject;
}

namespace GameFeature::TowerWidgets {

class TowerWidgetCanvas {
public:
    static constexpr const char* Address = "TowerWidgetCanvas";
    static constexpr const char* AlbumPopupAddress = "AlbumPopup";
    static constexpr const char* AchievementPopupAddress = "AchievementPopup";
    static constexpr const char* SettingsPopupAddress = "SettingsPopup";
    static constexpr const char* DevelopersLetterAddress = "DevelopersLetter";
    // The object inside the pencil store's widget container the store's introduction
    // points at.
    static constexpr const char* PencilStoreWidgetGuide = "PencilStoreWidgetGuide";

    // Registers the template in this runtime (again when already registered).
    static void Register();
    // Plays the HUD's enter effect (TowerWidgetEnterFx) on an instance of the template.
    static void PlayEnterFx(Engine::GameObject* hud);
};

}  // namespace GameFeature::TowerWidgets
