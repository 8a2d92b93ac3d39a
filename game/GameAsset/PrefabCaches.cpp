#include "GameAsset/PrefabCaches.h"
#include "engine/Core/Runtime.h"

#include <array>

#include "Core/Exceptions.h"
#include "engine/Scene/GameObject.h"

namespace GameAsset {

using GameBase::CatTypeUtils;

namespace {
// The caches of the current runtime.
struct Caches {
    CatAssociatedAssetCache<Engine::Prefab> Boxes{&CatTypeUtils::GetBoxAddress};
    CatAssociatedAssetCache<Engine::Prefab> Cats{&CatTypeUtils::GetCatAddress};
    // Each cat's clip, read once from its template's vector animation.
    std::array<std::shared_ptr<Engine::VectorAnimationAsset>, GameBase::CatTypeUtils::Count> Clips;
};
Caches& S() { return Engine::Runtime::Current().Get<Caches>(); }
}  // namespace

CatAssociatedAssetCache<Engine::Prefab>& BoxPrefabCache::Cache() { return S().Boxes; }

std::shared_ptr<Engine::VectorAnimationAsset> CatPrefabCache::GetClip(GameBase::CatType cat) {
    const auto index = static_cast<std::size_t>(cat);
    if (index >= S().Clips.size()) throw Core::ArgumentOutOfRangeException("catType", static_cast<int>(index));
    auto& clip = S().Clips[index];
    if (clip) return clip;
    const auto prefab = Get(cat);
    if (!prefab) return nullptr;
    // The template is built under an inactive holder, so none of its components wake,
    // and dropped again once its clip is read.
    Engine::GameObject* holder = Engine::GameObject::Create("CatClipReader");
    holder->SetActive(false);
    try {
        Engine::GameObject* root = Engine::Instantiate(*prefab, holder->transform());
        if (const auto* animation = root ? root->GetComponentInChildren<Engine::VectorClip>(true) : nullptr)
            clip = animation->asset();
    } catch (...) {
        Engine::DestroyImmediate(holder);
        throw;
    }
    Engine::DestroyImmediate(holder);
    if (!clip) Cache().Logger().Error(CatTypeUtils::GetCatAddress(cat) + ": the template has no vector animation clip");
    return clip;
}
CatAssociatedAssetCache<Engine::Prefab>& CatPrefabCache::Cache() { return S().Cats; }

}  // namespace GameAsset
