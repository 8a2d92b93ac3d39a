#include "GameAsset/PrefabCaches.h"

namespace GameAsset {

using GameBase::CatTypeUtils;

CatAssociatedAssetCache<Engine::Prefab>& BoxPrefabCache::Cache() {
    static CatAssociatedAssetCache<Engine::Prefab> cache(&CatTypeUtils::GetBoxAddress);
    return cache;
}

CatAssociatedAssetCache<Engine::Prefab>& CatPrefabCache::Cache() {
    static CatAssociatedAssetCache<Engine::Prefab> cache(&CatTypeUtils::GetCatAddress);
    return cache;
}

CatAssociatedAssetCache<Engine::VectorAnimationAsset>& CatPrefabCache::ClipCache() {
    static CatAssociatedAssetCache<Engine::VectorAnimationAsset> cache(&CatTypeUtils::GetCatClipAddress);
    return cache;
}

}  // namespace GameAsset
