#pragma once
// How scene components reach the live record: an installer that binds nothing and is
// filled by the container with the record and its per-save preferences, offering each
// part of the record. Every property reads the record it holds now, so a component
// always sees the parts that transactions change.
#include <cstdint>
#include <memory>

#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "engine/DI/DiContainer.h"
#include "engine/DI/Installer.h"
#include "engine/DI/Lifecycle.h"

namespace GameModels {

class UserDataContainer final : public Engine::Installer, public Engine::IInjectable {
public:
    // Filled by Inject.
    std::shared_ptr<GameModels::UserData> UserData;
    std::shared_ptr<UserPref> Pref;

    void InstallBindings(Engine::DiContainer&) override {}
    void Inject(Engine::InjectContext& context) override {
        UserData = context.Resolve<GameModels::UserData>();
        Pref = context.Resolve<UserPref>();
    }

    std::uint32_t SaveId() const { return UserData->SaveId; }
    GameModels::Wallet& Wallet() const { return *UserData->Wallet; }
    GameModels::PencilState& PencilState() const { return *UserData->PencilState; }
    GameModels::CatRepo& CatRepo() const { return *UserData->CatRepo; }
    MissionProgressModel& MissionProgress() const { return *UserData->MissionProgress; }
    MissionResultRepo& MissionResult() const { return *UserData->MissionResult; }
    ChoreScheduleModel& ChoreSchedule() const { return *UserData->ChoreSchedule; }
    NonogramProgressModel& NonogramProgress() const { return *UserData->NonogramProgress; }
    NonogramResultAccessor NonogramResult() const { return UserData->NonogramResult(); }
    GameModels::TowerSkinInven& TowerSkinInven() const { return *UserData->TowerSkinInven; }
    GameModels::NonogramSkinInven& NonogramSkinInven() const { return *UserData->NonogramSkinInven; }
    GameModels::AchievementRepo& AchievementRepo() const { return *UserData->AchievementRepo; }
    GameModels::TotemState& TotemState() const { return *UserData->TotemState; }
    GameModels::NotiBadgeRegistry& NotiBadgeRegistry() const { return *UserData->NotiBadgeRegistry; }
    GameModels::InteriorUnlockRegistry& InteriorUnlockRegistry() const { return *UserData->InteriorUnlockRegistry; }
    GameModels::Statistics& Statistics() const { return *UserData->Statistics; }
    GameModels::FlagList& FlagList() const { return *UserData->FlagList; }
    GameBase::TowerLevel TowerLevel() const { return UserData->TowerLevel(); }

    operator GameModels::UserData&() const { return *UserData; }  // NOLINT: the record it holds
};

}  // namespace GameModels
