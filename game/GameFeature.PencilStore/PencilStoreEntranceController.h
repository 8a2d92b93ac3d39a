#pragma once
// The pencil store's entrance in the tower lobby, by the left bush: shown once the store
// was opened, when a tap on the left bush opens the store; until then the unlock
// observer listens for the moment to introduce it. The tower's installer attaches it to
// the lobby once the lobby is built (PencilStoreEntranceAttacher).
#include <cstdint>
#include <memory>

#include "Core/DebugLogger.h"
#include "engine/Scene/Component.h"

namespace Engine {
class DiContainer;
class GameObject;
}
namespace GameModels {
class UserData;
}

namespace GameFeature::PencilStoreUnlockFlow {
class PencilStoreUnlockObserver;
}

namespace GameFeature::PencilStore {

class PencilStoreEntranceController final : public Engine::Component {
public:
    static inline const Core::DebugLogger Logger{"PencilStoreEntranceController"};

    Engine::GameObject* _view = nullptr;
    std::weak_ptr<Engine::DiContainer> _diContainer;
    std::shared_ptr<GameModels::UserData> _userData;

    const std::shared_ptr<PencilStoreUnlockFlow::PencilStoreUnlockObserver>& Observer() const { return _observer; }
    void HandleBushTap();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<PencilStoreUnlockFlow::PencilStoreUnlockObserver> _observer;
    std::uint64_t _listener = 0;
    bool _listening = false;
};

// Waits for the tower lobby and gives it its pencil store entrance, then goes.
class PencilStoreEntranceAttacher final : public Engine::Component {
public:
    std::weak_ptr<Engine::DiContainer> _diContainer;

protected:
    void Update() override;
};

}  // namespace GameFeature::PencilStore
