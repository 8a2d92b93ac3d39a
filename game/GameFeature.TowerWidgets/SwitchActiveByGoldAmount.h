#pragma once
// Shows its target while the player has at least a given amount of gold; without a
// threshold it does nothing.
#include <memory>
#include <optional>

#include "GameBase/Gold.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"

namespace Engine {
class GameObject;
}
namespace GameModels {
class UserData;
}
namespace GameServices {
class Transactor;
}

namespace GameFeature::TowerWidgets {

class SwitchActiveByGoldAmount final : public Engine::Component, public Engine::IInjectable {
public:
    Engine::GameObject* _target = nullptr;        // set on the template
    std::optional<GameBase::Gold> _threshold;     // set on the template or by SetThreshold

    void Inject(Engine::InjectContext& context) override;
    void SetThreshold(GameBase::Gold gold);
    void Refresh();
    bool IsSubscribing() const { return _isSubscribing; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SubscribeAndRefresh();

    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameServices::Transactor> _transactor;
    bool _isSubscribing = false;
};

}  // namespace GameFeature::TowerWidgets
