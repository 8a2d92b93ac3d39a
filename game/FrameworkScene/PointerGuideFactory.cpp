/*
 * Shows a tappable guide at a position and removes it after the tap. Creation goes through
 * CreateAsync: it gets the template from the asset handle, waits for the interruption lock,
 * instantiates the layer and then attaches the callback. The layer fades itself in when enabled. A
 * tap marks it dismissed, fades it out and schedules its destruction, while the factory keeps a
 * weak reference to the latest layer for Last() and Dispose().
 */
#include "FrameworkScene/PointerGuideFactory.h"

#include "Core/Exceptions.h"
#include "FrameworkScene/InputLock.h"
#include "Framework/InterruptionLock.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Tweens/UITweens.h"

namespace Framework {

// --- layer --------------------------------------------------------------------------

void PointerGuideLayer::SetContainerPosition(float x, float y) {
    if (!_container) return;
    Engine::Vector3 p = _container->position();
    // The current z is written back, so the depth set in the template survives the move.
    _container->SetPosition({x, y, p.z});
}

void PointerGuideLayer::SetPointerDistance(float distance) {
    if (!_pointer) return;
    Engine::Transform* t = _pointer->transform();
    Engine::Vector3 p = t->localPosition();
    p.y = distance;
    t->SetLocalPosition(p);
}

void PointerGuideLayer::SetPointerAngle(float angle) {
    if (!_pointerContainer) return;
    Engine::Vector3 e = _pointerContainer->localEulerAngles();
    e.z = angle;
    _pointerContainer->SetLocalEulerAngles(e);
}

void PointerGuideLayer::SetVignetteSprite(std::shared_ptr<Engine::Sprite> sprite) {
    if (_vignetteImage) _vignetteImage->SetSprite(std::move(sprite));
}

void PointerGuideLayer::SetVignetteImageType(Core::ImageType imageType) {
    if (!_vignetteImage) return;
    switch (imageType) {
        case Core::ImageType::Sliced: _vignetteImage->SetType(Engine::Image::Type::Sliced); break;
        case Core::ImageType::Filled: _vignetteImage->SetType(Engine::Image::Type::Filled); break;
        // Any type other than Sliced and Filled is shown as Simple.
        default: _vignetteImage->SetType(Engine::Image::Type::Simple); break;
    }
}

void PointerGuideLayer::SetVignetteSize(Engine::Vector2 size) {
    if (_vignetteImage) _vignetteImage->rectTransform()->SetSizeDelta(size);
}

void PointerGuideLayer::ApplyCreateOption(const PointerGuideLayerCreateOption& option) {
    // Because 0 means "keep", a distance or angle of exactly 0 has to be set through the setter
    // itself.
    if (option.PointerDistance != 0) SetPointerDistance(option.PointerDistance);
    if (option.PointerAngle != 0) SetPointerAngle(option.PointerAngle);
    if (option.VignetteSprite) SetVignetteSprite(option.VignetteSprite);
    if (option.VignetteImageType.HasValue()) SetVignetteImageType(option.VignetteImageType.Value());
    if (option.VignetteSize.HasValue()) SetVignetteSize(option.VignetteSize.Value());
}

void PointerGuideLayer::OnEnable() {
    // A layer that was tapped and is then enabled again must not fade back in while its
    // destruction is pending.
    if (!_canvasGroup || _dismissed) return;
    // A fade still running would overwrite the alpha of 0 set next, so it is stopped first.
    Engine::Tweens::Kill(_canvasGroup, false);
    _canvasGroup->SetAlpha(0);
    (void)Engine::DOFade(*_canvasGroup, 1, 0.3f);
}

void PointerGuideLayer::OnDisable() {
    if (_canvasGroup) Engine::Tweens::Kill(_canvasGroup, false);
}

void PointerGuideLayer::HandleOnClick() {
    // One tap dismisses: further taps during the fade do nothing.
    if (_dismissed) return;
    _dismissed = true;
    // The callback moves to a local so that it can run last, after the dismissal is fully set up,
    // and the layer no longer holds what it captured.
    auto callback = std::move(_callback);
    _callback = nullptr;
    if (_canvasGroup) {
        Engine::Tweens::Kill(_canvasGroup, false);
        (void)Engine::DOFade(*_canvasGroup, 0, 0.6f);
    }
    // With the raycaster off, the fading layer stops catching taps meant for what lies beneath it.
    if (_raycaster) _raycaster->SetEnabled(false);
    // The object can be destroyed by someone else during the delay; the Ref then reads as null and
    // the second Destroy is skipped. The delay matches the 0.6 s fade, so the layer goes when it
    // has become invisible.
    Engine::Ref<Engine::GameObject> self(gameObject());
    [](Engine::Ref<Engine::GameObject> go) -> Engine::Task<void> {
        co_await Engine::Delay(0.6);
        if (go) Engine::Destroy(go.get());
    }(self).Forget();
    if (callback) callback();
}

// --- factory ------------------------------------------------------------------------

PointerGuideFactory::PointerGuideFactory(InputLock& inputLock, InterruptionLock& interruptionLock)
    : _inputLock(&inputLock), _interruptionLock(&interruptionLock), _assetHandle("PointerGuideLayer") {}

PointerGuideLayer* PointerGuideFactory::Create(const Engine::Prefab& prefab, Engine::Vector2 position) {
    Engine::GameObject* go = Engine::Instantiate(prefab);
    auto* layer = go->GetComponent<PointerGuideLayer>();
    if (!layer) {
        // The wrong instance is already in the scene and would stay there if the exception left
        // first.
        Engine::Destroy(go);
        throw Core::InvalidOperationException("The pointer guide template has no PointerGuideLayer.");
    }
    layer->SetContainerPosition(position.x, position.y);
    return layer;
}

Engine::Task<PointerGuideLayer*> PointerGuideFactory::CreateAsync(Engine::Vector2 position, std::function<void()> callback) {
    std::shared_ptr<Engine::Prefab> prefab;
    if (_assetHandle.IsLoaded()) {
        prefab = _assetHandle.Result();
    } else {
        // Input is locked while the template loads, and the scope ends with this block, before the
        // wait below. A long interruption therefore does not keep input locked on the guide's
        // behalf.
        auto scope = _inputLock->Lock();
        prefab = co_await _assetHandle.GetResultAsync();
    }
    if (!prefab) throw Core::InvalidOperationException("The pointer guide template could not be loaded.");
    co_await _interruptionLock->WaitAsync();
    PointerGuideLayer* layer = Create(*prefab, position);
    _inst = layer;
    // There is no await between creating the layer and this line, so no tap can arrive before the
    // callback is set.
    layer->AddOnClickCallback(std::move(callback));
    co_return layer;
}

void PointerGuideFactory::Create(Engine::Vector2 position, std::function<void()> callback) {
    CreateAsync(position, std::move(callback)).Forget();
}

void PointerGuideFactory::Create(Engine::Vector2 position, PointerGuideLayerCreateOption option,
                                 std::function<void()> callback) {
    // The lambda takes everything as parameters, not captures: parameters live in the coroutine's
    // frame, while captures would die with the temporary lambda at the first suspension.
    [](PointerGuideFactory* self, Engine::Vector2 pos, PointerGuideLayerCreateOption opt,
       std::function<void()> cb) -> Engine::Task<void> {
        PointerGuideLayer* layer = co_await self->CreateAsync(pos, std::move(cb));
        if (layer) layer->ApplyCreateOption(opt);
    }(this, position, std::move(option), std::move(callback)).Forget();
}

void PointerGuideFactory::Dispose() {
    // A layer that a tap has already destroyed reads as null here, so Dispose may come after the
    // dismissal.
    if (PointerGuideLayer* layer = _inst.get()) Engine::Destroy(layer->gameObject());
    _inst.reset();
}

}  // namespace Framework
