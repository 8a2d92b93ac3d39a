#pragma once
// Binds the chores into the tower scene's container: the bootstrap daemon (made with
// the scene's services), the runner as IChoreRunner, the activity template, the chore
// pictures and dust templates, and the bubble-show daemon on the tower's object once
// the scene is up.
namespace Engine {
class DiContainer;
}

namespace GameFeature::ChoreGame {

class ChoreInstaller {
public:
    static void Install(Engine::DiContainer& container);
    // The pictures, icons, dust templates and the sparkle effect the chore table names.
    static void RegisterAssets();
};

}  // namespace GameFeature::ChoreGame
