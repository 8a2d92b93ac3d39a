#pragma once
// The Otherland's part of the tower scene: the stage manager, the new mark, the advance
// sequence and the activity starter, each one per scene and shared by its users, a
// divine message player when the scene has none, and the controller that each entrance
// view in the lobby gets once it is built.
namespace Engine {
class DiContainer;
}

namespace GameFeature::Otherland {

class OtherlandInstaller {
public:
    static void Install(Engine::DiContainer& container);
};

}  // namespace GameFeature::Otherland
