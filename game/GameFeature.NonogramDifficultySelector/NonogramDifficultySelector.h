#pragma once
// The popup "NonogramDifficultySelector": a cell for Normal and one for Hard, each with
// its completed count out of the difficulty's levels. Hard is locked until the player
// has reached it (see IsHardModeUnlocked); a locked or fully completed difficulty
// cannot be chosen (an alert says why and the popup stays). Choosing another
// difficulty stores it per save and raises OnNonogramDifficultyChanged; any choice
// closes the popup.
#include <memory>

#include "Core/DebugLogger.h"
#include "GameBase/Nonogram/NonogramDifficulty.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/Component.h"
#include "engine/UI/EventSystem.h"

namespace Engine {
class Image;
class Text;
class Prefab;
}
namespace Framework {
class GlobalPopupOpener;
}
namespace GameModels {
class UserData;
class UserPref;
}
namespace GameServices {
class GameEventBus;
}

namespace GameFeature::NonogramDifficultySelector {

class NonogramDifficultyCell;

class INonogramDifficultyCellDelegate {
public:
    virtual ~INonogramDifficultyCellDelegate() = default;
    virtual void HandleClick(Engine::GameObject* cell, GameBase::Nonogram::NonogramDifficulty difficulty, bool locked,
                             bool completed) = 0;
};

class NonogramDifficultyCell final : public Engine::Component, public Engine::IPointerClickHandler {
public:
    Engine::GameObject* _iconContainer = nullptr;
    Engine::GameObject* _lockedContainer = nullptr;
    Engine::Text* _difficultyText = nullptr;
    Engine::Text* _lockedText = nullptr;
    Engine::Text* _lockedDescText = nullptr;
    Engine::Text* _progressText = nullptr;
    Engine::Text* _completedText = nullptr;
    Engine::GameObject* _progressBar = nullptr;
    Engine::Image* _progressFill = nullptr;
    // The fill's shine, on only for a fully completed difficulty.
    Engine::GameObject* _progressShine = nullptr;
    Engine::GameObject* _selectedGroup = nullptr;
    GameBase::Nonogram::NonogramDifficulty _difficulty = GameBase::Nonogram::NonogramDifficulty::Normal;
    bool _isLocked = false;
    bool _isCompleted = false;
    INonogramDifficultyCellDelegate* Delegate = nullptr;

    void LoadContentsAsUnlocked(GameBase::Nonogram::NonogramDifficulty difficulty, int completedLevelCount, bool selected);
    void LoadContentsAsLocked(GameBase::Nonogram::NonogramDifficulty difficulty);
    void OnPointerClick(Engine::PointerEventData& e) override;
};

class NonogramDifficultySelector final : public Engine::Component,
                                         public Engine::IInjectable,
                                         public INonogramDifficultyCellDelegate {
public:
    static inline const Core::DebugLogger Logger{"NonogramDifficultySelector"};
    static constexpr const char* Address = "NonogramDifficultySelector";
    // Hard opens once this many Normal levels are behind the player.
    static constexpr int HardUnlockNormalLevels = 12;

    NonogramDifficultyCell* _normalDifficultyCell = nullptr;
    NonogramDifficultyCell* _hardDifficultyCell = nullptr;
    std::shared_ptr<Framework::GlobalPopupOpener> _globalPopupOpener;
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameModels::UserPref> _userPref;
    std::shared_ptr<GameServices::GameEventBus> _gameEventBus;
    GameBase::Nonogram::NonogramDifficulty _originalDifficulty = GameBase::Nonogram::NonogramDifficulty::Normal;

    void Inject(Engine::InjectContext& context) override;
    // Loads both cells from the record (once, when the popup wakes).
    void Load();
    static bool IsHardModeUnlocked(const GameModels::UserData& userData);
    void HandleClick(Engine::GameObject* cell, GameBase::Nonogram::NonogramDifficulty difficulty, bool locked,
                     bool completed) override;

    static Engine::Prefab CreatePrefab();
    // Registers the template under Address (replacing a stand-in).
    static void Register();

protected:
    void Awake() override;

private:
    bool _loaded = false;
};

}  // namespace GameFeature::NonogramDifficultySelector
