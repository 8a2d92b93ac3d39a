#pragma once
// Canvases: roots of UI drawing. A root canvas in screen space sizes itself to the screen
// through its CanvasScaler (scale with screen size, reference 1080 x 1920, match mode
// expand by default): the canvas holds the whole reference rectangle, so wider screens
// keep the height and taller screens keep the width. Overlay canvases map one world unit
// to one screen pixel; screen-space camera canvases stand in front of their camera.
//
// Inside a canvas, graphics draw in hierarchy order (parents before children, siblings
// in order); a nested canvas with override sorting draws on its own by its sorting order.
// Canvas groups multiply alpha and can stop raycasts and interaction below them.
#include <optional>
#include <string>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Scene/Component.h"
#include "engine/UI/EventSystem.h"

namespace Engine {

class Camera;
class Graphic;
class RectTransform;
class FrameLoop;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component, public IDrawSource {
public:
    ~Canvas() override;
    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode m) { _renderMode = m; }
    Camera* worldCamera() const { return _worldCamera; }
    void SetWorldCamera(Camera* c) { _worldCamera = c; }
    float planeDistance() const { return _planeDistance; }
    void SetPlaneDistance(float d) { _planeDistance = d; }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int o) { _sortingOrder = o; }
    const std::string& sortingLayerName() const { return _sortingLayerName; }
    void SetSortingLayerName(std::string n) { _sortingLayerName = std::move(n); }
    bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool o) { _overrideSorting = o; }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas that sorts this one: itself when root or overriding, else its parent's.
    const Canvas* SortingCanvas() const;
    float scaleFactor() const { return _scaleFactor; }
    // The camera events and drawing go through (null for overlay canvases).
    const Camera* EventCamera() const;

    // Sizes root canvases in screen space to the screen (also done before each frame).
    void UpdateRootLayout();
    static void UpdateAllRootLayouts();
    static const std::vector<Canvas*>& allCanvases();

    // Graphics of this canvas in drawing order with their inherited state (nested
    // overriding canvases excluded).
    struct Entry {
        Graphic* graphic;
        float alpha;
        bool blocksRaycasts;
        std::vector<RectTransform*> clips;  // rectangular masks that clip it
        int depth;
    };
    const std::vector<Entry>& CollectGraphics();

    void CollectDrawItems(const Camera* camera, std::vector<DrawItem>& out) override;
    void Draw(const RenderContext& ctx, int part) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Walk(GameObject* go, float alpha, bool blocks, std::vector<RectTransform*>& clips, bool root);
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    Camera* _worldCamera = nullptr;
    float _planeDistance = 100;
    int _sortingOrder = 0;
    std::string _sortingLayerName = "Default";
    bool _overrideSorting = false;
    float _scaleFactor = 1;
    std::uint64_t _sequence = 0;
    std::vector<Entry> _entries;
};

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // for ConstantPixelSize

    float ComputeScale(float screenWidth, float screenHeight) const;
};

class CanvasGroup : public Component {
public:
    float alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = Mathf::Clamp01(a); }
    bool interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { _ignoreParentGroups = v; }

private:
    float _alpha = 1;
    bool _interactable = true, _blocksRaycasts = true, _ignoreParentGroups = false;
};

// Finds the graphics of its canvas under a screen point.
class GraphicRaycaster : public Component {
public:
    ~GraphicRaycaster() override;
    // Hits at the point, topmost first (appended to results).
    void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results);
    Canvas* canvas() const { return GetComponent<Canvas>(); }
    // False: the event system does not ask this raycaster (its canvas's touches are
    // routed by game code that calls Raycast itself). True by default.
    bool usedByEventSystem() const { return _usedByEventSystem; }
    void SetUsedByEventSystem(bool used) { _usedByEventSystem = used; }
    static const std::vector<GraphicRaycaster*>& allRaycasters();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _usedByEventSystem = true;
};

namespace RectTransformUtility {
// The screen point in the rectangle's local space (through cam; null for overlay
// canvases). False when the point cannot be mapped.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* cam,
                                        Vector2& localPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* cam);
Vector2 WorldToScreenPoint(const Camera* cam, Vector3 world);
}  // namespace RectTransformUtility

// Hooks the presentation into the frame loop: Input (events and touches), Render.
namespace Presentation {
void Install(FrameLoop& loop);
}

}  // namespace Engine
