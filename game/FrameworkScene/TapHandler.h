#pragma once
// The plain tap handler: raises OnTap with its own scene object.
#include "FrameworkScene/ITapHandler.h"
#include "engine/Scene/Component.h"
#include "engine/UI/UIEvent.h"

namespace Engine {
class GameObject;
}

namespace Framework {

class TapHandler : public Engine::Component, public ITapHandler {
public:
    Engine::UIEvent<Engine::GameObject*> OnTap;
    void HandleOnTap() override;
};

}  // namespace Framework
