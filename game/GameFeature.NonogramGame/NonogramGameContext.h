#pragma once
// What one level object shares: filled by the level start while the object still sits
// under an inactive parent, so every field is set before any component reads it.
#include <any>
#include <memory>
#include <string>
#include <optional>

#include "GameBase/Nonogram/NonogramGameExitMode.h"
#include "GameBase/Nonogram/NonogramThemeLevelKey.h"
#include "GameFeature.NonogramGame/BoardLayout.h"
#include "GameFeature.NonogramGame/Controls.h"
#include "GameFeature.NonogramGame/FillWhitelist.h"
#include "GameFeature.NonogramGame/GameCompleteBlockFlag.h"
#include "GameFeature.NonogramGame/GameModel.h"
#include "GameFeature.NonogramGame/NonogramEventBus.h"
#include "GameFeature.NonogramGame/NonogramGameEventLogger.h"
#include "GameFeature.NonogramGame/NonogramGameStopwatch.h"
#include "GameFeature.NonogramGame/NonogramSkin.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"

namespace Framework {
class SystemContainer;
}
namespace GameModels {
class DisplayValues;
class UserData;
}
namespace Engine {
class RectTransform;
class Text;
}
namespace GameServices {
class Transactor;
}

namespace GameFeature::NonogramGame {

class IAnalyticsSink;
class INonogramGameExit;

// The gold and pencil widgets the level screen and the result screen show and hide.
struct NonogramMoneyWidgetRegistry {
    Engine::RectTransform* GoldWidget = nullptr;
    Engine::RectTransform* PencilWidget = nullptr;
    Engine::Text* GoldText = nullptr;
};
class INonogramGameServant;

class NonogramGameContext : public Engine::Component {
public:
    Engine::GameObject* Activity = nullptr;
    std::shared_ptr<::GameFeature::NonogramGame::GameModel> GameModel;
    GameBase::Nonogram::NonogramThemeLevelKey ThemeLevelKey;
    std::shared_ptr<const NonogramSkin> Skin;
    NonogramEventBus EventBus;
    ::GameFeature::NonogramGame::BoardLayout BoardLayout;
    ::GameFeature::NonogramGame::FillWhitelist FillWhitelist;
    GameCompleteBlockFlag CompleteBlockFlag;
    std::unique_ptr<NonogramGameStopwatch> Stopwatch;
    NonogramControlProvider ControlProvider;
    std::shared_ptr<INonogramGameEventLogger> EventLogger;
    bool IsReplay = false;
    bool IsReplayedFromGallery = false;
    bool IsCompleted = false;
    // Set by the level's exit when it starts, so that the level is left only once.
    bool IsExiting = false;
    // The flows around the level (none in tests of the board alone).
    std::shared_ptr<INonogramGameExit> Exit;
    std::shared_ptr<INonogramGameServant> Servant;
    // The framework's services (popups, locks), the player record (wallet, results) and
    // the transactor that changes it.
    std::shared_ptr<Framework::SystemContainer> System;
    std::shared_ptr<GameModels::UserData> Record;
    std::shared_ptr<GameServices::Transactor> Transactor;
    // Where the level's and the menu's events go (none: not logged).
    IAnalyticsSink* Analytics = nullptr;
    // The gold and pencils the HUD shows (none without a record).
    std::shared_ptr<GameModels::DisplayValues> DisplayValues;
    // The level screen's gold and pencil widgets, shown and hidden by the result screen.
    NonogramMoneyWidgetRegistry MoneyWidgets;

    // Exit.ExitAsync (Activity, mode, argument); a completed task without an exit.
    Engine::Task<void> ExitAsync(GameBase::Nonogram::NonogramGameExitMode mode, std::any arg = {});
    // The theme's name and " <size=30>(n/levels per theme)</size>".
    std::string FormatThemeProgress() const;
    // The stars stored for the level before this play (0 when never completed).
    int OldStarCount() const;

    // The skin's chipset (a default one without a skin).
    const ::GameFeature::NonogramGame::ColorChipset& ColorChipset() const;
    const GameBase::Nonogram::LevelData& LevelData() const { return GameModel->LevelData; }
    ::GameFeature::NonogramGame::BoardModel& BoardModel() const { return GameModel->BoardModel; }
    GameBase::Nonogram::NonogramLevelKey LevelKey() const { return GameModel->LevelKey; }
};

}  // namespace GameFeature::NonogramGame
