// The tower's smaller world objects: the covers' fade timings and the one floor left
// undimmed, the background's parallax band, the bushes' punch and leaves on taps, and
// the floor frame's treasure button.
#include <gtest/gtest.h>

#include <vector>

#include "FrameworkScene/TapHandler.h"
#include "GameModels/CatModel.h"
#include "GameModels/CatRepo.h"
#include "GameModels/UserPref.h"
#include "engine/Render/SpriteAtlas.h"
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

// Sets up a small tower in code, without a scene file, and checks the objects around it through
// their public calls and fields. SetUp leaves three cats' floors and a move-in box in Tower, which
// the cover, lobby, bush and treasure tests use; the other tests build their own objects beside
// it. Time moves only when a test calls Step, so fades and particle lifetimes are checked as frame
// counts at 600 frames a second. A typical test acts, steps a known number of frames and then
// reads the state.
class TowerWorldObjectsTest : public ::testing::Test {
protected:
    // The clocks are reset and the templates registered before anything is made. The tower gets
    // its move-in prefab and its box source before AddBoxes and AddMoveInBoxOnTop, the calls that
    // put floors on it. The first three cats in unlock order take the first floors, so the move-in
    // box goes in at level 4, straight above them.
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
    // Runs whole frames of a fixed length. With the default of 1/600 s a duration turns into a
    // count: 150 frames are 0.25 s and 600 are one second. A change of the default would shift the
    // timing checks below.
    static void Step(int frames, double dt = 1.0 / 600) {
        for (int i = 0; i < frames; ++i) Engine::FrameLoop::Main().Step(dt);
    }
    TowerActor* Tower = nullptr;
};

