#pragma once
// The popup "NewCatPopup": the next cat of the unlock order and its price in gold.
// Whether the player can afford it is decided once, when the popup is made, and kept in
// the button's look (the disabled picture); gold that arrives while it is open does not
// change it. The button starts the new-cat flow when affordable (closing the popup),
// otherwise the not-enough-gold question (which closes the popup on Yes).
#include <memory>

#include "Core/DebugLogger.h"
#include "GameBase/CatType.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"

namespace Engine {
class DiContainer;
class GameObject;
class Image;
class Prefab;
class Sprite;
class Text;
}
namespace GameModels {
class UserData;
}
namespace GameServices {
class GameEventBus;
}
namespace GameUtils {
class NotEnoughGoldFlow;
}

namespace GameFeature::NewCatPopup {

class NewCatPopup final : public Engine::Component, public Engine::IInjectable {
public:
    static inline const Core::DebugLogger Logger{"NewCatPopup"};
    static constexpr const char* Address = "NewCatPopup";

    // Set on the template.
    Engine::Text* _priceText = nullptr;
    Engine::GameObject* _freeText = nullptr;
    Engine::Image* _buttonImage = nullptr;
    std::shared_ptr<Engine::Sprite> _buttonDisabledSprite;
    Engine::Text* _catNameText = nullptr;  // optional

    // Injected.
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameUtils::NotEnoughGoldFlow> _notEnoughGoldFlow;
    std::shared_ptr<GameServices::GameEventBus> _eventBus;
    std::weak_ptr<Engine::DiContainer> _gameServices;

    void Inject(Engine::InjectContext& context) override;
    void HandleOnClickButton();

    GameBase::CatType CatTypeToUnlock() const { return _catTypeToUnlock; }
    bool Purchasable() const;

    static Engine::Prefab CreatePrefab();
    // Registers the template under Address (replacing a stand-in).
    static void Register();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LoadOnCreate();

    GameBase::CatType _catTypeToUnlock = GameBase::CatType::Normal;
    // The affordability decided on creation. The button's look shows it too, but the
    // kit button swaps its own pictures while pressed, so the decision is kept here.
    bool _purchasable = false;
    bool _loaded = false;
    bool _questCheckedRaised = false;
};

}  // namespace GameFeature::NewCatPopup
