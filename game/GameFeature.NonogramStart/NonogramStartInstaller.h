#pragma once
// Binds what a nonogram level needs in the tower scene's container, in this order: the
// level's result screen manager, the game starter (levels made under the scene's
// activity root), the start flow (as INonogramGameStartFlow), the level's servant and
// its exit; registers the level's templates and points the level's way back to the
// tower at this scene.
namespace Engine {
class DiContainer;
}

namespace GameFeature::NonogramStart {

class NonogramStartInstaller {
public:
    static void Install(Engine::DiContainer& container);
};

}  // namespace GameFeature::NonogramStart
