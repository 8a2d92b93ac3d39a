#pragma once
// What the tutorials need in a scene: the effect catalogue, the action-button tour and
// the story screens registered by address, and a story player bound (with its dialog
// stage) when the scene has none.
namespace Engine {
class DiContainer;
}

namespace GameFeature::NonogramTutorial {

class NonogramTutorialInstaller {
public:
    static void Install(Engine::DiContainer& container);
};

}  // namespace GameFeature::NonogramTutorial
