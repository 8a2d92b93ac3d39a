#pragma once
// Routes the taps of one screen-wide tap gesture: first to the click handlers of the
// AUI canvas element under the finger, failing that to the ITapHandler of the nearest
// world 2D collider under the finger. GlobalTapGestureMask (through _system) says which
// layers take part; GlobalTapGestureLock drops every tap while held.
//
// The gesture sits on a full-screen touch layer behind the event system, so touches on
// the ordinary UI (popups, the HUD) never reach it: UI above the world takes the touch
// first. The AUI canvas's raycaster is kept out of the event system
// (SetUsedByEventSystem(false)) and asked here instead.
//
// Routing allocates nothing per tap: the raycast results, the click handlers, the
// one-slot collider buffer and the pointer event are made once and reused.
#include <memory>
#include <vector>

#include "Core/DebugLogger.h"
#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/UIEvent.h"

namespace Engine {
class Collider2D;
class GraphicRaycaster;
class TapGesture;
}  // namespace Engine

namespace Framework {

class GlobalTapGestureMask;
class SystemContainer;

class GlobalTapGestureManager : public Engine::Component {
public:
    // Set on the scene object.
    Engine::TapGesture* _tapGesture = nullptr;
    Engine::GraphicRaycaster* _canvasRaycaster = nullptr;
    std::shared_ptr<SystemContainer> _system;

    static inline const Core::DebugLogger _logger{"GlobalTapGestureManager"};

    // Routes one tap at a screen point (the gesture's tapped event calls this).
    void HandleTapped(Engine::Vector2 screenPosition);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    GlobalTapGestureMask* _mask() const;
    bool TryInvokeAUI(Engine::Vector2 screenPosition);
    bool TryInvokeTapByRaycast(Engine::Vector2 screenPosition);

    std::vector<Engine::RaycastResult> _raycastResultBuffer;
    std::vector<Engine::IPointerClickHandler*> _pointerClickHandlerBuffer;
    std::vector<Engine::Collider2D*> _colliderBuffer = std::vector<Engine::Collider2D*>(1, nullptr);
    std::unique_ptr<Engine::PointerEventData> _eventDataForRaycast;
    Engine::UIEvent<Engine::TapGesture&>::ListenerId _handleTapped = 0;
};

}  // namespace Framework