// Pins two different rates: dimming gains 0.75 of alpha in 0.25 s, which is 3 a second, and
// clearing loses 0.75 in 0.15 s, which is 5 a second. The resting alpha of a dimmed floor is 0.76.
TEST_F(TowerWorldObjectsTest, CoversDimEveryFloorButOneAndFadeAtTheirRates) {
    auto* covers = Engine::GameObject::Create("BoxCoverManager")->AddComponent<BoxCoverManager>();
    const auto a = CatTypeUtils::AllInUnlockOrder[0], b = CatTypeUtils::AllInUnlockOrder[1],
               c = CatTypeUtils::AllInUnlockOrder[2];
    // Sync makes the covers and lines them up with the floors, but shows none of them. The manager
    // itself also stays disabled until a fade is asked for.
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
    // At 3 a second, 153 frames would reach 0.765, so an exact 0.76 here shows that the fade stops
    // at its limit and does not overshoot.
    Step(3);
    EXPECT_FLOAT_EQ(covers->Cover(a)->color().a, 0.76f);
    EXPECT_FLOAT_EQ(covers->Cover(c)->color().a, 0.76f);
    EXPECT_FLOAT_EQ(covers->MoveInBoxCover()->color().a, 0.76f);
    EXPECT_FALSE(covers->Cover(b)->gameObject()->activeSelf()) << "the chosen floor stays undimmed";
    // One more frame is allowed for the manager to switch itself off after the covers have reached
    // their target.
    Step(1);
    EXPECT_FALSE(covers->enabled()) << "nothing changes any more";

    covers->ShowAllBoxes();
    // 90 frames at 5 a second take off 0.75 and leave about 0.01, so the cover must still be
    // active. The next two frames would take off another 0.017, more than is left, so the alpha
    // has to stop at 0 and the object is deactivated.
    Step(90);  // 0.15 s: 0.76 - 0.75
    EXPECT_TRUE(covers->Cover(a)->gameObject()->activeSelf());
    Step(2);
    EXPECT_FALSE(covers->Cover(a)->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(covers->Cover(a)->color().a, 0);

    // A floor without a cover (never synced) is left undimmed; the others dim.
    auto* fresh = Engine::GameObject::Create("Other")->AddComponent<BoxCoverManager>();
    // The manager has no covers at all here, so both the call and the frames after it must cope
    // with a lookup that finds nothing.
    fresh->ShowOnlyOneBox(a);
    Step(200);
    EXPECT_EQ(fresh->Cover(a), nullptr);
}

TEST_F(TowerWorldObjectsTest, BackgroundTopBandDriftsWithTheCameraHeight) {
    // The offset shrinks as the height grows and stays between 0 and 0.5: a height of -40 gives
    // the same 0.5 as 0, and a large height such as 400 gives 0 and not a negative offset.
    EXPECT_FLOAT_EQ(WorldBG::CalculateParallaxOffset(90), 0.25f);
    EXPECT_FLOAT_EQ(WorldBG::CalculateParallaxOffset(0), 0.5f);
    EXPECT_FLOAT_EQ(WorldBG::CalculateParallaxOffset(-40), 0.5f);
    EXPECT_FLOAT_EQ(WorldBG::CalculateParallaxOffset(400), 0);
}

TEST_F(TowerWorldObjectsTest, BackgroundStandsBehindTheTowerAndFollowsTheCamera) {
    auto* camGo = Engine::GameObject::Create("WorldCamera");
    auto* camera = camGo->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(16);
    // The background is expected under this child of the camera, which is why it moves along with
    // the camera. The title's sky is put there first, to see it switched off when the background
    // arrives.
    auto* anchor = Engine::GameObject::Create("BGAnchor", camGo->transform());
    auto* titleSky = Engine::GameObject::Create("sky", anchor->transform());

    WorldBG* bg = TowerTemplates::PlaceBackground(camera, "Day");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->transform()->parent(), anchor->transform());
    EXPECT_FALSE(titleSky->activeSelf()) << "the title's own sky gives way";
    auto* sky = bg->transform()->Find("FullScreenScaled/Sky")->GetComponent<Engine::SpriteRenderer>();
    ASSERT_NE(sky->sprite(), nullptr);
    EXPECT_LT(sky->sortingOrder(), 0) << "behind the floors";
    // The bottom band sits at minus the fitted half height, so negating its Y gives the value that
    // the later checks are built on. Reading it from the object keeps the test free of the size of
    // the art.
    const float fitted = bg->_bottom->localPosition().y * -1;
    EXPECT_GT(fitted, 0);
    EXPECT_FLOAT_EQ(bg->_top->localPosition().y, fitted + 0.5f) << "at the bottom of the world";

    // The camera rises to Y 90: the band drifts down to a quarter; a zoom scales it all.
    camGo->transform()->SetLocalPosition({0, 90, -10});
    // Half of the fitted size should give a scale of 0.5. The band's local Y is unaffected by that
    // scale, so it still reads as fitted plus the parallax offset, now 0.25 for height 90. Both
    // are brought up to date in the frame that follows.
    camera->SetOrthographicSize(fitted * 0.5f);
    Step(1);
    EXPECT_FLOAT_EQ(bg->_top->localPosition().y, fitted + 0.25f);
    EXPECT_FLOAT_EQ(bg->transform()->localScale().x, 0.5f);

    // The same skin again keeps it; another skin replaces it.
    EXPECT_EQ(TowerTemplates::PlaceBackground(camera, "Day"), bg);
    WorldBG* night = TowerTemplates::PlaceBackground(camera, "Night");
    ASSERT_NE(night, nullptr);
    EXPECT_NE(night, bg);
    // A frame runs before the count, so that the removal of the replaced background has taken
    // effect.
    Step(1);
    int backgrounds = 0;
    for (int i = 0; i < anchor->transform()->childCount(); ++i)
        if (anchor->transform()->GetChild(i)->GetComponent<WorldBG>()) ++backgrounds;
    EXPECT_EQ(backgrounds, 1);
}

