#pragma once
// The player's choice between the device's record and the cloud's (the conflict popup
// "ConflictPopup" opened while no scripted sequence runs, under the interruption
// lock). The task gives true to keep the device record; it ends cancelled when the
// popup goes without a confirmation.
#include <memory>

#include "GameModels/UserData.h"
#include "engine/Tasks/Task.h"

namespace App {

class IConflictChooser {
public:
    virtual ~IConflictChooser() = default;
    virtual Engine::Task<bool> ChooseAsync(std::shared_ptr<GameModels::UserData> local,
                                           std::shared_ptr<GameModels::UserData> remote) = 0;
};

// Goes on with the cloud record the player chose: sets the analytics user id to its
// save id and reloads the tower scene with it, behind the transition.
class ICloudRecordTaker {
public:
    virtual ~ICloudRecordTaker() = default;
    virtual void TakeCloudRecord(std::shared_ptr<GameModels::UserData> record) = 0;
};

}  // namespace App
