/*
 * Fits root canvases to the screen, flattens a canvas's object tree into an ordered list of
 * graphics, and uses that list for both drawing and hit testing. Enabling a canvas registers it
 * with the runtime's list and the render pipeline; CollectDrawItems then offers at most one item
 * per canvas, and Draw paints the graphics behind it. CollectGraphics rebuilds _entries on each
 * call, with inherited alpha, raycast blocking and clip rectangles already worked out. Raycasts
 * read the entries from last to first, so what is painted on top is tested first.
 */
#include "engine/UI/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Render/Camera.h"
#include "engine/Core/Screen.h"
#include "engine/Render/SortingLayer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Mask.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace {
// The enabled canvases and raycasters of one runtime.
struct CanvasState {
    static constexpr int RuntimeRank = 500;
    std::vector<Canvas*> Canvases;
    std::vector<GraphicRaycaster*> Raycasters;
};
std::vector<Canvas*>& AllCanvases() { return Runtime::Current().Get<CanvasState>().Canvases; }
std::vector<GraphicRaycaster*>& AllRaycasters() { return Runtime::Current().Get<CanvasState>().Raycasters; }
// Starts above `go`, so its own canvas does not count. Disabled canvases are passed over, which
// makes a canvas with only disabled ones above it a root.
Canvas* ParentCanvas(const GameObject* go) {
    Transform* p = go->transform()->parent();
    while (p) {
        if (auto* c = p->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
        p = p->parent();
    }
    return nullptr;
}
}  // namespace

const std::vector<Canvas*>& Canvas::allCanvases() { return AllCanvases(); }

void Canvas::OnEnable() {
    // A fresh number is taken on each enable, so disabling and enabling a canvas changes its
    // Sequence in the draw items.
    _sequence = RenderPipeline::NextSequence();
    AllCanvases().push_back(this);
    RenderPipeline::AddSource(this);
    UpdateRootLayout();
}

Canvas::~Canvas() { OnDisable(); }

void Canvas::OnDisable() {
    // The state may already be gone when a canvas is disabled or destroyed late; the lookup then
    // gives null and there is no list to leave.
    if (CanvasState* s = Runtime::FindCurrent<CanvasState>()) std::erase(s->Canvases, this);
    RenderPipeline::RemoveSource(this);
}

bool Canvas::isRootCanvas() const { return ParentCanvas(gameObject()) == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = ParentCanvas(c->gameObject())) c = p;
    return const_cast<Canvas*>(c);
}

// Climbs to the nearest canvas that overrides sorting, or to the root if none does. Raycast
// results take their layer and order from it.
const Canvas* Canvas::SortingCanvas() const {
    const Canvas* c = this;
    while (!c->_overrideSorting) {
        Canvas* p = ParentCanvas(c->gameObject());
        if (!p) break;
        c = p;
    }
    return c;
}

// The root's mode decides for all canvases nested in it. Null means screen pixels are used
// directly, which is also the outcome for ScreenSpaceCamera without a camera.
const Camera* Canvas::EventCamera() const {
    const Canvas* root = rootCanvas();
    switch (root->_renderMode) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root->_worldCamera;
        case RenderMode::WorldSpace: return root->_worldCamera ? root->_worldCamera : Camera::main();
    }
    return nullptr;
}

float CanvasScaler::ComputeScale(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
    switch (screenMatchMode) {
        // With a reference of 800x600 and a screen of 1600x600, sx is 2 and sy is 1. Expand takes
        // 1, so the canvas is never smaller than the reference; Shrink takes 2, so it is never
        // larger.
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blending logarithms makes opposite ratios cancel: factors 2 and 0.5 at a match of
            // 0.5 give 2^0 = 1, where a plain average would give 1.25.
            float lw = std::log2(sx), lh = std::log2(sy);
            return std::pow(2.0f, lw + (lh - lw) * Mathf::Clamp01(matchWidthOrHeight));
        }
    }
    return 1;
}

