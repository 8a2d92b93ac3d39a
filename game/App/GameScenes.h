#pragma once
// The game's two scenes and the project-wide installer, registered in the current
// engine runtime: "BootingScene" (the title: a sky, the tower's roof, the logo and the
// title presenter) and "TowerScene", loaded additively beneath the title's roof.
//
// The tower scene's context binds the shell's shared services: the framework (with the
// conflict popup), the transactor, the save system, the game event bus and the game
// services, then what the tower composer adds (the tower's own installers and scene
// objects), then the scene reloader (unless the composer bound it) and the hand-over of
// a chosen cloud record. Without a composer the tower scene is those services alone.
#include <functional>
#include <memory>

namespace Engine {
class SceneContext;
}
namespace Framework {
class SystemContainer;
}

namespace App {

class GameScenes {
public:
    // Adds the tower's installers to the scene context (after the shell's) and builds
    // the tower's scene objects; called while the tower scene is built.
    using TowerComposer = std::function<void(Engine::SceneContext& context, const std::shared_ptr<Framework::SystemContainer>& system)>;

    static void Register();
    // The composer of the current engine runtime's tower scene (empty: none).
    static void SetTowerComposer(TowerComposer composer);
    // Loads the title as the single scene.
    static void LoadTitle();
};

}  // namespace App
