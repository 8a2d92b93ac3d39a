#pragma once
// The title's placement of the camera above the roof and its roof cats.
#include <functional>
#include <utility>
#include <vector>

#include "GameBase/CatType.h"

namespace Engine {
class Camera;
class GameObject;
class Transform;
}
namespace GameModels {
class CatRepo;
class UserData;
}

namespace App {

class TitleUtils {
public:
    // The poses a roof cat cycles through, by weight.
    static constexpr const char* _sequenceNames[3] = {"Sit_Idle", "Sit_Yawn", "Sit_Bug"};
    static constexpr int _sequenceWeights[3] = {100, 20, 5};
    static constexpr int MaxCatCount = 15;

    // A random integer in [min, maxExclusive); the engine's shared generator when empty.
    using RandomRange = std::function<int(int min, int maxExclusive)>;

    // The roof's world height for the record: one floor per cat, plus the move-in box
    // floor while fewer than 15 cats live in the tower.
    static float CalculateRoofY(const GameModels::UserData& userData);
    // Orthographic size for the screen; the camera's bottom edge 0.3 above the roof.
    static void ResetCameraProperties(Engine::Camera& worldCamera, float roofY);
    // 1 to 3 distinct cats of the record on distinct anchors 0 to 2 (one cat: it, on
    // anchor 0; two cats: one of them).
    static std::vector<std::pair<GameBase::CatType, int>> SampleCatsOnRoof(const GameModels::CatRepo& catRepo,
                                                                            const RandomRange& random = {});
};

}  // namespace App
