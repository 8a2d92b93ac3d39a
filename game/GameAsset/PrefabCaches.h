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
    // The animation clip of the cat template's vector animation (the template is the one
    // source of a cat's look), read once per cat and kept. Null, logged, when the
    // template does not load or has no vector animation.
    static std::shared_ptr<Engine::VectorAnimationAsset> GetClip(GameBase::CatType cat);
    static CatAssociatedAssetCache<Engine::Prefab>& Cache();
};

}  // namespace GameAsset
