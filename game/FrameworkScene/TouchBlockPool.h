#pragma once
// The pool of full-screen touch blockers that stand behind popups. A blocker is rented
// as child 0 of a popup container, dimmed (faded in to its template alpha in 0.15 s) or
// transparent, and takes every touch that misses the popup: a tap on it is the
// container's back key. Returned blockers fade out (when visible) and are then parked
// under an inactive object that survives scene loads, to be rented again (the last
// returned first).
#include <functional>
#include <memory>
#include <vector>

#include "CoreScene/AddressableAssetHandle.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Tween/Tween.h"

namespace Engine {
class Image;
class Transform;
}

namespace Framework {

class TouchBlockPool {
public:
    struct TouchBlock {
        Engine::Ref<Engine::Transform> Transform;
        Engine::Ref<Engine::Image> _image;
        float _initialAlpha = 1;

        void EnableRaycast() const;
        void DisableRaycast() const;
        void SetAlpha0() const;
        void FadeIn(float duration) const;
        // A tween to alpha 0, or none when the block is already transparent.
        Engine::Tween FadeOut(float duration) const;
        bool IsFading() const;
        Engine::Tween DOAlpha(float endValue, float duration) const;
    };

    TouchBlockPool();
    TouchBlockPool(const TouchBlockPool&) = delete;
    TouchBlockPool& operator=(const TouchBlockPool&) = delete;

    Engine::Transform* Rent(bool visible, Engine::Transform* parent);
    // A transform that is not a rented block throws KeyNotFoundException.
    void Return(Engine::Transform* inst);
    bool IsDestroyed() const { return !_pool; }

    // Tests and diagnostics.
    int RentableCount() const { return static_cast<int>(_rentableList.size()); }
    int WaitingCount() const { return static_cast<int>(_waitingForReturn.size()); }
    int BlockCount() const { return static_cast<int>(_touchBlocks.size()); }
    Engine::Transform* PoolTransform() const { return _pool.get(); }

private:
    TouchBlock Instantiate(Engine::Transform* parent);
    int GetCorrespondingTouchBlock(const Engine::Transform* transform) const;
    void HandleOnFadeOutComplete();

    Core::AddressableAssetHandle<Engine::Prefab> _assetHandle;
    Engine::Ref<Engine::Transform> _pool;
    std::vector<TouchBlock> _touchBlocks;
    std::vector<int> _rentableList;
    std::vector<int> _waitingForReturn;
    std::function<void()> _handleOnFadeOutComplete;
};

class TouchBlockPoolManager {
public:
    // The current Engine::Runtime's pool; made on first use and again whenever the
    // previous pool object is gone.
    static TouchBlockPool& Instance();
};

}  // namespace Framework
