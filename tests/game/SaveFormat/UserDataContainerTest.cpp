// Scene components reach the live record and its preferences through the container.
#include <gtest/gtest.h>

#include "GameModels/UserDataContainer.h"
#include "engine/DI/DiContainer.h"

namespace {

using namespace GameModels;

TEST(UserDataContainerTest, PropertiesAreTheLiveRecordsParts) {
    auto record = UserData::CreateNewbie(Core::StandardTime(1u));
    auto pref = std::make_shared<UserPref>(record->SaveId);
    auto di = std::make_shared<Engine::DiContainer>();
    // The game's path: the record and its preferences bound by instance, the container
    // installed and then injected from the bindings.
    di->BindInstance(record);
    di->BindInstance(pref);
    UserDataContainer container;
    di->Install(container);
    di->Inject(container);

    EXPECT_EQ(container.Pref, pref);
    EXPECT_EQ(&container.Wallet(), record->Wallet.get());
    EXPECT_EQ(&container.CatRepo(), record->CatRepo.get());
    EXPECT_EQ(&container.NotiBadgeRegistry(), record->NotiBadgeRegistry.get());
    EXPECT_EQ(&container.NonogramResult().Hard(), record->NonogramHardModeResultRepo.get());
    EXPECT_EQ(&static_cast<UserData&>(container), record.get());

    // A change made through the record is seen through the container at once.
    record->Wallet->PlusGold(GameBase::Gold(25));
    record->MissionResult->SetMissionCompleted(GameBase::MissionKey::First);
    EXPECT_EQ(container.Wallet().Gold().Raw(), 25);
    EXPECT_EQ(static_cast<int>(container.TowerLevel()), 2);
    EXPECT_EQ(container.SaveId(), record->SaveId);
}

}  // namespace

namespace {
// The same filled by injection arguments (a scene object made with extra arguments).
TEST(UserDataContainerTest, InjectionArgumentsFillItToo) {
    auto record = GameModels::UserData::CreateNewbie(Core::StandardTime(1u));
    auto pref = std::make_shared<GameModels::UserPref>(record->SaveId);
    auto di = std::make_shared<Engine::DiContainer>();
    GameModels::UserDataContainer container;
    Engine::InjectArgs args;
    args.Add(record);
    args.Add(pref);
    di->Inject(container, args);
    EXPECT_EQ(container.UserData, record);
    EXPECT_EQ(container.Pref, pref);
}
}  // namespace
