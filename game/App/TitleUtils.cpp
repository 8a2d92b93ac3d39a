#include "App/TitleUtils.h"

#include <algorithm>
#include <array>

#include "Core/CameraOrthoSizeCalculator.h"
#include "GameBase/TowerLayoutCalculator.h"
#include "GameModels/CatRepo.h"
#include "GameModels/UserData.h"
#include "engine/Core/Random.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Transform.h"

namespace App {

float TitleUtils::CalculateRoofY(const GameModels::UserData& userData) {
    const int cats = userData.CatRepo->Count();
    return GameBase::TowerLayoutCalculator::CalculateRoofWorldY(cats + (cats < MaxCatCount ? 1 : 0));
}

void TitleUtils::ResetCameraProperties(Engine::Camera& worldCamera, float roofY) {
    const float size = Core::CameraOrthoSizeCalculator::Calculate();
    Engine::Vector3 p = worldCamera.transform()->position();
    p.y = size + roofY + 0.3f;
    worldCamera.transform()->SetPosition(p);
    worldCamera.SetOrthographicSize(size);
}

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
    const int a = std::min(range(0, count), 3);
    const int n = a < 2 ? 1 : a;
    std::array<bool, 3> anchorUsed{};
    std::vector<int> catsTaken;
    while (static_cast<int>(out.size()) < n) {
        const int anchor = range(0, 3);
        if (anchorUsed[anchor]) continue;
        const int cat = range(0, count);
        if (std::find(catsTaken.begin(), catsTaken.end(), cat) != catsTaken.end()) continue;
        anchorUsed[anchor] = true;
        catsTaken.push_back(cat);
        out.emplace_back(catRepo[cat].Type, anchor);
    }
    return out;
}

}  // namespace App
