/*
 * Turns the touch manager's pointer events into down, up, click and drag calls on UI objects.
 * TryHit claims a pointer by raycasting; OnTouch then routes its down to Press, its moves to Move
 * and its up or cancel to Release, and each of these raycasts again at the pointer's position.
 * Between events a pointer's state lives in _pointers with handles behind its object pointers, so
 * Restore must run before that state is used and Save after it changes.
 */
#include "engine/UI/EventSystem.h"

#include <algorithm>

#include "engine/Core/FrameLoop.h"
#include "engine/Render/Camera.h"
#include "engine/UI/Canvas.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace {
// The current event system of one runtime.
struct EventSystemState {
    static constexpr int RuntimeRank = 500;
    EventSystem* Current = nullptr;
};
EventSystem*& Current() { return Runtime::Current().Get<EventSystemState>().Current; }
}  // namespace

EventSystem* EventSystem::current() { return Current(); }

EventSystem::~EventSystem() {
    if (!Runtime::TryCurrent()) return;
    TouchManager::Instance().RemoveLayer(this);
    if (Current() == this) Current() = nullptr;
}

void EventSystem::Awake() {
    // The first to wake becomes current; after its destruction current stays null until another
    // one wakes.
    if (!Current()) Current() = this;
    // The UI is asked before the gesture layers that exist.
    TouchManager::Instance().AddLayer(this, 0);
}

void EventSystem::OnDestroy() {
    TouchManager::Instance().RemoveLayer(this);
    if (Current() == this) Current() = nullptr;
}

void EventSystem::RaycastAll(Vector2 screen, std::vector<RaycastResult>& results) const {
    results.clear();
    auto raycasters = GraphicRaycaster::allRaycasters();
    for (GraphicRaycaster* r : raycasters) {
        if (r->usedByEventSystem()) r->Raycast(screen, results);
    }
    // Between raycasters: overlay first, then higher camera depth, sorting layer and sorting
    // order. Hits of one raycaster are ordered by depth alone, and ties keep the order in which
    // they were found.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.module != b.module) {
            if (a.overlay != b.overlay) return a.overlay;
            if (a.eventCamera && b.eventCamera && a.eventCamera->depth() != b.eventCamera->depth())
                return a.eventCamera->depth() > b.eventCamera->depth();
            if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        }
        return a.depth > b.depth;
    });
}

// The result points into _pointers, so it must not be kept past the next touch event.
const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    for (const auto& p : _pointers)
        if (p.Data.pointerId == pointerId) return &p.Data;
    return nullptr;
}

void EventSystem::Tracked::Save() {
    Press = Data.pointerPress;
    Drag = Data.pointerDrag;
    Raw = Data.rawPointerPress;
    Enter = Data.pointerEnter;
}

// An object destroyed since Save comes back as null instead of dangling. A lost drag target also
// ends the drag, so Release sends no end-drag.
void EventSystem::Tracked::Restore() {
    Data.pointerPress = Press.get();
    Data.pointerDrag = Drag.get();
    Data.rawPointerPress = Raw.get();
    Data.pointerEnter = Enter.get();
    if (!Data.pointerDrag) Data.dragging = false;
}

bool EventSystem::TryHit(Vector2 screen, TouchHit& hit) {
    std::vector<RaycastResult> results;
    RaycastAll(screen, results);
    if (results.empty()) return false;
    hit.Target = results.front().gameObject;
    return true;
}

void EventSystem::OnTouch(const PointerEvent& e, const TouchHit&) {
    auto find = [&] {
        return std::find_if(_pointers.begin(), _pointers.end(), [&](const Tracked& p) { return p.Data.pointerId == e.PointerId; });
    };
    auto it = find();
    if (e.Type == PointerEvent::Kind::Down) {
        if (it != _pointers.end()) _pointers.erase(it);
        // Press works on a local entry that joins the list afterwards, so down handlers that
        // change the list cannot move it, and GetPointer does not find it yet.
        Tracked t;
        t.Data.pointerId = e.PointerId;
        t.Data.position = e.Position;
        Press(t.Data);
        t.Save();
        _pointers.push_back(std::move(t));
        return;
    }
    if (it == _pointers.end()) return;
    it->Restore();
    it->Data.delta = e.Position - it->Data.position;
    it->Data.position = e.Position;
    if (e.Type == PointerEvent::Kind::Move) {
        // Handlers get a copy, because a change to _pointers could move or erase the entry. If it
        // is gone afterwards, the copy is dropped.
        PointerEventData d = it->Data;
        Move(d);
        it = find();  // handlers may have touched the list
        if (it != _pointers.end()) {
            it->Data = d;
            it->Save();
        }
        return;
    }
    PointerEventData d = it->Data;
    // Removed before the handlers run, so GetPointer already reports the pointer as up. A cancel
    // still sends up and end-drag, but no click.
    _pointers.erase(it);
    if (e.Type == PointerEvent::Kind::Cancel) d.eligibleForClick = false;
    Release(d);
}

void EventSystem::Press(PointerEventData& d) {
    std::vector<RaycastResult> results;
    RaycastAll(d.position, results);
    RaycastResult hit = results.empty() ? RaycastResult{} : results.front();
    d.pointerCurrentRaycast = hit;
    d.pointerPressRaycast = hit;
    d.pressPosition = d.position;
    d.delta = {};
    d.eligibleForClick = true;
    d.rawPointerPress = hit.gameObject;
    d.pointerEnter = hit.gameObject;
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit.gameObject, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // Without a down handler the click handler takes the press, so an object with just a click
    // handler can be clicked.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject);
    double now = FrameLoop::Main().Clock().UnscaledTime;
    d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = pressed;
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit.gameObject);
    if (d.pointerDrag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            d.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(PointerEventData& d) {
    std::vector<RaycastResult> results;
    RaycastAll(d.position, results);
    d.pointerCurrentRaycast = results.empty() ? RaycastResult{} : results.front();
    d.pointerEnter = d.pointerCurrentRaycast.gameObject;
    if (!d.pointerDrag) return;
    if (!d.dragging) {
        // Measured from the press position, so slow moves add up. With the default threshold of
        // 10, a move of (6, 8) gives 100 >= 100 and starts the drag; (6, 7) gives 85 and does not.
        bool moved = !d.useDragThreshold ||
                     (d.position - d.pressPosition).SqrMagnitude() >= static_cast<float>(_dragThreshold * _dragThreshold);
        if (!moved) return;
        ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // A drag that starts elsewhere than the press ends the press without a click.
        if (d.pointerPress && d.pointerPress != d.pointerDrag) {
            // When press and drag are the same object this block is skipped, and a release over it
            // can still click.
            ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
    }
    ExecuteEvents::Execute<IDragHandler>(d.pointerDrag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerEventData& d) {
    std::vector<RaycastResult> results;
    RaycastAll(d.position, results);
    d.pointerCurrentRaycast = results.empty() ? RaycastResult{} : results.front();
    GameObject* current = d.pointerCurrentRaycast.gameObject;
    if (d.pointerPress)
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // The release may hit another child than the press did, so handlers are compared: pressing a
    // button's label and releasing on its background still clicks the button.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    if (d.pointerPress && d.pointerPress == clickHandler && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(d.pointerPress, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.pointerDrag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
}

}  // namespace Engine
