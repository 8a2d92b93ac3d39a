/*
 * Lends touch blockers out and takes them back after a fade. A block once made stays in
 * _touchBlocks, and its index there is its identity: Rent takes an index from _rentableList or
 * makes a new block, while Return looks the index up and either parks the block at once or lists
 * it in _waitingForReturn until its fade ends. Parked blocks sit under an inactive object that
 * survives scene loads. The manager keeps one pool per runtime.
 */
#include "FrameworkScene/TouchBlockPool.h"

#include "Core/Exceptions.h"
#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "engine/Core/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Tweens/UITweens.h"

namespace Framework {

namespace {
// The pool of the current runtime.
struct PoolState {
    std::unique_ptr<TouchBlockPool> Pool;
};
}  // namespace

TouchBlockPool& TouchBlockPoolManager::Instance() {
    auto& slot = Engine::Runtime::Current().Get<PoolState>().Pool;
    // A pool that reports itself destroyed is replaced by a new, empty one.
    if (!slot || slot->IsDestroyed()) slot = std::make_unique<TouchBlockPool>();
    return *slot;
}

// --- blocks -------------------------------------------------------------------------

void TouchBlockPool::TouchBlock::EnableRaycast() const {
    if (auto* image = _image.get()) image->SetRaycastTarget(true);
}
void TouchBlockPool::TouchBlock::DisableRaycast() const {
    if (auto* image = _image.get()) image->SetRaycastTarget(false);
}
void TouchBlockPool::TouchBlock::SetAlpha0() const {
    if (auto* image = _image.get()) {
        Engine::Color c = image->color();
        c.a = 0;
        image->SetColor(c);
    }
}
void TouchBlockPool::TouchBlock::FadeIn(float duration) const {
    // Starting from 0 each time makes a reused block appear the same way as a new one.
    SetAlpha0();
    (void)DOAlpha(_initialAlpha, duration);
}
Engine::Tween TouchBlockPool::TouchBlock::FadeOut(float duration) const {
    Engine::Image* image = _image.get();
    if (!image) return {};
    // Stops a fade-in that is still running, which would otherwise pull the alpha back up.
    Engine::Tweens::Kill(image, false);
    // The empty tween tells Return that there is nothing to wait for, as with a block rented
    // invisible.
    if (image->color().a == 0) return {};
    return DOAlpha(0, duration);
}
bool TouchBlockPool::TouchBlock::IsFading() const {
    Engine::Image* image = _image.get();
    return image && Engine::Tweens::IsTweening(image, true);
}
Engine::Tween TouchBlockPool::TouchBlock::DOAlpha(float endValue, float duration) const {
    Engine::Image* image = _image.get();
    if (!image) return {};
    return Engine::DOFade(*image, endValue, duration);
}

// --- pool ---------------------------------------------------------------------------

TouchBlockPool::TouchBlockPool() : _assetHandle("TouchBlock") {
    _touchBlocks.reserve(4);
    _assetHandle.Prewarm();
    Engine::GameObject* go = Engine::GameObject::Create("TouchBlockPool");
    Engine::DontDestroyOnLoad(go);
    // Inactive, so that blocks parked under it are neither drawn nor touchable.
    go->SetActive(false);
    _pool = go->transform();
    _handleOnFadeOutComplete = [this] { HandleOnFadeOutComplete(); };
}

TouchBlockPool::TouchBlock TouchBlockPool::Instantiate(Engine::Transform* parent) {
    std::shared_ptr<Engine::Prefab> prefab = _assetHandle.Result();
    if (!prefab) throw Core::InvalidOperationException("The touch block template could not be loaded.");
    Engine::GameObject* go = Engine::Instantiate(*prefab, parent);
    go->SetName("TouchBlock");
    TouchBlock block;
    block.Transform = go->transform();
    block._image = go->GetComponent<Engine::Image>();
    if (!block._image) throw Core::InvalidOperationException("The touch block template has no image.");
    // Read before any fade changes it; FadeIn brings the image back to this value.
    block._initialAlpha = block._image->color().a;
    if (auto* button = go->GetComponent<Engine::Button>()) {
        // The listener looks for the handler at click time, from wherever the block then stands,
        // so the one added here also serves later rentals.
        Engine::Ref<Engine::GameObject> self(go);
        button->onClick.AddListener([self] {
            if (IBackKeyHandler* handler = BackKeyHandlerUtils::GetNearestBackKeyHandler(self.get()))
                (void)handler->Invoke();
        });
    }
    return block;
}

Engine::Transform* TouchBlockPool::Rent(bool visible, Engine::Transform* parent) {
    TouchBlock block;
    if (_rentableList.empty()) {
        block = Instantiate(parent);
        _touchBlocks.push_back(block);
    } else {
        int index = _rentableList.back();
        _rentableList.pop_back();
        block = _touchBlocks[static_cast<std::size_t>(index)];
        block.Transform->SetParent(parent, false);
        // Undoes the switch-off made by Return, which a new block has not been through.
        block.EnableRaycast();
    }
    // An invisible block has its alpha cleared but keeps its raycast flag, so it can still take
    // touches.
    if (visible) block.FadeIn(0.15f);
    else block.SetAlpha0();
    return block.Transform.get();
}

int TouchBlockPool::GetCorrespondingTouchBlock(const Engine::Transform* transform) const {
    for (std::size_t i = 0; i < _touchBlocks.size(); ++i)
        if (_touchBlocks[i].Transform.get() == transform) return static_cast<int>(i);
    return -1;
}

void TouchBlockPool::Return(Engine::Transform* inst) {
    int index = GetCorrespondingTouchBlock(inst);
    if (index < 0) {
        throw Core::KeyNotFoundException("Not a rented touch block: " +
                                         (inst && inst->gameObject() ? inst->gameObject()->GetName() : "null"));
    }
    const TouchBlock& block = _touchBlocks[static_cast<std::size_t>(index)];
    // Touches pass at once, while the image may take another 0.15 s to fade.
    block.DisableRaycast();
    Engine::Tween fade = block.FadeOut(0.15f);
    if (fade) {
        // Not listed as rentable until the fade ends, so Rent cannot hand out a block that is
        // still fading out.
        _waitingForReturn.push_back(index);
        fade.OnComplete(_handleOnFadeOutComplete);
    } else {
        block.Transform->SetParent(_pool.get(), false);
        _rentableList.push_back(index);
    }
}

void TouchBlockPool::HandleOnFadeOutComplete() {
    // The callback does not say which block finished, so all waiting ones are checked. Going
    // backwards keeps the positions still to visit valid after an erase: with {0, 2} waiting and
    // block 2 done, position 1 is erased and position 0 is checked next.
    for (int i = static_cast<int>(_waitingForReturn.size()) - 1; i >= 0; --i) {
        int index = _waitingForReturn[static_cast<std::size_t>(i)];
        const TouchBlock& block = _touchBlocks[static_cast<std::size_t>(index)];
        if (block.IsFading()) continue;
        if (block.Transform && _pool) block.Transform->SetParent(_pool.get(), false);
        _waitingForReturn.erase(_waitingForReturn.begin() + i);
        _rentableList.push_back(index);
    }
}

}  // namespace Framework