TEST_F(TowerWorldObjectsTest, TheLobbyOfTheChosenSkinIsSpawnedOnceAtTheFootOfTheTower) {
    auto pref = std::make_shared<GameModels::UserPref>(5u);
    pref->SelectedTowerSkinKey.Set(GameBase::TowerSkinKey::Night);
    auto* go = Engine::GameObject::Create("Spawner");
    // The object stays inactive while the component is added and given its preferences, so the
    // spawner cannot start before _userPref is set. Activating it then lets it spawn with the
    // Night skin already chosen.
    go->SetActive(false);
    auto* spawner = go->AddComponent<TowerLobbySpawner>();
    spawner->_userPref = pref;
    go->SetActive(true);
    Step(1);
    auto* lobby = go->GetComponentInChildren<TowerLobby>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(go->GetComponent<TowerLobbySpawner>(), nullptr) << "the spawner goes once it has spawned";
    auto* hall = lobby->transform()->Find("Hall")->GetComponent<Engine::SpriteRenderer>();
    ASSERT_NE(hall->sprite(), nullptr);
    auto night = Engine::SpriteAtlas::Get("TowerSkin_Night");
    ASSERT_NE(night, nullptr);
    EXPECT_EQ(hall->sprite(), night->FindSprite("lobby")) << "the chosen skin's lobby";
    ASSERT_NE(lobby->BushLeftTapHandler, nullptr);

    // The tower spawns its own lobby once, however often the roof is registered.
    Tower->RegisterRoofAndLobby(nullptr);
    // The repeated call is the point: the count below goes through the tower's direct children and
    // must find a single lobby.
    Tower->RegisterRoofAndLobby(nullptr);
    Step(1);
    int lobbies = 0;
    for (int i = 0; i < Tower->transform()->childCount(); ++i)
        if (Tower->transform()->GetChild(i)->GetComponentInChildren<TowerLobby>()) ++lobbies;
    EXPECT_EQ(lobbies, 1);
}

TEST_F(TowerWorldObjectsTest, TappedBushesPunchAndDropLeavesOnceASecond) {
    // Registering the roof and lobby is what gives the tower its lobby, even with a null argument.
    Tower->RegisterRoofAndLobby(nullptr);
    auto* lobby = Tower->GetComponentInChildren<TowerLobby>();
    ASSERT_NE(lobby, nullptr);
    Step(1);
    lobby->BushLeftTapHandler->HandleOnTap();
    Step(2);
    // The effect's instance is made on the first tap and not with the lobby, so the untouched
    // right bush still has none.
    ASSERT_NE(lobby->BushLeftFx->Instance(), nullptr);
    EXPECT_TRUE(lobby->BushLeftFx->Instance()->activeSelf());
    EXPECT_EQ(lobby->BushRightFx->Instance(), nullptr) << "only the tapped bush";
    // A second tap within the second plays a copy that goes after 1 s.
    Step(300);  // 0.5 s
    // The first tap's effect is still playing, about half a second in, so this tap needs a
    // separate object, which the test finds by name.
    lobby->BushLeftTapHandler->HandleOnTap();
    Step(1);
    EXPECT_NE(Engine::GameObject::Find("BushParticleCopy"), nullptr);
    // This makes 613 frames since the first tap, just over a second, so the first instance is off.
    // The copy is then 311 frames old and needs the next 300 to pass its own second.
    Step(310);  // the first tap's second is over
    EXPECT_FALSE(lobby->BushLeftFx->Instance()->activeSelf());
    Step(300);
    EXPECT_EQ(Engine::GameObject::Find("BushParticleCopy"), nullptr);
}

TEST_F(TowerWorldObjectsTest, EveryFloorFrameReportsItsOwnCatsTreasureTaps) {
    auto bus = std::make_shared<WorldObjectEventBus>();
    std::vector<GameBase::CatType> raised;
    bus->OnClickTreasureButton = [&](GameBase::CatType cat) { raised.push_back(cat); };
    std::vector<GameBase::CatType> expected;
    for (BoxActor* box : *Tower) {
        // The true argument asks for inactive objects as well, so a frame is found whether or not
        // it is showing.
        auto* frame = box->GetComponentInChildren<BoxFrame>(true);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->TreasureButton, nullptr);
        EXPECT_FALSE(frame->TreasureButton->gameObject()->activeSelf()) << "treasure cards are not reachable";
        frame->EventBus = bus;
        // The buttons start hidden, so the test switches them on by hand before it taps them.
        frame->TreasureButton->gameObject()->SetActive(true);
        expected.push_back(box->CatType());
    }
    Step(1);
    for (BoxActor* box : *Tower) box->GetComponentInChildren<BoxFrame>(true)->TreasureButton->HandleOnTap();
    // Comparing whole lists checks the order and the count too: one report for each floor, with
    // that floor's own cat and no other.
    EXPECT_EQ(raised, expected);
}

