#include "GameAsset/PrefabCaches.h"
#include "engine/Core/Runtime.h"

namespace GameAsset {

using GameBase::CatTypeUtils;

namespace {
// The caches of the current runtime.
struct Caches {
    CatAssociatedAssetCache<Engine::Prefab> Boxes{&CatTypeUtils::GetBoxAddress};
    CatAssociatedAssetCache<Engine::Prefab> Cats{&CatTypeUtils::GetCatAddress};
    CatAssociatedAssetCache<Engine::VectorAnimationAsset> CatClips{&CatTypeUtils::GetCatClipAddress};
};
Caches& S() { return Engine::Runtime::Current().Get<Caches>(); }
}  // namespace

CatAssociatedAssetCache<Engine::Prefab>& BoxPrefabCache::Cache() { return S().Boxes; }

CatAssociatedAssetCache<Engine::Prefab>& CatPrefabCache::Cache() { return S().Cats; }

CatAssociatedAssetCache<Engine::VectorAnimationAsset>& CatPrefabCache::ClipCache() { return S().CatClips; }

}  // namespace GameAsset
