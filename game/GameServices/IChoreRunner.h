#pragma once
// Runs the chore a cat asks for; true once the chore has ended.
#include "GameBase/CatType.h"
#include "engine/Tasks/Task.h"

namespace GameServices {

class IChoreRunner {
public:
    virtual ~IChoreRunner() = default;
    virtual Engine::Task<bool> RunAsync(GameBase::CatType cat) = 0;
};

}  // namespace GameServices
