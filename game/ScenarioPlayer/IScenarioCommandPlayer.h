#pragma once
// A plug-in player of story commands that the story player does not play itself
// (camera, cat actors, the nonogram tutorial's board effects, feature commands).
#include "ScenarioPlayer/CommandControl.h"
#include "ScenarioPlayer/ScenarioCommand.h"
#include "engine/Tasks/CancellationToken.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class DiContainer;
}

namespace ScenarioPlayer {

class IScenarioCommandPlayer {
public:
    virtual ~IScenarioCommandPlayer() = default;
    // Answers by the command's class.
    virtual bool CanPlayCommand(const ScenarioCommand& command) = 0;
    // The default control unless the player wants a nested list played or a skip. A
    // command that waits should observe the token (the story's skip).
    virtual Engine::Task<CommandControl> PlayCommandAsync(ScenarioCommandPtr command, Engine::DiContainer& container,
                                                          Engine::CancellationToken token) = 0;
    // Undoes the player's lasting effects; called after every play, played or not.
    virtual void Cleanup() = 0;
};

}  // namespace ScenarioPlayer
