#pragma once
// Starts the interior shop for a cat. StartAsync completes once the shop's activity
// exists (not when the shop closes), so a caller that awaits it goes on while the shop
// is open.
#include "GameBase/CatType.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class GameObject;
struct Prefab;
}

namespace GameServices {

class IInteriorShopStarter {
public:
    virtual ~IInteriorShopStarter() = default;
    // From the loaded activity template; gives the started activity's root object.
    virtual Engine::GameObject* Start(const Engine::Prefab& activityTemplate, GameBase::CatType cat) = 0;
    virtual Engine::Task<Engine::GameObject*> StartAsync(GameBase::CatType cat) = 0;
};

}  // namespace GameServices
