// The mission bubbles in the tower entered from the title: the rules that reserve and
// remove the accept and requirement bubbles as missions start, interiors arrive and
// missions complete, and the routing of bubble taps to their flows.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "../NonogramStart/TowerFixture.h"
#include "Core/Exceptions.h"
#include "GameData/Tables.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "GameFeature.CatBubble/MissionBubbles.h"
#include "GameFeature.MissionFlow/MissionRunner.h"
#include "GameFeature.MissionPopup/MissionInfoPopup.h"
#include "GameModels/CatRepo.h"
#include "GameModels/MissionProgressModel.h"
#include "GameModels/UserData.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/IMissionRunner.h"
#include "GameServices/QuestProvider.h"
#include "GameServices/Transactor.h"
#include "GameFeature.CatRelationshipMaxEvent/CatRelationshipMaxEvent.h"
#include "ScenarioPlayer/IScenarioPlayer.h"
#include <algorithm>
#include "GameUtils/LongtakeFlag.h"
#include "engine/Scene/GameObject.h"

namespace {

using GameBase::CatType;
using GameBase::MissionKey;
using GameFeature::CatBubble::CatBubbleManager;
using GameFeature::CatBubble::CatBubbleType;
using Type = CatBubbleType;

class MissionBubblesTest : public TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        EnterTowerFromTitle();
        StepSeconds(1);
        Bubbles = Get<CatBubbleManager>();
        Daemon = Get<GameFeature::CatBubble::MissionBubbleShowDaemon>();
        Taps = Get<GameFeature::CatBubble::CatBubbleTapHandler>();
        User = Get<GameModels::UserData>();
        Bus = Get<GameServices::GameEventBus>();
    }
    bool Has(Type type) const { return Bubbles->IsReserved(Requester, type); }
    void StartFirstMission() {
        ASSERT_TRUE(Get<GameServices::Transactor>()->ExecuteMissionStart(MissionKey::First));
        GameServices::GameEventBus::Raise(Bus->OnMissionStarted, MissionKey::First);
    }
    void GiveRequiredInteriors(MissionKey key) {
        const auto& tables = GameData::Tables::Instance();
        auto& cat = (*User->CatRepo)[key.Requester];
        for (auto index : tables.MissionRequirement[tables.Mission[key].RequiredInteriorBatch()])
            if (!cat.InteriorInven.Owns(index)) cat.InteriorInven.Put(index);
    }
    static GameFeature::MissionPopup::MissionInfoPopup* ShownInfoPopup() {
        auto* go = Engine::GameObject::Find(GameFeature::MissionPopup::MissionInfoPopup::Address);
        return go && go->activeInHierarchy() ? go->GetComponentInChildren<GameFeature::MissionPopup::MissionInfoPopup>(true) : nullptr;
    }

    const CatType Requester = MissionKey::First.Requester;
    std::shared_ptr<CatBubbleManager> Bubbles;
    std::shared_ptr<GameFeature::CatBubble::MissionBubbleShowDaemon> Daemon;
    std::shared_ptr<GameFeature::CatBubble::CatBubbleTapHandler> Taps;
    std::shared_ptr<GameModels::UserData> User;
    std::shared_ptr<GameServices::GameEventBus> Bus;
};

TEST_F(MissionBubblesTest, PendingMissionShowsTheAcceptBubbleUntilItStarts) {
    // A fresh player's first mission waits to be accepted.
    EXPECT_TRUE(Has(Type::MissionAccept));
    EXPECT_FALSE(Has(Type::MissionRequirement));
    StartFirstMission();
    EXPECT_FALSE(Has(Type::MissionAccept));
    // A mission with an accept story gets its requirement bubble only later.
    const bool hasStory = GameData::Tables::Instance().Mission[MissionKey::First].HasAcceptScenarioId();
    EXPECT_EQ(Has(Type::MissionRequirement), !hasStory);
}

TEST_F(MissionBubblesTest, PurchaseAndDeliveryTakeAndGiveTheRequirementBubble) {
    StartFirstMission();
    Bubbles->TryRemove(Requester, Type::MissionRequirement);
    GameServices::GameEventBus::Raise(Bus->OnInteriorDeliveryTransition);
    EXPECT_TRUE(Has(Type::MissionRequirement));
    GameServices::GameEventBus::Raise(Bus->OnInteriorPurchased);
    EXPECT_FALSE(Has(Type::MissionRequirement));
    // Once every required interior is owned, a delivery brings no bubble back.
    GiveRequiredInteriors(MissionKey::First);
    GameServices::GameEventBus::Raise(Bus->OnInteriorDeliveryTransition);
    EXPECT_FALSE(Has(Type::MissionRequirement));
    // Nor does the next scene start.
    Daemon->HandleSceneStart();
    EXPECT_FALSE(Has(Type::MissionRequirement));
}

TEST_F(MissionBubblesTest, SceneStartAndMoveInFollowTheRequestersFloor) {
    struct Case {
        const char* Name;
        bool Started;
        bool Fulfilled;
        Type Expected;
    };
    const Case cases[] = {
        {"pending", false, false, Type::MissionAccept},
        {"in progress", true, false, Type::MissionRequirement},
        {"fulfilled", true, true, Type::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Started && !User->MissionProgress->IsInProgress(MissionKey::First))
            ASSERT_TRUE(Get<GameServices::Transactor>()->ExecuteMissionStart(MissionKey::First));
        if (c.Fulfilled) GiveRequiredInteriors(MissionKey::First);
        Bubbles->TryRemove(Requester, Type::MissionAccept);
        Bubbles->TryRemove(Requester, Type::MissionRequirement);
        Daemon->HandleSceneStart();
        EXPECT_EQ(Bubbles->Reserved(Requester), c.Expected);
    }
    // A move-in reserves the accept bubble only for the requester of a pending mission.
    Bubbles->TryRemove(Requester, Type::MissionRequirement);
    GameServices::GameEventBus::Raise(Bus->OnAfterCatMoveIn, Requester);
    EXPECT_FALSE(Has(Type::MissionAccept));
}

