#pragma once
// What the level asks of the flows around it: the servant (the result screen and the
// hint refill), the exit (leaving or restarting the level), the result screen's servant
// (the one win transaction) and what the in-level menu asks of the level.
#include <any>

#include "GameBase/Nonogram/NonogramControlType.h"
#include "GameBase/Nonogram/NonogramGameExitMode.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameBase/QuestKey.h"
#include "Core/Second.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class GameObject;
class Transform;
}

namespace GameFeature::NonogramGame {

class NonogramGameContext;
class NonogramResultPresenter;

class INonogramGameServant {
public:
    virtual ~INonogramGameServant() = default;
    // True only when hint items were added.
    virtual Engine::Task<bool> RefillHintItemAsync() = 0;
    virtual Engine::Task<NonogramResultPresenter*> ShowResultAsync(Engine::Transform* parent, NonogramGameContext& context) = 0;
};

class INonogramGameExit {
public:
    virtual ~INonogramGameExit() = default;
    // Restart takes the GameSnapshot to restart from as its argument; the other modes
    // take none.
    virtual Engine::Task<void> ExitAsync(Engine::GameObject* activity, GameBase::Nonogram::NonogramGameExitMode mode,
                                         std::any arg) = 0;
};

class INonogramResultServant {
public:
    virtual ~INonogramResultServant() = default;
    // Stores the win; throws when the transaction cannot begin.
    virtual void TransactNonogramWin(GameBase::Nonogram::NonogramLevelKey levelKey, int starCount, Core::Second playTime) = 0;
    virtual bool CanMakeAnyProgressForQuest(GameBase::QuestType& questType) = 0;
};

class INonogramMenuDelegate {
public:
    virtual ~INonogramMenuDelegate() = default;
    virtual NonogramGameContext& GameContext() = 0;
    virtual GameBase::Nonogram::NonogramControlType ControlType() = 0;
    virtual void ChangeControlType(GameBase::Nonogram::NonogramControlType type) = 0;
    virtual void ResetGame() = 0;
    virtual void ExitGame() = 0;
};

}  // namespace GameFeature::NonogramGame
