/*
 * Builds a UI canvas object while it is inactive, configures it and switches it on at the end. The
 * camera comes from CameraRegistry, so creating a canvas can set off that registry's scene scan.
 */
#include "CoreScene/CanvasFactory.h"

#include "CoreScene/CameraRegistry.h"
#include "CoreScene/LayerIndex.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Canvas.h"

namespace Core {

Engine::RectTransform* CanvasFactory::Create(int sortingOrder, Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("");
    LayerIndexUtils::SetLayer(*go, LayerIndex::UI);
    // Inactive before the components are added, so they become active only once all their settings
    // are in place.
    go->SetActive(false);
    if (parent) go->transform()->SetParent(parent, false);
    auto* canvas = go->AddComponent<Engine::Canvas>();
    auto* scaler = go->AddComponent<Engine::CanvasScaler>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingLayerName("UI");
    canvas->SetSortingOrder(sortingOrder);
    canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    // Null when the registry finds no HUD camera.
    canvas->SetWorldCamera(CameraRegistry::HUD());
    canvas->SetPlaneDistance(1);
    scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = Engine::CanvasScaler::ScreenMatchMode::Expand;
    scaler->referenceResolution = {1080, 1920};
    go->SetActive(true);
    return go->rectTransform();
}

}  // namespace Core
