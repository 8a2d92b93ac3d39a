#pragma once
// The title's placement of the camera above the roof and its roof cats.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "GameBase/CatType.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class Camera;
class GameObject;
struct Prefab;
class Transform;
}
namespace Framework {
class SwfRandomSequenceLooper;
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
    static constexpr int RoofAnchorCount = 3;

    // A random integer in [min, maxExclusive); the engine's shared generator when empty.
    using RandomRange = std::function<int(int min, int maxExclusive)>;
    // A seated roof cat: its object and the looper that keeps its clip moving. The
    // looper is shared with the leaving cat's last tween, which releases it.
    using RoofCat = std::pair<Engine::Ref<Engine::GameObject>, std::shared_ptr<Framework::SwfRandomSequenceLooper>>;
    using RoofCatList = std::vector<RoofCat>;

    // The roof's world height for the record: one floor per cat, plus the move-in box
    // floor while fewer than 15 cats live in the tower.
    static float CalculateRoofY(const GameModels::UserData& userData);
    // Orthographic size for the screen; the camera's bottom edge 0.3 above the roof.
    static void ResetCameraProperties(Engine::Camera& worldCamera, float roofY);
    // 1 to 3 distinct cats of the record on distinct anchors 0 to 2 (one cat: it, on
    // anchor 0; two cats: one of them).
    static std::vector<std::pair<GameBase::CatType, int>> SampleCatsOnRoof(const GameModels::CatRepo& catRepo,
                                                                            const RandomRange& random = {});
    // Seats the sampled cats on the anchors (the children of root), each anchor popping
    // up from a squash. A single sampled cat is always the record's first cat, on
    // anchor 0, shown at once and popping up after 0.2 s; otherwise each cat waits
    // hidden for its own delay between 0.2 and 1.0 s and shows when its pop starts. A
    // cat whose clip cannot be had, or whose anchor is missing, is left out (logged).
    // The sample and the delays draw from the engine's shared generator.
    static void SpawnCatsOnRoof(const GameModels::CatRepo& catRepo, const Engine::Prefab& catTemplate, Engine::Transform* root,
                                RoofCatList& catInstances);
    // The template under parent with the cat's clip and a started looper of the roof
    // poses; a null object when the cat's clip cannot be had.
    static RoofCat InstantiateCat(GameBase::CatType catType, const Engine::Prefab& catTemplate, Engine::Transform* parent);
    // Each cat, after its own delay between 0.05 and 0.3 s, sinks and squashes away in
    // 0.2 s; then its looper lets the playing sequence end and the cat is destroyed.
    // The list is emptied at once.
    static void HideCatsOnRoof(RoofCatList& catInstances);
    // The title's roof-cat template: one object drawing a cat's clip, with its clip
    // controller.
    static std::shared_ptr<Engine::Prefab> MakeRoofCatTemplate();

    static constexpr int RoofCatSortingOrder = 20;  // above the roof's art
};

}  // namespace App