// A badge that loads its contents by cat, and one that does not.
class CatBadge : public Engine::Component, public ICatTypeContentsLoader {
public:
    // Appends instead of overwriting, so a test can tell a single load from a repeated one.
    void LoadContents(GameBase::CatType cat) override { Loaded.push_back(cat); }
    std::vector<GameBase::CatType> Loaded;
};
class PlainBadge : public Engine::Component {};

TEST_F(TowerWorldObjectsTest, FrameHandsItsCatToTheTreasureBadge) {
    auto* go = Engine::GameObject::Create("Frame");
    auto* frame = go->AddComponent<BoxFrame>();
    auto* badge = go->AddComponent<CatBadge>();
    // The field takes a general component, and LoadContents looks for the contents loader
    // interface on it at run time. That is why a badge without the interface can be assigned below
    // and is refused only when contents are loaded.
    frame->NotiBadgeSwitcherCatTreasure = badge;
    frame->LoadContents(CatTypeUtils::AllInUnlockOrder[1]);
    EXPECT_EQ(frame->_catType, CatTypeUtils::AllInUnlockOrder[1]);
    EXPECT_EQ(badge->Loaded, std::vector<GameBase::CatType>{CatTypeUtils::AllInUnlockOrder[1]});
    frame->NotiBadgeSwitcherCatTreasure = go->AddComponent<PlainBadge>();
    EXPECT_THROW(frame->LoadContents(CatTypeUtils::AllInUnlockOrder[2]), Core::InvalidOperationException);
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
    // The click made before a handler was set must not be kept and delivered later, so exactly one
    // report is expected. The assertion also guards the index on the next line.
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], CatTypeUtils::AllInUnlockOrder[2]);
}

TEST_F(TowerWorldObjectsTest, OtherlandEntranceNamesItsStagesAndShowsItsNews) {
    using GameBase::OtherlandEntranceStage;
    EXPECT_EQ(OtherlandEntrance::StateNameForStage(OtherlandEntranceStage::Hiding), "State_Hidden");
    EXPECT_EQ(OtherlandEntrance::StateNameForStage(OtherlandEntranceStage::Obstructing), "State_Obstructing");
    EXPECT_EQ(OtherlandEntrance::StateNameForStage(OtherlandEntranceStage::Open), "State_Open");
    // The cast makes a value outside the three named stages, which must throw and not fall back to
    // some state name.
    EXPECT_THROW(OtherlandEntrance::StateNameForStage(static_cast<OtherlandEntranceStage>(3)), Core::ArgumentOutOfRangeException);
    auto* view = Engine::GameObject::Create("OtherlandEntrance")->AddComponent<OtherlandEntrance>();
    // The view is built bare, so the eyes object has to be supplied before SetAnyNew switches it
    // on and off. No animator is added, which matters for the opening below.
    view->_entranceEyes = Engine::GameObject::Create("Eyes");
    view->SetAnyNew(false);
    EXPECT_FALSE(view->_entranceEyes->activeSelf());
    view->SetAnyNew(true);
    EXPECT_TRUE(view->_entranceEyes->activeSelf());
    view->SetStage(OtherlandEntranceStage::Obstructing);
    EXPECT_EQ(view->Stage(), OtherlandEntranceStage::Obstructing);
    // The stage must still end up Open when there is no animation to play, and the returned task
    // must be complete at once, since no frame is stepped here.
    auto open = view->PlayObstructingToOpenAsync();
    EXPECT_TRUE(open.IsCompleted()) << "without an animator there is nothing to wait for";
    EXPECT_EQ(view->Stage(), OtherlandEntranceStage::Open);
}

}  // namespace
