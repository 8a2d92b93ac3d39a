#pragma once
// Plays nonogram levels on their own (`zelmora --level N12`), until the title scene and
// the tower exist: the level's screen over the whole window, resumed from its snapshot
// when there is one, with the framework's popups (the in-level menu, the hint refill
// question), the result screen and the player record kept in the save file. A solved
// level goes on to the next level, a replay or a restart; leaving for the tower calls
// the exit hook (which quits until the stand-in tower is wired in). Escape is the back
// key (it opens the menu); Tab switches the control scheme; closing the window quits
// (the board and the record are saved).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "GameBase/Nonogram/NonogramGameExitMode.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"

namespace Framework {
class SystemContainer;
}
namespace GameBase {
class SaveFlag;
}
namespace GameModels {
class UserData;
}
namespace GameServices {
class Transactor;
}
namespace GameFeature::NonogramGame {
class IAnalyticsSink;
class NonogramGameContext;
class NonogramGameExit;
class NonogramGameStarter;
class NonogramResultPanelManager;
}

namespace App::DemoLevel {

// "N12" is the twelfth Normal level, "H3" the third Hard one (counted from 1).
std::optional<GameBase::Nonogram::NonogramLevelKey> ParseLevelKey(const std::string& text);

struct Options {
    bool CrossKeys = false;
    // Where the level's events go; none: the framework's analytics seam.
    GameFeature::NonogramGame::IAnalyticsSink* Analytics = nullptr;
    // The record to play with; none: the save file's (or a new one).
    std::shared_ptr<GameModels::UserData> Record;
    // Popups appear at once (tests); the usual popup animation otherwise.
    float PopupAnimationSeconds = 0.18f;
};

// Installs the level's services in the current runtime and starts the level in the
// active scene; false (with a message) when the level cannot be loaded.
bool Start(GameBase::Nonogram::NonogramLevelKey key, bool crossKeys);
bool Start(GameBase::Nonogram::NonogramLevelKey key, const Options& options);
// Writes the record if it changed and disposes the services (after the last frame).
void Shutdown();

// What the services are, for tests and the composition that takes over later.
struct Services {
    std::shared_ptr<Framework::SystemContainer> System;
    std::shared_ptr<GameModels::UserData> Record;
    std::shared_ptr<GameBase::SaveFlag> Flag;
    std::shared_ptr<GameServices::Transactor> Transactor;
    std::shared_ptr<GameFeature::NonogramGame::NonogramGameStarter> Starter;
    std::shared_ptr<GameFeature::NonogramGame::NonogramGameExit> Exit;
    std::shared_ptr<GameFeature::NonogramGame::NonogramResultPanelManager> ResultPanelManager;
    // Record writes made so far.
    int Saves = 0;
};
Services& Current();
// The level being played (null between levels).
GameFeature::NonogramGame::NonogramGameContext* CurrentLevel();
// Writes the record now when it has changes; true when it wrote.
bool SaveIfDirty();

}  // namespace App::DemoLevel
