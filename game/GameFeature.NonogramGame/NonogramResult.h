#pragma once
// The result screen of a solved level: the level's name and place in its theme, the
// wrong-guess count, the stars (new ones animate in), the gold reward as coin slots,
// the accept button that pays it out with coins flying to the gold widget, and the
// buttons that leave the level. It stores the win through the one win transaction.
//
// The win is stored at once when there is no reward to accept, otherwise when the
// player accepts it. So that a win is never lost, it is also stored when the app is
// paused or quits while the reward waits on the screen. When the transaction fails
// the screen shows a message with a button back to the tower instead of stranding
// the player.
//
// One screen ("NonogramResultCanvas") serves every level: NonogramResultPanelManager
// keeps it, shows it under the level's result root and hides it when the level is left.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/DebugLogger.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameBase/Nonogram/NonogramThemeLevelKey.h"
#include "GameFeature.NonogramGame/ColorChip.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramGameInterfaces.h"
#include "GameModels/NonogramRewardAnalyzer.h"
#include "FrameworkScene/IBackKeyDelegate.h"
#include "engine/Core/Application.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"
#include "engine/Tween/Tween.h"

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
class Text;
}
namespace GameModels {
class DisplayValues;
class UserData;
}
namespace GameServices {
class QuestProvider;
class Transactor;
}

namespace GameFeature::NonogramGame {

class BoardFillProxy;
class INonogramGameEventLogger;
class NonogramEventBus;
class NonogramGameStopwatch;


class NonogramResultContext : public Engine::Component {
public:
    GameBase::Nonogram::NonogramLevelKey LevelKey;
    GameBase::Nonogram::NonogramThemeLevelKey ThemeLevelKey;
    bool IsReplay = false;
    bool IsReplayedFromGallery = false;
    int WrongGuessCount = 0;
    int OldStarCount = 0;
    ColorChipset Chipset;
    NonogramGameStopwatch* Stopwatch = nullptr;
    std::shared_ptr<INonogramGameEventLogger> EventLogger;
    std::shared_ptr<INonogramGameExit> Exit;
    NonogramEventBus* EventBus = nullptr;
    Engine::Ref<Engine::GameObject> GameActivity;
    std::shared_ptr<GameModels::UserData> Record;
    std::shared_ptr<GameModels::DisplayValues> DisplayValues;
    std::shared_ptr<INonogramResultServant> Servant;
    NonogramMoneyWidgetRegistry* MoneyWidgets = nullptr;

    void CopyFrom(NonogramGameContext& context);
    // Exit.ExitAsync (GameActivity, mode, argument); nothing without an exit.
    Engine::Task<void> ExitAsync(GameBase::Nonogram::NonogramGameExitMode mode, std::any arg = {});
    std::string FormatThemeProgress() const;
};

class StarContainer : public Engine::Component {
public:
    Engine::GameObject* _starLeft = nullptr;
    Engine::GameObject* _starCenter = nullptr;
    Engine::GameObject* _starRight = nullptr;
    int OldStarCount = 0;

    Engine::GameObject* GetStar(int index) const;
    void LoadContents(int oldStarCount);
    Engine::Task<void> PlayEarnStarAsync(int newStarCount);
    void PlayStarEarn(int index);
};

class ResultRewardContainer : public Engine::Component {
public:
    NonogramResultContext* _context = nullptr;
    Engine::CanvasGroup* _canvasGroup = nullptr;
    std::vector<Engine::Image*> _goldImages;
    std::vector<Engine::GameObject*> _marks;
    std::shared_ptr<Engine::Sprite> _blankSprite, _coinSprite;
    float _heightForNormal = 300, _heightForHard = 420;

    int SlotCount() const { return _slotCount; }
    void LoadContents(GameBase::Nonogram::NonogramLevelKey levelKey, int oldReward, int additionalReward);
    void PlayMarkTween(int slot);
    Engine::Vector3 GetPosition(int slot) const;
    void FadeOutAndDeactivate();

protected:
    void OnDisable() override;

private:
    int _slotCount = 0;
    Engine::Tween _fade;
};

class ResultActionButtonGroupController : public Engine::Component, public Framework::IBackKeyDelegate {
public:
    static inline const Core::DebugLogger _logger{"ResultActionButtonGroupController"};

    NonogramResultContext* _context = nullptr;
    Engine::GameObject* _normalGroup = nullptr;
    Engine::Image* _gotoTowerButtonImage = nullptr;
    Engine::Color _gotoTowerButtonColor, _gotoTowerButtonHighlightColor;
    Engine::GameObject* _canMakeProgressGroup = nullptr;
    Engine::Text* _canMakeProgressText = nullptr;
    Engine::Text* _pencilCost = nullptr;
    Engine::GameObject* _tutorialGroup = nullptr;
    Engine::GameObject* _tutorialButtonNormalContainer = nullptr;
    Engine::GameObject* _tutorialButtonDoneContainer = nullptr;
    Engine::GameObject* _goToTowerGroup = nullptr;
    Engine::GameObject* _goBackToGalleryGroup = nullptr;

    bool IsTutorial() const { return _isTutorial; }
    bool ShouldOpenWaitForUpdatesPopup() const { return _shouldOpenWaitForUpdatesPopup; }

