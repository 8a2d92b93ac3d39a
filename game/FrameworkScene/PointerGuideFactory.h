#pragma once
// The tutorial pointer guide: a vignette and a pointer placed over a target in the
// world; a tap on it runs a callback and dismisses it (0.6 s fade). A guide is never
// shown while a story or scripted sequence holds the interruption lock.
#include <functional>
#include <memory>

#include "CoreScene/AddressableAssetHandle.h"
#include "Core/OptionalImageType.h"
#include "Core/OptionalVector2.h"
#include "engine/Core/Math.h"
#include "engine/Reactive/IDisposable.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class CanvasGroup;
class GraphicRaycaster;
class Image;
class Transform;
}

namespace Framework {

class InputLock;
class InterruptionLock;

struct PointerGuideLayerCreateOption {
    float PointerDistance = 0;  // 0 keeps the template's value
    float PointerAngle = 0;     // degrees; 0 keeps the template's value
    std::shared_ptr<Engine::Sprite> VignetteSprite;
    Core::OptionalImageType VignetteImageType;
    Core::OptionalVector2 VignetteSize;
};

class PointerGuideLayer : public Engine::Component {
public:
    Engine::Transform* _container = nullptr;
    Engine::CanvasGroup* _canvasGroup = nullptr;
    Engine::GraphicRaycaster* _raycaster = nullptr;
    Engine::Image* _vignetteImage = nullptr;
    Engine::Image* _pointer = nullptr;
    Engine::Transform* _pointerContainer = nullptr;

    void SetContainerPosition(float x, float y);
    void SetPointerDistance(float distance);
    void SetPointerAngle(float angle);
    void SetVignetteSprite(std::shared_ptr<Engine::Sprite> sprite);
    void SetVignetteImageType(Core::ImageType imageType);
    void SetVignetteSize(Engine::Vector2 size);
    void AddOnClickCallback(std::function<void()> callback) { _callback = std::move(callback); }
    void ApplyCreateOption(const PointerGuideLayerCreateOption& option);
    void HandleOnClick();
    bool IsDismissed() const { return _dismissed; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::function<void()> _callback;
    bool _dismissed = false;
};

class PointerGuideFactory final : public Engine::IDisposable {
public:
    PointerGuideFactory(InputLock& inputLock, InterruptionLock& interruptionLock);

    void Prewarm() { _assetHandle.Prewarm(); }
    Engine::Task<PointerGuideLayer*> CreateAsync(Engine::Vector2 position, std::function<void()> callback);
    void Create(Engine::Vector2 position, std::function<void()> callback);
    void Create(Engine::Vector2 position, PointerGuideLayerCreateOption option, std::function<void()> callback);
    static PointerGuideLayer* Create(const Engine::Prefab& prefab, Engine::Vector2 position);
    void Dispose() override;
    PointerGuideLayer* Last() const { return _inst.get(); }

private:
    InputLock* _inputLock;
    InterruptionLock* _interruptionLock;
    Core::AddressableAssetHandle<Engine::Prefab> _assetHandle;
    Engine::Ref<PointerGuideLayer> _inst;
};

}  // namespace Framework
