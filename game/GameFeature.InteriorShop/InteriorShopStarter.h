#pragma once
// Starts the interior shop: one context per visit (the cat shown first, the exit, the
// visit's bus, the floor chooser and the shop's camera) and the activity template
// "InteriorShopActivity", which starts loading when the starter is made. StartAsync is
// single-flight: a caller arriving while a start runs gets that start's activity; the
// starting flag is a scope, cleared on every path, so a failed start never leaves the
// next callers waiting (they see the same failure).
#include <memory>
#include <optional>

#include "Core/DebugLogger.h"
#include "CoreScene/AddressableAssetHandle.h"
#include "GameServices/IInteriorShopStarter.h"
#include "engine/Tasks/TaskCompletionSource.h"

namespace Engine {
class DiContainer;
class InjectContext;
class Prefab;
}
namespace Framework {
class ActivityStarter;
class CameraOwnership;
}
namespace WorldObjects {
class TowerActor;
}

namespace GameFeature::InteriorShop {

class IInteriorShopServant;
struct InteriorShopContext;

class InteriorShopStarter final : public GameServices::IInteriorShopStarter {
public:
    static inline const Core::DebugLogger Logger{"InteriorShopStarter"};
    static constexpr const char* ActivityAddress = "InteriorShopActivity";

    explicit InteriorShopStarter(Engine::InjectContext& context);

    Engine::GameObject* Start(const Engine::Prefab& activityTemplate, GameBase::CatType cat) override;
    Engine::Task<Engine::GameObject*> StartAsync(GameBase::CatType cat) override;

    std::shared_ptr<InteriorShopContext> CreateContext(std::optional<GameBase::CatType> cat) const;
    bool IsStarting() const { return _isStarting; }

private:
    std::shared_ptr<Framework::ActivityStarter> _activityStarter;
    std::shared_ptr<Framework::CameraOwnership> _cameraOwnership;
    std::shared_ptr<WorldObjects::TowerActor> _towerActor;
    Core::AddressableAssetHandle<Engine::Prefab> _prefabLoadHandle;
    std::shared_ptr<IInteriorShopServant> _interiorShopServant;
    std::weak_ptr<Engine::DiContainer> _towerContainer;
    bool _isStarting = false;
    std::shared_ptr<Engine::TaskCompletionSource<Engine::GameObject*>> _tcs;
};

}  // namespace GameFeature::InteriorShop