TEST_F(MissionBubblesTest, CompletionReservesTheNextAcceptBubbleOnce) {
    StartFirstMission();
    GiveRequiredInteriors(MissionKey::First);
    ASSERT_TRUE(Get<GameServices::Transactor>()->BeginMissionComplete(
        MissionKey::First, std::make_shared<std::vector<GameBase::InteriorKey>>()));
    Get<GameServices::Transactor>()->End();
    const GameData::MissionInfo* next = nullptr;
    ASSERT_TRUE(Get<GameServices::QuestProvider>()->TryGetPendingMissionInfo(next));
    ASSERT_TRUE(next);
    GameServices::GameEventBus::Raise(Bus->OnMissionCompleted, MissionKey::First);
    EXPECT_TRUE(Bubbles->IsReserved(next->Requester, Type::MissionAccept));
    // Already reserved: a second completion notice adds nothing and removes nothing.
    GameServices::GameEventBus::Raise(Bus->OnMissionCompleted, MissionKey::First);
    EXPECT_TRUE(Bubbles->IsReserved(next->Requester, Type::MissionAccept));
    Bubbles->Remove(next->Requester, Type::MissionAccept);
    EXPECT_FALSE(Bubbles->IsReserved(next->Requester, Type::MissionAccept));
}

TEST_F(MissionBubblesTest, TapsRouteToTheirFlows) {
    // Accept: the runner asks (its popup opens) and the bubble stays until the start.
    ASSERT_TRUE(Has(Type::MissionAccept));
    Taps->HandleOnTapBubble(nullptr, Type::MissionAccept, Requester);
    StepSeconds(0.5);
    auto runner = std::dynamic_pointer_cast<GameFeature::MissionFlow::MissionRunner>(Get<GameServices::IMissionRunner>());
    EXPECT_TRUE(runner->IsRunning());
    auto* accept = ShownInfoPopup();
    ASSERT_NE(accept, nullptr);
    EXPECT_TRUE(Has(Type::MissionAccept));
    accept->HandleOnClickAccept();
    StepSeconds(1);
    EXPECT_TRUE(User->MissionProgress->IsInProgress(MissionKey::First));
    EXPECT_FALSE(Has(Type::MissionAccept));

    // Requirement: the information popup opens and the bubble goes.
    Bubbles->Reserve(Requester, Type::MissionRequirement);
    Taps->HandleOnTapBubble(nullptr, Type::MissionRequirement, Requester);
    EXPECT_FALSE(Has(Type::MissionRequirement));
    StepSeconds(0.5);
    auto* info = ShownInfoPopup();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Key(), MissionKey::First);
    BackKey();
    StepSeconds(0.5);

    // Chore: the chore runner is asked and the bubble goes.
    Bubbles->Reserve(Requester, Type::Chore);
    Taps->HandleOnTapBubble(nullptr, Type::Chore, Requester);
    EXPECT_FALSE(Has(Type::Chore));
    StepSeconds(0.2);

    // Relationship event: the event starts (the tower goes into long-take mode) and the
    // bubble goes.
    Bubbles->Reserve(Requester, Type::CatRelationshipMaxEvent);
    Taps->HandleOnTapBubble(nullptr, Type::CatRelationshipMaxEvent, Requester);
    EXPECT_FALSE(Has(Type::CatRelationshipMaxEvent));
    auto longtake = std::dynamic_pointer_cast<GameUtils::LongtakeFlag>(Get<GameUtils::ILongtakeFlag>());
    ASSERT_NE(longtake, nullptr);
    EXPECT_EQ(longtake->HolderCount(), 1);
    // The event runs to its end (story skipped, its pages pressed through).
    auto player = Get<ScenarioPlayer::IScenarioPlayer>();
    for (int i = 0; i < 900 && longtake->HolderCount() > 0; ++i) {
        if (player->IsPlaying()) player->Skip();
        if (auto* go = Engine::GameObject::Find(GameFeature::CatRelationshipMaxEvent::CatRelationshipMaxEventRunner::PopupAddress))
            if (auto* event = go->GetComponentInChildren<GameFeature::CatRelationshipMaxEvent::CatRelationshipMaxEvent>(true);
                event && event->Phase() >= 0 && i % 30 == 0) {
                auto* sender = Engine::GameObject::CreateUI("Button" + std::to_string(std::max(0, event->Phase())));
                event->Submit(sender);
            }
        Step();
    }
    EXPECT_EQ(longtake->HolderCount(), 0);

    // A bubble without a route is refused and kept.
    Bubbles->Reserve(Requester, Type::SpeechBubble);
    EXPECT_THROW(Taps->HandleOnTapBubble(nullptr, Type::SpeechBubble, Requester), Core::ArgumentOutOfRangeException);
    EXPECT_TRUE(Has(Type::SpeechBubble));
}

}  // namespace
