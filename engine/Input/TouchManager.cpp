/*
 * Turns each pointer event into calls on one layer: a press walks the layer list and records the
 * first layer that hits, with its hit, and later events of that pointer look the record up instead
 * of testing again. Two tables take part, both held by the runtime's TouchState: the manager's
 * _owned ties pointers to layers, and Touches ties a pointer and a gesture layer to the gestures
 * found at the press. Install has to run before Input's events reach Dispatch. Layer components
 * join the list in Awake and leave it in OnDestroy or the destructor.
 */
#include "engine/Input/TouchManager.h"

#include <algorithm>

#include "engine/Core/Log.h"
#include "engine/Input/Collider2D.h"
#include "engine/Input/Gesture.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace {
// Gestures that hold each pointer, by layer.
struct GestureTouch {
    int PointerId;
    const ITouchLayer* Layer;
    std::vector<Ref<Gesture>> Gestures;
};
// The touch layers of one runtime and the pointers their gestures hold.
struct TouchState {
    static constexpr int RuntimeRank = 500;
    TouchManager Manager;
    Input::ListenerId Listener = 0;
    std::vector<GestureTouch> Touches;
};
TouchState& S() { return Runtime::Current().Get<TouchState>(); }
std::vector<GestureTouch>& Touches() { return S().Touches; }
}  // namespace

TouchManager& TouchManager::Instance() { return S().Manager; }

void TouchManager::AddLayer(ITouchLayer* layer, int index) {
    if (!layer) return;
    // Erasing first keeps the list free of duplicates, and index then counts places in the
    // shortened list: moving A to 1 in [A, B, C] gives [B, A, C].
    _layers.erase(std::remove(_layers.begin(), _layers.end(), layer), _layers.end());
    if (index < 0 || index > static_cast<int>(_layers.size())) index = static_cast<int>(_layers.size());
    _layers.insert(_layers.begin() + index, layer);
}

void TouchManager::RemoveLayer(ITouchLayer* layer) {
    _layers.erase(std::remove(_layers.begin(), _layers.end(), layer), _layers.end());
    // The layer's pointers are forgotten without a Cancel, because the destructor also comes
    // through here, when the derived part of the layer is already gone.
    std::erase_if(_owned, [&](const Owned& o) { return o.Layer == layer; });
}

void TouchManager::CancelPointersOf(ITouchLayer* layer) {
    // The records are copied and removed before the first callback, so OnTouch may change _owned
    // without disturbing the loop.
    auto owned = _owned;
    std::erase_if(_owned, [&](const Owned& o) { return o.Layer == layer; });
    for (const auto& o : owned)
        if (o.Layer == layer) layer->OnTouch({PointerEvent::Kind::Cancel, o.PointerId, o.Hit.ScreenPosition}, o.Hit);
}

void TouchManager::Dispatch(const PointerEvent& e) {
    auto it = std::find_if(_owned.begin(), _owned.end(), [&](const Owned& o) { return o.PointerId == e.PointerId; });
    if (e.Type == PointerEvent::Kind::Down) {
        if (it != _owned.end()) {
            // A press without a release: the old touch is cancelled first.
            Owned old = *it;
            // Erased before the callback, with a copy kept, since OnTouch may change _owned and
            // invalidate the iterator.
            _owned.erase(it);
            old.Layer->OnTouch({PointerEvent::Kind::Cancel, old.PointerId, e.Position}, old.Hit);
        }
        // Iterates over a copy, so a layer that joins or leaves the list during TryHit does not
        // break the loop.
        auto layers = _layers;
        for (ITouchLayer* layer : layers) {
            if (!layer->IsLayerActive()) continue;
            TouchHit hit;
            hit.ScreenPosition = e.Position;
            if (!layer->TryHit(e.Position, hit)) continue;
            // Recorded before OnTouch, so a layer that disables itself while handling the press
            // still gets its Cancel through CancelPointersOf.
            _owned.push_back({e.PointerId, layer, hit});
            layer->OnTouch(e, hit);
            return;
        }
        // A press nobody takes leaves no record, so its moves and release stop at the lookup
        // below.
        return;
    }
    if (it == _owned.end()) return;
    Owned o = *it;
    // The record goes before the layer hears of the release, so a CancelPointersOf made inside the
    // handler does not end the pointer twice.
    if (e.Type == PointerEvent::Kind::Up || e.Type == PointerEvent::Kind::Cancel) _owned.erase(it);
    o.Layer->OnTouch(e, o.Hit);
}