void Canvas::UpdateRootLayout() {
    if (!gameObject() || !isRootCanvas()) return;
    RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return;
    const Camera* cam = _renderMode == RenderMode::ScreenSpaceCamera ? _worldCamera : nullptr;
    if (_renderMode == RenderMode::WorldSpace) return;
    Vector2 screen = cam ? Vector2(cam->pixelRect().width, cam->pixelRect().height)
                         : Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    auto* scaler = GetComponent<CanvasScaler>();
    _scaleFactor = scaler ? scaler->ComputeScale(screen.x, screen.y) : 1.0f;
    // The scale is a divisor below, so zero and negative results fall back to 1.
    if (_scaleFactor <= 0) _scaleFactor = 1;
    // With both anchors on the same point, the size delta is the whole size and does not depend on
    // a parent rectangle.
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    // The size is in canvas units and the local scale brings it back to pixels: a 1600x600 screen
    // at scale 2 gives 800x300 units, each drawn 2 pixels wide.
    rt->SetSizeDelta({screen.x / _scaleFactor, screen.y / _scaleFactor});
    rt->SetRotation(Quaternion::identity());
    if (!cam) {
        // Without a camera one world unit is one pixel, so the centred pivot goes to the middle of
        // the screen.
        rt->SetPosition({screen.x / 2, screen.y / 2, 0});
        rt->SetLocalScale({_scaleFactor, _scaleFactor, _scaleFactor});
    } else {
        Transform* ct = cam->transform();
        // The orthographic size is half the view height: size 5 on 1000 pixels gives 0.01 units
        // per pixel. Multiplying by it makes the canvas fill the view at any plane distance.
        float unitsPerPixel = 2 * cam->orthographicSize() / screen.y;
        float s = _scaleFactor * unitsPerPixel;
        rt->SetRotation(ct->rotation());
        rt->SetPosition(ct->position() + ct->rotation() * Vector3(0, 0, _planeDistance));
        rt->SetLocalScale({s, s, s});
    }
}

void Canvas::UpdateAllRootLayouts() {
    auto all = AllCanvases();
    for (Canvas* c : all) c->UpdateRootLayout();
}

// Visits depth first, a parent's graphics before its children's, so children paint over parents.
// Alpha and blocking are passed by value and affect only the subtree, while `clips` is shared and
// each push must be matched by a pop.
void Canvas::Walk(GameObject* go, float alpha, bool blocks, std::vector<RectTransform*>& clips, bool root) {
    if (!go->activeInHierarchy()) return;
    if (!root) {
        // Such a canvas submits its own draw item; walking into it here would draw its graphics
        // twice. The root call skips the test, since a canvas must not exclude itself.
        if (auto* c = go->GetComponent<Canvas>(); c && c->enabled() && c->_overrideSorting) return;
    }
    if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled()) {
        // Replaces the inherited values instead of combining with them: alpha 0.5 below a group of
        // 0.2 gives 0.5, not 0.1.
        if (g->ignoreParentGroups()) {
            alpha = g->alpha();
            blocks = g->blocksRaycasts();
        } else {
            alpha *= g->alpha();
            blocks = blocks && g->blocksRaycasts();
        }
    }
    auto* mask = go->GetComponent<Mask>();
    bool maskOn = mask && mask->enabled();
    for (Graphic* gr : go->GetComponents<Graphic>()) {
        if (!gr->enabled()) continue;
        if (maskOn && !mask->showMaskGraphic()) {
            // The mask's graphic still takes raycasts, it is only not drawn.
            _entries.push_back({gr, 0, blocks, clips, static_cast<int>(_entries.size())});
            continue;
        }
        _entries.push_back({gr, alpha, blocks, clips, static_cast<int>(_entries.size())});
    }
    bool clipping = maskOn;
    if (auto* rm = go->GetComponent<RectMask2D>(); rm && rm->enabled()) clipping = true;
    // Pushed only after the object's own graphics were recorded, so a mask clips its descendants
    // and not itself. Clipping uses the rectangle, not the shape of the mask's graphic.
    if (clipping && go->rectTransform()) clips.push_back(go->rectTransform());
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) Walk(t->GetChild(i)->gameObject(), alpha, blocks, clips, false);
    if (clipping && go->rectTransform()) clips.pop_back();
}

