#pragma once
// The game's two scenes and the project-wide installer, registered in the current
// engine runtime: "BootingScene" (the title: a sky, the tower's roof, the logo and the
// title presenter) and "TowerScene", loaded additively beneath the title's roof.
//
// The tower scene stands in for the tower that comes later: its context binds the
// framework (with the conflict popup), the transactor, the save system, the game event
// bus and the game services (with the scene reloader and the hand-over of a chosen
// cloud record), and it shows nothing of its own yet.
namespace App {

class GameScenes {
public:
    static void Register();
    // Loads the title as the single scene.
    static void LoadTitle();
};

}  // namespace App
