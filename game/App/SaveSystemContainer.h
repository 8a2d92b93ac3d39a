#pragma once
// The tower scene's installer of the save system: makes the SaveSystem from the
// record, the save path bound as "SavePath", the save flag and the cloud save manager,
// with the conflict choice of the bound IConflictChooser (the conflict popup when
// none is bound) and the hand-over of a chosen
// cloud record to the bound ICloudRecordTaker, and binds it so that the container
// ticks and disposes it. The instance stays readable here (the save history screen).
#include <memory>

#include "GameServices/SaveSystem.h"
#include "engine/DI/Installer.h"

namespace App {

class SaveSystemContainer final : public Engine::Installer {
public:
    static inline const Core::DebugLogger Logger{"SaveSystemContainer"};

    void InstallBindings(Engine::DiContainer& container) override;

    std::shared_ptr<GameServices::SaveSystem> SaveSystem;
};

}  // namespace App
