#pragma once
// Popups the tower opens whose features are not built yet ("NewCatPopup",
// "NonogramDifficultySelector", "MissionInfoPopup", "NotEnoughPencilPopup"): each
// address that has no template of its own gets a card of the UI kit with its name and a
// close button, so that the routes that open them can be seen and left.
namespace TowerScene {

class StandInPopups {
public:
    // Registers a stand-in for each of those addresses that nothing registered.
    static void RegisterMissing();
};

}  // namespace TowerScene
