#pragma once
// The story player as features see it.
#include <memory>

#include "ScenarioPlayer/IScenarioCommandPlayer.h"
#include "ScenarioPlayer/ScenarioCommand.h"
#include "engine/Tasks/Task.h"

namespace ScenarioPlayer {

class IScenarioPlayer {
public:
    virtual ~IScenarioPlayer() = default;
    // Appended to the players asked for commands the story player does not know.
    virtual void RegisterCustomCommandPlayer(std::shared_ptr<IScenarioCommandPlayer> player) = 0;
    virtual void UnregisterCustomCommandPlayer(const std::shared_ptr<IScenarioCommandPlayer>& player) = 0;
    virtual bool IsPlaying() const = 0;
    // Ends when the story ends: normally, cancelled (after Skip) or failed. A second
    // play while one runs fails at once.
    virtual Engine::Task<void> PlayAsync(Scenario scenario) = 0;
    // Cancels the running story and hides its dim layer and dialog panel at once.
    virtual void Skip() = 0;
};

}  // namespace ScenarioPlayer