// The returned reference is to _entries, which the next call clears and refills; a caller that
// needs the list for longer must copy it.
const std::vector<Canvas::Entry>& Canvas::CollectGraphics() {
    _entries.clear();
    float alpha = 1;
    bool blocks = true;
    std::vector<RectTransform*> clips;
    // A nested canvas inherits the groups and masks above it.
    std::vector<GameObject*> chain;
    // Runs from the nearest parent to the outermost. Groups are read in that order so that one
    // ignoring its parents still counts itself but ends the search.
    for (Transform* p = transform()->parent(); p; p = p->parent()) chain.push_back(p->gameObject());
    bool ignore = false;
    for (GameObject* o : chain) {
        if (ignore) break;
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) {
            alpha *= g->alpha();
            blocks = blocks && g->blocksRaycasts();
            if (g->ignoreParentGroups()) ignore = true;
        }
    }
    // Walked in reverse to put outer masks first, the same order Walk produces. A group that
    // ignores its parents does not lift the masks above it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GameObject* o = *it;
        bool m = (o->GetComponent<Mask>() && o->GetComponent<Mask>()->enabled()) ||
                 (o->GetComponent<RectMask2D>() && o->GetComponent<RectMask2D>()->enabled());
        if (m && o->rectTransform()) clips.push_back(o->rectTransform());
    }
    Walk(gameObject(), alpha, blocks, clips, true);
    return _entries;
}

void Canvas::CollectDrawItems(const Camera* camera, std::vector<DrawItem>& out) {
    if (!isActiveAndEnabled()) return;
    const Canvas* root = rootCanvas();
    if (root != this && !_overrideSorting) return;  // drawn with its parent
    const Camera* target = root->EventCamera();
    if (root->_renderMode == RenderMode::ScreenSpaceCamera && !target) target = nullptr;
    // A null camera stands for the overlay pass, so overlay canvases match only that pass and
    // others only their own camera's.
    if (camera != target) return;
    // Tests the bit of the canvas's layer in the mask: layer 5 needs bit 5 set. Only the canvas's
    // own object is checked, not the layers of its graphics.
    if (camera && ((camera->cullingMask() >> (gameObject()->layer() & 31)) & 1) == 0) return;
    DrawItem it;
    it.SortingLayerValue = SortingLayer::GetLayerValueFromName(_overrideSorting || root == this ? _sortingLayerName
                                                                                               : root->_sortingLayerName);
    it.SortingOrder = _sortingOrder;
    it.Z = camera ? root->transform()->position().z : 0;
    it.Sequence = _sequence;
    it.Source = this;
    out.push_back(it);
}

