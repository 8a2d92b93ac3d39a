// The tower's smaller world objects: the covers' fade timings and the one floor left
// undimmed, the background's parallax band, the bushes' punch and leaves on taps, and
// the floor frame's treasure button.
#include <gtest/gtest.h>

#include <vector>

#include "FrameworkScene/TapHandler.h"
#include "GameModels/CatModel.h"
#include "GameModels/CatRepo.h"
#include "Core/Exceptions.h"
#include "WorldObjects/OtherlandEntrance.h"
#include "WorldObjects/TowerActor.h"
#include "WorldObjects/TowerTemplates.h"
#include "WorldObjects/TowerWorldObjects.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Scene/GameObject.h"

namespace {

using namespace WorldObjects;
using GameBase::CatTypeUtils;

class TowerWorldObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::FrameLoop::Main().ResetClocks();
        TowerTemplates::Register();
        auto* go = Engine::GameObject::Create("TowerActor");
        go->transform()->SetPosition({0, GameBase::ConfigConstants::TowerBaseY, 0});
        Tower = go->AddComponent<TowerActor>();
        Tower->MoveInBoxPrefab = TowerTemplates::MakeMoveInBoxPrefab();
        Tower->BoxPrefabSource = [](GameBase::CatType cat) { return TowerTemplates::MakeBoxPrefab(cat); };
        std::vector<GameModels::CatModel> cats;
        for (int i = 0; i < 3; ++i)
            cats.push_back(GameModels::CatModel::CreateNewlyMovedIn(CatTypeUtils::AllInUnlockOrder[static_cast<std::size_t>(i)],
                                                                    Core::StandardTime::Zero));
        Tower->AddBoxes(GameModels::CatRepo(std::move(cats)));
        Tower->AddMoveInBoxOnTop(GameBase::TowerLevel{4}, false);
    }
    static void Step(int frames, double dt = 1.0 / 600) {
        for (int i = 0; i < frames; ++i) Engine::FrameLoop::Main().Step(dt);
    }
    TowerActor* Tower = nullptr;
};

