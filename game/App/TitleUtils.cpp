/*
 * Places the title's roof and camera and manages the cats that sit there. SpawnCatsOnRoof draws
 * cats and seats, builds each cat from the shared template with its own clip and looper, and pops
 * its anchor into shape. The caller's list then holds each cat with its looper until
 * HideCatsOnRoof animates them out, passes the loopers to the closing tweens and empties the list.
 */
#include "App/TitleUtils.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "Core/CameraOrthoSizeCalculator.h"
#include "FrameworkScene/SwfRandomSequenceLooper.h"
#include "GameAsset/PrefabCaches.h"
#include "GameBase/TowerLayoutCalculator.h"
#include "GameModels/CatRepo.h"
#include "GameModels/UserData.h"
#include "engine/Animation/VectorAnimation.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Transform.h"
#include "engine/Tween/TransformTweens.h"

namespace App {

// Counts one place more than the cats owned until the maximum is reached: 4 cats are laid out as
// 5, while a full tower gets no extra place.
float TitleUtils::CalculateRoofY(const GameModels::UserData& userData) {
    const int cats = userData.CatRepo->Count();
    return GameBase::TowerLayoutCalculator::CalculateRoofWorldY(cats + (cats < MaxCatCount ? 1 : 0));
}

void TitleUtils::ResetCameraProperties(Engine::Camera& worldCamera, float roofY) {
    const float size = Core::CameraOrthoSizeCalculator::Calculate();
    Engine::Vector3 p = worldCamera.transform()->position();
    // Puts the camera one orthographic size plus 0.3 above the roof: size 5 with the roof at 12
    // gives y 17.3. x and z stay as they are.
    p.y = size + roofY + 0.3f;
    worldCamera.transform()->SetPosition(p);
    worldCamera.SetOrthographicSize(size);
}

// Returns pairs of cat type and seat index, with no cat and no seat used twice. A caller can pass
// its own random function to make the draw repeatable; an empty one falls back to the engine's
// generator.
std::vector<std::pair<GameBase::CatType, int>> TitleUtils::SampleCatsOnRoof(const GameModels::CatRepo& catRepo,
                                                                             const RandomRange& random) {
    auto range = [&](int min, int maxExclusive) { return random ? random(min, maxExclusive) : Engine::Random::Range(min, maxExclusive); };
    std::vector<std::pair<GameBase::CatType, int>> out;
    const int count = catRepo.Count();
    if (count <= 0) return out;
    if (count == 1) {
        out.emplace_back(catRepo[0].Type, 0);
        return out;
    }
    // With 5 cats the draw is 0 to 4: 0 or 1 seats one cat, 2 seats two, and 3 or 4 seats three.
    // With 2 cats it is 0 or 1, so one cat sits.
    const int a = std::min(range(0, count), 3);
    const int n = a < 2 ? 1 : a;
    std::array<bool, 3> anchorUsed{};
    std::vector<int> catsTaken;
    // Redraws until enough distinct pairs are found. It can finish because the target is at most
    // 3, the number of seats, and below the number of cats.
    while (static_cast<int>(out.size()) < n) {
        const int anchor = range(0, 3);
        if (anchorUsed[anchor]) continue;
        const int cat = range(0, count);
        // A repeated cat discards the seat drawn with it too; both are marked as used only once
        // the pair is accepted.
        if (std::find(catsTaken.begin(), catsTaken.end(), cat) != catsTaken.end()) continue;
        anchorUsed[anchor] = true;
        catsTaken.push_back(cat);
        out.emplace_back(catRepo[cat].Type, anchor);
    }
    return out;
}

namespace {
// A uniform draw in [min, max] from the engine's shared generator.
float Uniform(float min, float max) { return min + Engine::Random::Value() * (max - min); }

// The anchor squashes to (1.2 × its x scale, 0.4) and pops back to (x scale, 1, 1).
Engine::Tweener<Engine::Vector3> PopAnchor(Engine::Transform& anchor, float delay) {
    // The squash applies at once and only the pop waits for the delay. Keeping the sign of x
    // preserves a mirrored anchor: x -1 squashes to -1.2 and settles at -1.
    const Engine::Vector3 scale = anchor.localScale();
    anchor.SetLocalScale({1.2f * scale.x, 0.4f, scale.z});
    return Engine::DOScale(anchor, Engine::Vector3{scale.x, 1, 1}, 0.4f).SetEase(Engine::Ease::OutBack).SetDelay(delay);
}
}  // namespace

// Gives back an empty pair on failure, so callers test the first member. The clip is fetched
// before anything is instantiated, which leaves nothing to undo when it is missing.
TitleUtils::RoofCat TitleUtils::InstantiateCat(GameBase::CatType catType, const Engine::Prefab& catTemplate,
                                               Engine::Transform* parent) {
    auto clip = GameAsset::CatPrefabCache::GetClip(catType);  // logged when missing
    if (!clip) return {};
    Engine::GameObject* go = Engine::Instantiate(catTemplate, parent);
    if (!go) return {};
    auto* renderer = go->GetComponentInChildren<Engine::VectorClip>(true);
    auto* controller = go->GetComponentInChildren<Engine::VectorClipController>(true);
    if (!renderer || !controller) {
        Engine::Log::Error("The roof-cat template has no vector clip and controller");
        // Removes the half-built cat so that it does not stay on its anchor.
        Engine::DestroyImmediate(go);
        return {};
    }
    renderer->SetAsset(std::move(clip));
    controller->SetClip(renderer);
    auto looper = std::make_shared<Framework::SwfRandomSequenceLooper>(controller);
    // Names and weights are matched by position, so the two arrays must stay in step.
    looper->SetSequences(std::vector<std::string>(std::begin(_sequenceNames), std::end(_sequenceNames)),
                         std::vector<int>(std::begin(_sequenceWeights), std::end(_sequenceWeights)));
    looper->Play();
    return {Engine::Ref<Engine::GameObject>(go), std::move(looper)};
}

void TitleUtils::SpawnCatsOnRoof(const GameModels::CatRepo& catRepo, const Engine::Prefab& catTemplate, Engine::Transform* root,
                                 RoofCatList& catInstances) {
    if (!root) {
        Engine::Log::Error("The roof has no cat anchors");
        return;
    }
    // An empty record yields no samples, and nothing is spawned.
    const auto samples = SampleCatsOnRoof(catRepo);
    auto anchorAt = [root](int index) -> Engine::Transform* {
        if (index < root->childCount()) return root->GetChild(index);
        Engine::Log::Error("The roof has no cat anchor " + std::to_string(index));
        return nullptr;
    };
    if (samples.size() == 1) {
        // Whatever the sample drew, the single seat goes to the record's first cat.
        Engine::Transform* anchor = anchorAt(0);
        if (!anchor) return;
        RoofCat cat = InstantiateCat(catRepo[0].Type, catTemplate, anchor);
        if (!cat.first) return;
        PopAnchor(*anchor, 0.2f);
        catInstances.push_back(std::move(cat));
        return;
    }
    for (const auto& [type, index] : samples) {
        Engine::Transform* anchor = anchorAt(index);
        // A missing seat or a failed cat skips that entry alone; the others are still seated.
        if (!anchor) continue;
        RoofCat cat = InstantiateCat(type, catTemplate, anchor);
        if (!cat.first) continue;
        // Hidden until its pop begins, so the cat is not seen waiting on a squashed anchor for up
        // to a second. The single cat above is visible from the start.
        cat.first->SetActive(false);
        // A copy, because the pair itself is moved into the list below.
        const Engine::Ref<Engine::GameObject> shown = cat.first;
        PopAnchor(*anchor, Uniform(0.2f, 1.0f)).OnStart([shown] {
            if (Engine::GameObject* go = shown.get()) go->SetActive(true);
        });
        catInstances.push_back(std::move(cat));
    }
}

void TitleUtils::HideCatsOnRoof(RoofCatList& catInstances) {
    for (RoofCat& entry : catInstances) {
        Engine::GameObject* go = entry.first.get();
        if (!go) continue;  // gone with its scene already
        const float delay = Uniform(0.05f, 0.3f);
        Engine::Transform& t = *go->transform();
        // Ends earlier tweens on the cat's own transform so they do not compete with the two
        // below. The pop belongs to the anchor and is not affected.
        Engine::Tweens::Kill(&t);
        Engine::DOLocalMoveY(t, -0.6f, 0.2f).SetEase(Engine::Ease::InBack).SetDelay(delay);
        // The looper rides with the last tween: released when it ends, however it ends.
        auto looper = entry.second;
        const Engine::Ref<Engine::GameObject> cat = entry.first;
        // Shares the delay and duration of the move, so the cat sinks and flattens together, and
        // is destroyed at the end.
        Engine::DOScale(t, Engine::Vector3{1, 0.4f, 1}, 0.2f)
            .SetEase(Engine::Ease::InBack)
            .SetDelay(delay)
            .OnComplete([cat, looper] {
                if (looper) looper->DisposeWithoutStop();
                if (Engine::GameObject* g = cat.get()) Engine::Destroy(g);
            });
    }
    // Emptied while the tweens still run; the callbacks hold what they need, and a second call
    // finds no cats to hide.
    catInstances.clear();
}

std::shared_ptr<Engine::Prefab> TitleUtils::MakeRoofCatTemplate() {
    return std::make_shared<Engine::Prefab>("RoofCat", [](Engine::GameObject& root) {
        auto* renderer = root.AddComponent<Engine::VectorClip>();
        renderer->SetSortingOrder(RoofCatSortingOrder);
        // The clip has no asset yet; InstantiateCat sets it for each cat and then hands the clip
        // to the controller again.
        root.AddComponent<Engine::VectorClipController>()->SetClip(renderer);
    });
}

}  // namespace App