void TouchManager::Install() {
    Input::ListenerId& id = S().Listener;
    // The stored id is checked with Input too, so a listener that Input no longer has is added
    // again while a live one is not doubled.
    if (id && Input::HasPointerListener(id)) return;
    id = Input::AddPointerListener([](const PointerEvent& e) { Instance().Dispatch(e); });
}

// --- gesture layers ---------------------------------------------------------------

TouchLayer::~TouchLayer() {
    if (TouchState* s = Runtime::FindCurrent<TouchState>()) s->Manager.RemoveLayer(this);
}

void TouchLayer::Awake() { TouchManager::Instance().AddLayer(this); }
void TouchLayer::OnDisable() { TouchManager::Instance().CancelPointersOf(this); }
void TouchLayer::OnDestroy() { TouchManager::Instance().RemoveLayer(this); }

void TouchLayer::OnTouch(const PointerEvent& e, const TouchHit& hit) {
    auto& touches = Touches();
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&](const GestureTouch& t) { return t.PointerId == e.PointerId && t.Layer == this; });
    if (e.Type == PointerEvent::Kind::Down) {
        if (it != touches.end()) touches.erase(it);
        GestureTouch t{e.PointerId, this, {}};
        // Walks from the hit object up to the root, so the nearest gestures come first and also
        // hear later events first. One that begins can therefore fail an ancestor's gesture before
        // that gesture sees the same event.
        for (Transform* tr = hit.Target ? hit.Target->transform() : nullptr; tr; tr = tr->parent())
            for (Gesture* g : tr->gameObject()->GetComponents<Gesture>())
                if (g->isActiveAndEnabled()) t.Gestures.emplace_back(g);
        touches.push_back(t);
        for (auto& g : touches.back().Gestures)
            if (g) g->PointerPressed(e.PointerId, e.Position);
        return;
    }
    if (it == touches.end()) return;
    // A copy, because the entry may be erased on the next line and the callbacks may change the
    // table.
    auto gestures = it->Gestures;
    if (e.Type == PointerEvent::Kind::Up || e.Type == PointerEvent::Kind::Cancel) touches.erase(it);
    for (auto& g : gestures) {
        if (!g) continue;
        switch (e.Type) {
            case PointerEvent::Kind::Move: g->PointerMoved(e.PointerId, e.Position); break;
            case PointerEvent::Kind::Up: g->PointerReleased(e.PointerId, e.Position); break;
            case PointerEvent::Kind::Cancel: g->PointerCancelled(e.PointerId); break;
            default: break;
        }
        // A gesture that began or was recognised takes the pointer from the others.
        GestureState s = g->State();
        // The second test catches a gesture that ended and had already gone back to Idle by the
        // time its state is read here.
        if (s == GestureState::Began || s == GestureState::Ended ||
            (g->PreviousState() == GestureState::Ended && s == GestureState::Idle)) {
            for (auto& other : gestures)
                if (other && other.get() != g.get()) other->FailIfPossible();
        }
    }
}

bool FullscreenLayer::TryHit(Vector2 p, TouchHit& hit) {
    if (_type == LayerType::Camera) {
        Camera* cam = _camera ? _camera : Camera::main();
        // With neither a set camera nor a main one the layer takes nothing, and the press goes on
        // to the layers behind it.
        if (!cam || !cam->pixelRect().Contains(p)) return false;
    }
    hit.Target = gameObject();
    return true;
}

bool CameraLayer2D::TryHit(Vector2 p, TouchHit& hit) {
    Camera* cam = _camera ? _camera : Camera::main();
    if (!cam) return false;
    Vector3 w = cam->ScreenToWorldPoint({p.x, p.y, 0});
    Collider2D* c = Physics2D::OverlapPoint({w.x, w.y}, _mask);
    if (!c) return false;
    hit.Target = c->gameObject();
    return true;
}

}  // namespace Engine
