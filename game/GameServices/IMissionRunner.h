#pragma once
// Runs the accept and the complete step of a mission. Both run on their own (nothing
// to await); a request the runner cannot take now (a completion already running) is
// refused by the runner and the caller is not told.
#include "GameBase/MissionKey.h"

namespace GameServices {

class IMissionRunner {
public:
    virtual ~IMissionRunner() = default;
    virtual void RunAcceptMissionAsync(GameBase::MissionKey missionKey) = 0;
    virtual void RunCompleteMissionAsync(GameBase::MissionKey missionKey) = 0;
};

}  // namespace GameServices
