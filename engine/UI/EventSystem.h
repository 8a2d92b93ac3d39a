#pragma once
// Pointer events of the UI: down, up, click and drag (with a drag threshold), sent to
// the topmost graphic under the pointer and bubbled up to the nearest object with a
// handler. The event system is the UI's touch layer: the touch manager gives it the
// pointers that land on a raycast target (see engine/Input/TouchManager.h).
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Core/Math.h"
#include "engine/Input/TouchManager.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"

namespace Engine {

class Camera;
class GraphicRaycaster;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    GraphicRaycaster* module = nullptr;
    const Camera* eventCamera = nullptr;
    Vector2 screenPosition;
    int depth = 0;          // drawing order within its canvas (higher is in front)
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool overlay = true;
    bool isValid() const { return gameObject != nullptr; }
};

class PointerEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;

    const Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera; }
    const Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera; }
    bool used() const { return _used; }
    void Use() { _used = true; }
    void Reset() { _used = false; }

private:
    bool _used = false;
};

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

namespace ExecuteEvents {
// The object, or its nearest ancestor, with an active and enabled component of type T.
template <class T>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        if (!o->activeInHierarchy()) continue;
        for (T* h : o->GetComponents<T>()) {
            auto* c = dynamic_cast<Component*>(h);
            if (c && c->isActiveAndEnabled()) return o;
        }
    }
    return nullptr;
}
// Calls fn on every active and enabled component of type T on go; true when any ran.
template <class T, class Fn>
bool Execute(GameObject* go, Fn&& fn) {
    if (!go) return false;
    bool any = false;
    for (T* h : go->GetComponents<T>()) {
        auto* c = dynamic_cast<Component*>(h);
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            fn(*h);
        } catch (const std::exception& ex) {
            Log::Exception(ex);
        }
        any = true;
    }
    return any;
}
// Execute on the nearest handler at or above go; returns that object or null.
template <class T, class Fn>
GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
    GameObject* h = GetEventHandler<T>(go);
    if (h) Execute<T>(h, fn);
    return h;
}
}  // namespace ExecuteEvents

class EventSystem : public Component, public ITouchLayer {
public:
    ~EventSystem() override;
    static EventSystem* current();

    // Distance in pixels a pointer must move before a drag begins.
    int pixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(int px) { _dragThreshold = px; }

    // Every enabled raycaster's hits at the screen point, topmost first.
    void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) const;
    // The data of a pointer that is down (null when it is not).
    const PointerEventData* GetPointer(int pointerId) const;

    // ITouchLayer: the pointer is taken when it lands on a raycast target.
    bool IsLayerActive() const override { return isActiveAndEnabled(); }
    bool TryHit(Vector2 screenPosition, TouchHit& hit) override;
    void OnTouch(const PointerEvent& e, const TouchHit& hit) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Press(PointerEventData& d);
    void Move(PointerEventData& d);
    void Release(PointerEventData& d);
    struct Tracked {
        PointerEventData Data;
        // Handles that notice objects destroyed while the pointer is down.
        Ref<GameObject> Press, Drag, Raw, Enter;
        void Save();
        void Restore();
    };
    std::vector<Tracked> _pointers;
    int _dragThreshold = 10;
};

}  // namespace Engine
