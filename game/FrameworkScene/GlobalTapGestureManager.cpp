/*
 * Takes a tap's screen position and offers it first to the AUI canvas, then to a world collider,
 * stopping at the first that claims it. Enabling subscribes to the gesture and disabling
 * unsubscribes; in between each tap passes the lock and the camera check before any raycast. Both
 * routes ask the mask whether their layers take part, and without a system there is no mask, so
 * neither route reacts. The buffers are members shared by successive taps and are emptied around
 * use.
 */
#include "FrameworkScene/GlobalTapGestureManager.h"

#include "CoreScene/CameraRegistry.h"
#include "CoreScene/LayerIndex.h"
#include "Framework/GlobalTapGestureLock.h"
#include "FrameworkScene/GlobalTapGestureMask.h"
#include "FrameworkScene/ITapHandler.h"
#include "FrameworkScene/SystemContainer.h"
#include "engine/Input/Collider2D.h"
#include "engine/Input/Gesture.h"
#include "engine/Render/Camera.h"
#include "engine/UI/Canvas.h"

namespace Framework {

void GlobalTapGestureManager::OnEnable() {
    // Zero means not subscribed, so a second enable cannot add a second listener and handle each
    // tap twice.
    if (!_tapGesture || _handleTapped != 0) return;
    _handleTapped = _tapGesture->Tapped.AddListener([this](Engine::TapGesture& g) { HandleTapped(g.ScreenPosition()); });
}

void GlobalTapGestureManager::OnDisable() {
    // The listener captures this, so it must go while the component is disabled; _tapGesture must
    // still be the gesture that was subscribed to.
    if (_tapGesture && _handleTapped != 0) _tapGesture->Tapped.RemoveListener(_handleTapped);
    _handleTapped = 0;
}

GlobalTapGestureMask* GlobalTapGestureManager::_mask() const {
    return _system ? _system->GlobalTapGestureMask.get() : nullptr;
}

void GlobalTapGestureManager::HandleTapped(Engine::Vector2 screenPosition) {
    // A missing system or lock counts as unlocked.
    if (_system && _system->GlobalTapGestureLock && _system->GlobalTapGestureLock->IsLocked()) return;
    // A world camera that does not draw the Default layer (or none at all) means the
    // world is not on screen: nothing is tapped.
    Engine::Camera* camera = Core::CameraRegistry::World();
    // Bit 0 is the Default layer: a culling mask of 5 (binary 101) passes, 4 (binary 100) stops
    // the tap.
    if (!camera || (camera->cullingMask() & 1) == 0) return;
    if (TryInvokeAUI(screenPosition)) return;
    (void)TryInvokeTapByRaycast(screenPosition);
}

bool GlobalTapGestureManager::TryInvokeAUI(Engine::Vector2 screenPosition) {
    GlobalTapGestureMask* mask = _mask();
    if (!mask || !mask->Contains(static_cast<int>(Core::LayerIndex::AUI))) return false;
    if (!_canvasRaycaster) return false;
    _raycastResultBuffer.clear();
    _pointerClickHandlerBuffer.clear();
    // The event is built on the first tap that gets this far, then reset and given the new
    // position for each later one.
    if (!_eventDataForRaycast) {
        _eventDataForRaycast = std::make_unique<Engine::PointerEventData>();
        _eventDataForRaycast->button = Engine::PointerEventData::InputButton::Left;
    }
    Engine::PointerEventData& e = *_eventDataForRaycast;
    e.Reset();
    e.position = screenPosition;
    e.pointerCurrentRaycast = {};
    _canvasRaycaster->Raycast(screenPosition, _raycastResultBuffer);
    if (_raycastResultBuffer.empty()) return false;
    // Only the first hit counts; graphics behind it are never asked, even when it has no click
    // handler. It is copied so that it does not depend on the buffer.
    const Engine::RaycastResult first = _raycastResultBuffer.front();
    if (Engine::GameObject* handlerObject =
            Engine::ExecuteEvents::GetEventHandler<Engine::IPointerClickHandler>(first.gameObject)) {
        e.pointerCurrentRaycast = first;
        handlerObject->GetComponents(_pointerClickHandlerBuffer);
        for (Engine::IPointerClickHandler* handler : _pointerClickHandlerBuffer) {
            auto* component = dynamic_cast<Engine::Component*>(handler);
            // Checked right before each call, so a handler that an earlier one has just disabled
            // is skipped. Handlers that are not components are called regardless.
            if (component && !component->isActiveAndEnabled()) continue;
            try {
                handler->OnPointerClick(e);
            } catch (const std::exception& ex) {
                _logger.Exception(ex);
            }
        }
    }
    _raycastResultBuffer.clear();
    _pointerClickHandlerBuffer.clear();
    // Any AUI graphic under the finger takes the tap, with or without a click handler.
    return true;
}

bool GlobalTapGestureManager::TryInvokeTapByRaycast(Engine::Vector2 screenPosition) {
    GlobalTapGestureMask* mask = _mask();
    const std::int32_t worldMask = mask ? mask->WorldMask() : 0;
    // No mask and a mask without world layers both end here, before any physics query.
    if (worldMask == 0) return false;
    Engine::Camera* camera = Core::CameraRegistry::World();
    if (!camera) return false;
    const Engine::Vector3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0});
    // The buffer has one slot, so at most one collider is returned even where several overlap.
    const int n = Engine::Physics2D::OverlapPointNonAlloc({world.x, world.y}, _colliderBuffer, worldMask);
    if (n == 0) return false;
    Engine::Collider2D* collider = _colliderBuffer[0];
    // Emptied at once so that no pointer to a collider that may later be destroyed stays behind.
    _colliderBuffer[0] = nullptr;
    Engine::GameObject* target = collider->gameObject();
    if (auto* handler = target->GetComponent<ITapHandler>()) {
        try {
            handler->HandleOnTap();
        } catch (const std::exception& ex) {
            _logger.Exception(ex);
        }
    } else {
        _logger.Error("주어진 Collider2D 에 ITapHandler 가 없습니다: " + target->GetName());
    }
    // A collider without a handler, or one whose handler threw, still counts as having taken the
    // tap.
    return true;
}

}  // namespace Framework