TEST_F(TowerWorldObjectsTest, CoversDimEveryFloorButOneAndFadeAtTheirRates) {
    auto* covers = Engine::GameObject::Create("BoxCoverManager")->AddComponent<BoxCoverManager>();
    const auto a = CatTypeUtils::AllInUnlockOrder[0], b = CatTypeUtils::AllInUnlockOrder[1],
               c = CatTypeUtils::AllInUnlockOrder[2];
    covers->Sync(*Tower);
    ASSERT_NE(covers->Cover(b), nullptr);
    EXPECT_NEAR(covers->Cover(b)->transform()->localPosition().y, (*Tower)[1].transform()->position().y, 1e-4);
    EXPECT_FALSE(covers->Cover(b)->gameObject()->activeSelf());
    ASSERT_NE(covers->MoveInBoxCover(), nullptr);
    EXPECT_FALSE(covers->enabled());

    covers->ShowOnlyOneBox(b);
    EXPECT_TRUE(covers->enabled());
    Step(150);  // 0.25 s at 600 frames a second: 0.75 of 0.76
    EXPECT_NEAR(covers->Cover(a)->color().a, 0.75f, 1e-3);
    Step(3);
    EXPECT_FLOAT_EQ(covers->Cover(a)->color().a, 0.76f);
    EXPECT_FLOAT_EQ(covers->Cover(c)->color().a, 0.76f);
    EXPECT_FLOAT_EQ(covers->MoveInBoxCover()->color().a, 0.76f);
    EXPECT_FALSE(covers->Cover(b)->gameObject()->activeSelf()) << "the chosen floor stays undimmed";
    Step(1);
    EXPECT_FALSE(covers->enabled()) << "nothing changes any more";

    covers->ShowAllBoxes();
    Step(90);  // 0.15 s: 0.76 - 0.75
    EXPECT_TRUE(covers->Cover(a)->gameObject()->activeSelf());
    Step(2);
    EXPECT_FALSE(covers->Cover(a)->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(covers->Cover(a)->color().a, 0);

    // A floor without a cover (never synced) is left undimmed; the others dim.
    auto* fresh = Engine::GameObject::Create("Other")->AddComponent<BoxCoverManager>();
    fresh->ShowOnlyOneBox(a);
    Step(200);
    EXPECT_EQ(fresh->Cover(a), nullptr);
}

TEST_F(TowerWorldObjectsTest, BackgroundTopBandDriftsWithTheCameraHeight) {
    EXPECT_FLOAT_EQ(WorldBG::CalculateParallaxOffset(90), 0.25f);
    EXPECT_FLOAT_EQ(WorldBG::CalculateParallaxOffset(0), 0.5f);
    EXPECT_FLOAT_EQ(WorldBG::CalculateParallaxOffset(-40), 0.5f);
    EXPECT_FLOAT_EQ(WorldBG::CalculateParallaxOffset(400), 0);
}

TEST_F(TowerWorldObjectsTest, TappedBushesPunchAndDropLeavesOnceASecond) {
    Tower->RegisterRoofAndLobby(nullptr);
    auto* lobby = Tower->transform()->Find("Lobby")->GetComponent<TowerLobby>();
    ASSERT_NE(lobby, nullptr);
    Step(1);
    lobby->BushLeftTapHandler->HandleOnTap();
    Step(2);
    ASSERT_NE(lobby->BushLeftFx->Instance(), nullptr);
    EXPECT_TRUE(lobby->BushLeftFx->Instance()->activeSelf());
    EXPECT_EQ(lobby->BushRightFx->Instance(), nullptr) << "only the tapped bush";
    // A second tap within the second plays a copy that goes after 1 s.
    Step(300);  // 0.5 s
    lobby->BushLeftTapHandler->HandleOnTap();
    Step(1);
    EXPECT_NE(Engine::GameObject::Find("BushParticleCopy"), nullptr);
    Step(310);  // the first tap's second is over
    EXPECT_FALSE(lobby->BushLeftFx->Instance()->activeSelf());
    Step(300);
    EXPECT_EQ(Engine::GameObject::Find("BushParticleCopy"), nullptr);
}

TEST_F(TowerWorldObjectsTest, FrameTreasureButtonRaisesItsCat) {
    auto bus = std::make_shared<WorldObjectEventBus>();
    auto* frame = Engine::GameObject::Create("Frame")->AddComponent<BoxFrame>();
    frame->EventBus = bus;
    frame->LoadContents(CatTypeUtils::AllInUnlockOrder[2]);
    std::vector<GameBase::CatType> raised;
    frame->HandleOnClickTreasureButton();  // no handler: nothing
    bus->OnClickTreasureButton = [&](GameBase::CatType cat) { raised.push_back(cat); };
    frame->HandleOnClickTreasureButton();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], CatTypeUtils::AllInUnlockOrder[2]);
}

TEST_F(TowerWorldObjectsTest, OtherlandEntranceNamesItsStagesAndShowsItsNews) {
    using GameBase::OtherlandEntranceStage;
    EXPECT_EQ(OtherlandEntrance::StateNameForStage(OtherlandEntranceStage::Hiding), "State_Hidden");
    EXPECT_EQ(OtherlandEntrance::StateNameForStage(OtherlandEntranceStage::Obstructing), "State_Obstructing");
    EXPECT_EQ(OtherlandEntrance::StateNameForStage(OtherlandEntranceStage::Open), "State_Open");
    EXPECT_THROW(OtherlandEntrance::StateNameForStage(static_cast<OtherlandEntranceStage>(3)), Core::ArgumentOutOfRangeException);
    auto* view = Engine::GameObject::Create("OtherlandEntrance")->AddComponent<OtherlandEntrance>();
    view->_entranceEyes = Engine::GameObject::Create("Eyes");
    view->SetAnyNew(false);
    EXPECT_FALSE(view->_entranceEyes->activeSelf());
    view->SetAnyNew(true);
    EXPECT_TRUE(view->_entranceEyes->activeSelf());
    view->SetStage(OtherlandEntranceStage::Obstructing);
    EXPECT_EQ(view->Stage(), OtherlandEntranceStage::Obstructing);
    auto open = view->PlayObstructingToOpenAsync();
    EXPECT_TRUE(open.IsCompleted()) << "without an animator there is nothing to wait for";
    EXPECT_EQ(view->Stage(), OtherlandEntranceStage::Open);
}

}  // namespace
