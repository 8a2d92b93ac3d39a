#pragma once
// The game's scenes with the real tower: the app shell's title and tower scene, with
// the tower's composition added to the tower scene (the shared popup flows after the
// game services, the world objects' tap bus, the tower's installer, and the scene
// objects: the tower actor, the HUD's canvas, the start-up and the focus sentinel).
namespace TowerScene {

class TowerScenes {
public:
    // Registers the scenes in the current engine runtime (App::GameScenes::Register and
    // the tower's composer), and the stand-in popups of features not built yet.
    static void Register();
};

}  // namespace TowerScene