namespace {
// Intersects the device-space bounds of all the rectangles. A rotated one therefore clips to its
// upright bounding box. No value means unclipped, while a rectangle without area means nothing is
// visible.
std::optional<RectInt> DeviceClip(const RenderContext& ctx, const std::vector<RectTransform*>& clips) {
    std::optional<Rect> acc;
    for (RectTransform* rt : clips) {
        auto c = rt->GetWorldCorners();
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (auto& w : c) {
            Vector2 d = ctx.WorldToDevice(w);
            x0 = std::min(x0, d.x); x1 = std::max(x1, d.x);
            y0 = std::min(y0, d.y); y1 = std::max(y1, d.y);
        }
        Rect r = Rect::MinMaxRect(x0, y0, x1, y1);
        if (acc) {
            Rect a = *acc;
            r = Rect::MinMaxRect(std::max(a.xMin(), r.xMin()), std::max(a.yMin(), r.yMin()), std::min(a.xMax(), r.xMax()),
                                 std::min(a.yMax(), r.yMax()));
            // Rectangles that do not overlap give a negative extent: 0..100 with 150..200 yields
            // 150..100. Making it zero keeps the result empty through further intersections.
            if (r.width < 0) r.width = 0;
            if (r.height < 0) r.height = 0;
        }
        acc = r;
    }
    if (!acc) return std::nullopt;
    // Edges are rounded rather than the size, so clips that share an edge also meet on the same
    // pixel.
    int x0 = static_cast<int>(std::lround(acc->xMin())), y0 = static_cast<int>(std::lround(acc->yMin()));
    int x1 = static_cast<int>(std::lround(acc->xMax())), y1 = static_cast<int>(std::lround(acc->yMax()));
    return RectInt{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

void Canvas::Draw(const RenderContext& ctx, int) {
    const auto& entries = CollectGraphics();
    std::optional<RectInt> current;
    // Tells "no clip set yet" from "set to none", so the first visible entry sets the clip even
    // when it has none. After that the context is touched only when the clip changes.
    bool clipSet = false;
    for (const auto& e : entries) {
        if (e.alpha <= 0) continue;
        auto clip = DeviceClip(ctx, e.clips);
        if (!clipSet || clip != current) {
            ctx.SetClip(clip);
            current = clip;
            clipSet = true;
        }
        if (clip && (clip->width == 0 || clip->height == 0)) continue;
        e.graphic->Draw(ctx, Color(1, 1, 1, e.alpha));
    }
    // Leaves the context unclipped for whatever is drawn after this canvas.
    ctx.SetClip(std::nullopt);
}

// --- raycasting -------------------------------------------------------------------

const std::vector<GraphicRaycaster*>& GraphicRaycaster::allRaycasters() { return AllRaycasters(); }
GraphicRaycaster::~GraphicRaycaster() { OnDisable(); }
void GraphicRaycaster::OnEnable() { AllRaycasters().push_back(this); }
void GraphicRaycaster::OnDisable() {
    if (CanvasState* s = Runtime::FindCurrent<CanvasState>()) std::erase(s->Raycasters, this);
}

void GraphicRaycaster::Raycast(Vector2 screen, std::vector<RaycastResult>& results) {
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled() || !isActiveAndEnabled()) return;
    const Camera* cam = c->EventCamera();
    if (cam && !cam->pixelRect().Contains(screen)) return;
    const Canvas* sorting = c->SortingCanvas();
    // A copy, so the loop does not depend on _entries staying unchanged while graphics are tested.
    auto entries = c->CollectGraphics();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Graphic* g = it->graphic;
        // Alpha is not looked at, so a fully transparent graphic can still be hit. Every graphic
        // that passes the tests is reported, not just the topmost.
        if (!g->raycastTarget() || !it->blocksRaycasts || !g->isActiveAndEnabled()) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        Vector2 local;
        if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screen, cam, local)) continue;
        if (!g->IsRaycastLocationValid(local)) continue;
        bool clipped = false;
        // The point must lie inside every clip. This tests the real rectangle, so for a rotated
        // mask it is stricter than the bounding box used for drawing.
        for (RectTransform* m : it->clips)
            if (!RectTransformUtility::RectangleContainsScreenPoint(*m, screen, cam)) clipped = true;
        if (clipped) continue;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.graphic = g;
        r.module = this;
        r.eventCamera = cam;
        r.screenPosition = screen;
        r.depth = it->depth;
        r.sortingLayer = SortingLayer::GetLayerValueFromName(sorting->sortingLayerName());
        r.sortingOrder = sorting->sortingOrder();
        r.overlay = cam == nullptr;
        results.push_back(r);
    }
}

namespace RectTransformUtility {
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* cam, Vector2& local) {
    Vector3 world;
    if (cam) {
        // Orthographic: the point on the rectangle's plane along the view direction.
        Vector3 onNear = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
        Vector3 l = rect.InverseTransformPoint(onNear);
        // A second point one unit deeper gives the view direction in the rectangle's local space,
        // where its plane is z = 0. With l.z = -4 and l2.z = -2, dir.z is 2 and t is 2, which
        // brings z to 0.
        Vector3 l2 = rect.InverseTransformPoint(cam->ScreenToWorldPoint({screen.x, screen.y, 1}));
        Vector3 dir = l2 - l;
        // A view along the plane has no single crossing, so the near point's x and y are kept and
        // the division is avoided.
        if (std::fabs(dir.z) > 1e-9f) {
            float t = -l.z / dir.z;
            l = l + dir * t;
        }
        local = {l.x, l.y};
        return true;
    }
    // Without a camera pixels are world x and y; taking the rectangle's own z puts the point at
    // its depth.
    world = {screen.x, screen.y, rect.position().z};
    Vector3 l = rect.InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, cam, local)) return false;
    Rect r = rect.rect();
    // All four edges count as inside, so a point on the border shared by two rectangles hits both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 WorldToScreenPoint(const Camera* cam, Vector3 world) {
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}
}  // namespace RectTransformUtility

}  // namespace Engine
