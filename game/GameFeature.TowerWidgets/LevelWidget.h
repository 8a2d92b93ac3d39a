#pragma once
// The HUD's tower level: the record's tower level, refreshed when a mission completes.
#include <memory>

#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"

namespace Engine {
class Text;
}
namespace Framework {
class SystemContainer;
}
namespace GameModels {
class UserData;
}

namespace GameFeature::TowerWidgets {

class LevelWidget final : public Engine::Component, public Engine::IInjectable {
public:
    Engine::Text* _levelText = nullptr;  // set on the template

    void Inject(Engine::InjectContext& context) override;
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Framework::SystemContainer> _system;
    std::shared_ptr<GameModels::UserData> _userData;
    bool _subscribed = false;
};

}  // namespace GameFeature::TowerWidgets
