#pragma once
// The HUD's pencil-store button. Its container shows once the store was ever opened
// (the record's store-opened mark), or earlier when the unlock flow puts it there. The
// badge asks the player in: it is on when the widget is enabled with fewer than two
// pencils, today's daily advert not yet watched and an advert ready; a tap hides it
// until the widget is next enabled.
#include <memory>

#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"

namespace Engine {
class Button;
class GameObject;
}
namespace Framework {
class GameObjectRegistry;
}
namespace GameModels {
class UserData;
class UserPref;
}

namespace GameFeature::PencilStore {

class PencilStoreWidget final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr int BadgeBelowPencils = 2;

    // Set on the template.
    Engine::Button* _button = nullptr;
    Engine::GameObject* _badge = nullptr;
    // Injected.
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameModels::UserPref> _userPref;

    void Inject(Engine::InjectContext& context) override;
    void HandleOnClick();
    // The badge rule, read now.
    bool ShouldShowBadge() const;

protected:
    void Awake() override;
    void OnEnable() override;
};

class PencilStoreWidgetController final : public Engine::Component, public Engine::IInjectable {
public:
    // Set on the template: the container, and the spot in it registered as
    // "PencilStoreWidgetGuide" while the controller lives.
    Engine::GameObject* _container = nullptr;
    Engine::GameObject* _guide = nullptr;
    // Injected.
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<Framework::GameObjectRegistry> _registry;

    void Inject(Engine::InjectContext& context) override;
    Engine::GameObject* ForceGetContainer() const { return _container; }

    // Puts the controller on the HUD's pencil-store slot: the container it shows, the
    // button inside it (which opens the store) and the button's badge.
    static void Attach(Engine::GameObject* host, Engine::GameObject* container, Engine::GameObject* button, Engine::GameObject* badge);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace GameFeature::PencilStore
