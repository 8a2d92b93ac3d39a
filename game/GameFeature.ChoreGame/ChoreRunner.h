#pragma once
// Runs one chore from the bubble tap to its reward: the cat asks for help, the chore's
// transaction opens (the next chore 1800 s on, one pencil, or three gold when the
// pencils are full), the mini-game plays in its activity over the tower until the
// player presses finish, the transaction ends, the camera goes back to the cat, which
// says thanks, and the reward flies to the HUD.
//
// Every hold (the interruption lock for the whole run, the hidden bubbles and HUD, the
// AUI flag, the tap mask, the input lock, the hidden cats, the pencil display pause,
// the open transaction, the activity) is a scope released on every path: a failure
// (another chore running, a refused transaction, a step that throws) goes to the
// handler of detached failures with everything given back.
#include <memory>

#include "Core/DebugLogger.h"
#include "GameServices/IChoreRunner.h"
#include "GameUtils/SceneFlagActions.h"

namespace Engine {
class DiContainer;
class InjectContext;
}
namespace WorldObjects {
class TowerActor;
}

namespace GameFeature::ChoreGame {

class IChoreGame;

// Fades every cat out while held (a collect-things chore must not show them): the
// tower's cat-hide flag; without one bound, the cats of the tower are switched off and
// on again directly.
using ICatActorHideFlag = GameUtils::ICatActorHideFlag;

class ChoreRunner final : public GameServices::IChoreRunner, public std::enable_shared_from_this<ChoreRunner> {
public:
    static inline const Core::DebugLogger Logger{"ChoreRunner"};
    static constexpr const char* AskSound = "Sfx_Ring";

    explicit ChoreRunner(Engine::InjectContext& context);

    Engine::Task<bool> RunAsync(GameBase::CatType suggester) override;
    const std::shared_ptr<IChoreGame>& ChoreGame() const { return _choreGame; }

private:
    std::shared_ptr<Engine::DiContainer> Container() const;
    WorldObjects::TowerActor* Tower() const;

    std::weak_ptr<Engine::DiContainer> _container;
    std::shared_ptr<IChoreGame> _choreGame;
};

}  // namespace GameFeature::ChoreGame
