#pragma once
// The popup "NotEnoughPencilPopup", opened by the level start when a level's pencils
// are lacking: one offer of pencils for a rewarded advert. The offer's cell follows the
// advert source's state every frame (loading, loaded, load failed) unless an advert is
// playing; a paid advert closes the popup without its close sound. On closing, by any
// way, the popup announces on the game event bus whether the player got pencils here.
#include <memory>
#include <optional>
#include <vector>

#include "Core/DebugLogger.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"

namespace Ads {
class IAdProvider;
}
namespace Engine {
class Button;
class GameObject;
class Prefab;
class Sprite;
}
namespace GameModels {
class UserData;
}
namespace GameServices {
class GameEventBus;
}
namespace GameServicesScene {
class NotEnoughPencilEventLogger;
class PencilAdFlow;
}

namespace GameFeature::PencilPopup {

class NotEnoughPencilPopupCell final : public Engine::Component {
public:
    enum class StateType : int { Loaded = 0, Loading = 1, LoadFailed = 2 };

    std::vector<Engine::GameObject*> LoadedGroup;
    std::vector<Engine::GameObject*> LoadingGroup;
    std::vector<Engine::GameObject*> LoadFailedGroup;
    Engine::Button* Button = nullptr;
    std::shared_ptr<Engine::Sprite> ButtonDisabledSprite;

    // True when the state changed.
    bool SetAsLoaded();
    void SetAsLoading();
    void SetAsLoadFailed();
    bool IsLoading() const { return _state && *_state == StateType::Loading; }
    bool IsLoadFailed() const { return _state && *_state == StateType::LoadFailed; }
    std::optional<StateType> State() const { return _state; }

private:
    bool SetState(StateType state);
    std::optional<StateType> _state;
};

class NotEnoughPencilPopup final : public Engine::Component, public Engine::IInjectable {
public:
    static inline const Core::DebugLogger Logger{"NotEnoughPencilPopup"};
    static constexpr const char* Address = "NotEnoughPencilPopup";

    NotEnoughPencilPopupCell* _playAdsCell = nullptr;
    std::shared_ptr<GameServicesScene::PencilAdFlow> _pencilAdFlow;
    std::shared_ptr<GameServices::GameEventBus> _gameEventBus;
    std::shared_ptr<GameServicesScene::NotEnoughPencilEventLogger> _eventLogger;

    void Inject(Engine::InjectContext& context) override;
    void HandleClickPlayAd();
    bool ActionTaken() const { return _actionTaken; }
    bool NeedUpdate() const { return _needUpdate; }

    static Engine::Prefab CreatePrefab();
    // Registers the template under Address (replacing a stand-in).
    static void Register();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Refresh();
    Engine::Task<void> PlayAdAsync();

    Ads::IAdProvider* _ad = nullptr;
    bool _actionTaken = false;
    bool _needUpdate = true;
    bool _enabled = false;
};

}  // namespace GameFeature::PencilPopup