    void LoadContents();
    void HandleClickGoToTower();
    void HandleClickGoBackToGallery();
    void HandleClickPlayNextLevel();
    bool Invoke() override;

private:
    bool _isTutorial = false;
    bool _shouldOpenWaitForUpdatesPopup = false;
    std::optional<GameBase::QuestType> _questTypeWhichCanMakeProgress;
};

class ShareOrReplayButtonGroupController : public Engine::Component {
public:
    static inline const Core::DebugLogger _logger{"ShareOrReplayButtonGroupController"};

    NonogramResultContext* _context = nullptr;
    Engine::GameObject* _replayButton = nullptr;
    Engine::GameObject* _shareButton = nullptr;
    Engine::RectTransform* _shareRect = nullptr;
    std::vector<Engine::GameObject*> _hideOnShare;
    Engine::CanvasGroup* _linkedCanvasGroup = nullptr;

    void LoadContents(bool perfect, Engine::CanvasGroup* linkedCanvasGroup);
    void HandleClickReplayLevel();
    void HandleClickShare();
    bool IsSharing() const { return _sharing; }

private:
    void Restore();
    bool _sharing = false;
};

class NonogramResultPresenter : public Engine::Component, public Framework::IBackKeyDelegate {
public:
    static inline const Core::DebugLogger Logger{"NonogramResultPresenter"};

    NonogramResultContext* _context = nullptr;
    Engine::RectTransform* _levelContainer = nullptr;
    Engine::Text* _levelName = nullptr;
    Engine::Text* _themeProgressText = nullptr;
    Engine::GameObject* _wrongGuessContainer = nullptr;
    Engine::Text* _wrongGuessCount = nullptr;
    StarContainer* _starContainer = nullptr;
    ResultRewardContainer* _rewardContainer = nullptr;
    Engine::GameObject* _acceptRewardButton = nullptr;
    ShareOrReplayButtonGroupController* _shareOrReplayButtonGroupController = nullptr;
    ResultActionButtonGroupController* _actionButtonGroupController = nullptr;
    Engine::CanvasGroup* _actionButtonCanvasGroup = nullptr;
    std::vector<ColorChipBinder*> _colorChipBinders;
    Engine::RectTransform* LevelThumbnailFrame = nullptr;
    ::GameFeature::NonogramGame::BoardFillProxy* BoardFillProxy = nullptr;
    // The message shown when the win cannot be stored, with its way back.
    Engine::GameObject* _failurePanel = nullptr;

    void LoadContents();
    Engine::Task<void> PlayFlowAsync();
    void ShowRewardAsync();
    void HandleAcceptReward();
    Engine::Task<void> AcceptRewardAsync();
    void ShowActionButtonGroup();
    bool Invoke() override;
    // Leaves after a failed win: to the gallery for a gallery replay, else the tower.
    void HandleClickLeaveAfterFailure();

    int NewStarCount() const { return _newStarCount; }
    const GameModels::NonogramWinResult& AnalyzedReward() const { return _analyzedReward; }
    bool IsWinStored() const { return _winStored; }
    bool IsWinFailed() const { return _winFailed; }
    bool IsAcceptShown() const;

protected:
    void OnDestroy() override;

private:
    // Stores the win once; false (failure panel shown) when the transaction fails.
    bool StoreWin();
    void WatchAppLeaving(bool on);

    GameBase::Nonogram::NonogramLevelKey _levelKey;
    int _newStarCount = 0;
    GameModels::NonogramWinResult _analyzedReward{};
    bool _winStored = false;
    bool _winFailed = false;
    Engine::Application::ListenerId _quitId = 0, _pauseId = 0;
};

// Where the coins fly and how a share picture is taken; filled by the template.
class NonogramResultScreen {
public:
    // The template "NonogramResultCanvas" (a full-screen card over the level).
    static Engine::Prefab CreatePrefab();
    static void Register();
};

class NonogramResultPanelManager {
public:
    static inline const Core::DebugLogger Logger{"NonogramResultPanelManager"};

    // Makes the screen when none exists (the template is built in code, so there is
    // nothing to load ahead).
    void Prewarm();
    Engine::Task<NonogramResultPresenter*> ShowAsync(Engine::Transform* parent, NonogramGameContext& context);
    // Hides the shown screen and detaches it from the level (it outlives the level).
    bool TryHide();
    NonogramResultPresenter* Instance() const { return _inst.get(); }
    // The servant given to every level's screen.
    std::shared_ptr<INonogramResultServant> Servant;

private:
    Engine::Ref<NonogramResultPresenter> _inst;
};

class NonogramResultServant final : public INonogramResultServant {
public:
    static inline const Core::DebugLogger _logger{"NonogramResultServant"};

    NonogramResultServant(std::shared_ptr<GameServices::Transactor> transactor, std::shared_ptr<GameModels::UserData> record,
                          std::shared_ptr<GameServices::QuestProvider> questProvider)
        : _transactor(std::move(transactor)), _record(std::move(record)), _questProvider(std::move(questProvider)) {}

    void TransactNonogramWin(GameBase::Nonogram::NonogramLevelKey levelKey, int starCount, Core::Second playTime) override;
    bool CanMakeAnyProgressForQuest(GameBase::QuestType& questType) override;

private:
    std::shared_ptr<GameServices::Transactor> _transactor;
    std::shared_ptr<GameModels::UserData> _record;
    std::shared_ptr<GameServices::QuestProvider> _questProvider;
};

}  // namespace GameFeature::NonogramGame
