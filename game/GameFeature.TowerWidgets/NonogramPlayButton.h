#pragma once
// The HUD's play button: the number of the next level of the selected difficulty, its
// cost (free, or the pencils it takes, or too few pencils), the small difficulty
// button once the player has gone far enough to choose, and a message bubble. A click
// raises the auto-play request on the game event bus; the tower's event handler starts
// the level (and the not-enough-pencil popup when it cannot start).
#include <memory>
#include <string>

#include "GameBase/Nonogram/NonogramDifficulty.h"
#include "GameBase/Pencil.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Reactive/IDisposable.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/Component.h"
#include "BusHook.h"

namespace Engine {
class Button;
class GameObject;
class Shadow;
class Text;
}
namespace Framework {
class PopupOpener;
class SystemContainer;
}
namespace GameModels {
class DisplayValues;
class UserData;
class UserPref;
}
namespace GameServices {
class GameEventBus;
class INonogramGameStartFlow;
}

namespace GameFeature::TowerWidgets {

// What the next level costs to start now.
enum class PlayCostState {
    Free,       // completed, or a saved board exists
    Pencils,    // costs Cost pencils, and the player has them
    NotEnough,  // costs Cost pencils, more than the player has
};

class NonogramPlayButton final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* DifficultySelectorAddress = "NonogramDifficultySelector";

    // Set on the template.
    Engine::Button* _button = nullptr;
    Engine::Text* _levelText = nullptr;
    Engine::Shadow* _levelTextOutline = nullptr;
    Engine::Button* _difficultyButton = nullptr;
    Engine::GameObject* _messageBubble = nullptr;
    Engine::Color _normalOutlineColor = Engine::Color::white();
    Engine::Color _hardOutlineColor = Engine::Color::white();
    std::shared_ptr<Engine::Sprite> _hardModeSprite;
    std::shared_ptr<Engine::Sprite> _hardModeDifficultySprite;
    // The cost badge: hidden while the level is free.
    Engine::GameObject* _costBadge = nullptr;
    Engine::Text* _costText = nullptr;
    Engine::Color _costColor = Engine::Color::black();
    Engine::Color _notEnoughCostColor = Engine::Color::black();

    // Injected: the tower's start flow, which knows each level's cost (none: free).
    std::shared_ptr<GameServices::INonogramGameStartFlow> _startFlow;

    void Inject(Engine::InjectContext& context) override;

    void Refresh(GameBase::Nonogram::NonogramDifficulty difficulty);
    void HandleOnClick();
    void HandleOnClickChangeDifficulty();
    void HandleOnDifficultyChanged(GameBase::Nonogram::NonogramDifficulty difficulty);
    void PopMessage(const std::string& text);
    // Reads the next level's cost and state again (also on every pencil change shown).
    void RefreshCost();

    PlayCostState CostState() const { return _costState; }
    GameBase::Pencil Cost() const { return _cost; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool ShouldShowDifficultyButton() const;
    GameBase::Nonogram::NonogramDifficulty SelectedDifficulty() const;

    std::shared_ptr<Framework::SystemContainer> _system;
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameServices::GameEventBus> _eventBus;
    std::shared_ptr<GameModels::UserPref> _userPref;
    std::shared_ptr<Framework::PopupOpener> _popupOpener;
    std::shared_ptr<GameModels::DisplayValues> _displayValues;

    BusHook _handleOnDifficultyChanged;
    Engine::DisposablePtr _pencilSubscription;
    GameBase::Nonogram::NonogramDifficulty _shownDifficulty = GameBase::Nonogram::NonogramDifficulty::Normal;
    PlayCostState _costState = PlayCostState::Free;
    GameBase::Pencil _cost = GameBase::Pencil::Zero;
};

}  // namespace GameFeature::TowerWidgets
