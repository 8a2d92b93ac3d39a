#pragma once
// The templates of the cats and of their floors ("boxes"), queued during the title
// scene and taken by the tower.
#include <memory>

#include "GameAsset/CatAssociatedAssetCache.h"
#include "engine/Animation/VectorAnimation.h"
#include "engine/Scene/Prefab.h"

namespace GameAsset {

class BoxPrefabCache {
public:
    static void Queue(GameBase::CatType cat) { Cache().Queue(cat); }
    static void Queue(GameBase::CatTypeBitField cats) { Cache().Queue(cats); }
    // The tower takes each floor template once (clear = true).
    static std::shared_ptr<Engine::Prefab> Get(GameBase::CatType cat, bool clear) { return Cache().Get(cat, clear); }
    static CatAssociatedAssetCache<Engine::Prefab>& Cache();
};

class CatPrefabCache {
public:
    static void Queue(GameBase::CatType cat) { Cache().Queue(cat); }
    static void Queue(GameBase::CatTypeBitField cats) { Cache().Queue(cats); }
    // Cat templates are always kept.
    static std::shared_ptr<Engine::Prefab> Get(GameBase::CatType cat) { return Cache().Get(cat, false); }
    // The cat's animation clip, the asset at the cat's clip address; kept like the template.
    static std::shared_ptr<Engine::VectorAnimationAsset> GetClip(GameBase::CatType cat) { return ClipCache().Get(cat, false); }
    static CatAssociatedAssetCache<Engine::Prefab>& Cache();
    static CatAssociatedAssetCache<Engine::VectorAnimationAsset>& ClipCache();
};

}  // namespace GameAsset
