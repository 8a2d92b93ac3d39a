#pragma once
// What one level object shares: filled by the level start while the object still sits
// under an inactive parent, so every field is set before any component reads it.
#include <memory>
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

namespace GameFeature::NonogramGame {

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

    // The skin's chipset (a default one without a skin).
    const ::GameFeature::NonogramGame::ColorChipset& ColorChipset() const;
    const GameBase::Nonogram::LevelData& LevelData() const { return GameModel->LevelData; }
    ::GameFeature::NonogramGame::BoardModel& BoardModel() const { return GameModel->BoardModel; }
    GameBase::Nonogram::NonogramLevelKey LevelKey() const { return GameModel->LevelKey; }
};

}  // namespace GameFeature::NonogramGame
