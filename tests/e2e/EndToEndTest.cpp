// A fresh save played as a player plays it: clicks through the real input path on the
// objects the player sees (a cat's bubble, the request's accept button, the HUD's play
// and shop buttons, the board's cells, the result's buttons, the shop's cells, the
// delivery's box, the quest cell, the move-in box; stories skipped as a player may),
// from the title into the tower, the first mission accepted and both tutorial levels
// played to their rewards, then on through the first missions (interiors bought in the
// shop and delivered, missions completed, the tower levelled up, more levels played for
// gold) to the second cat moving in, with the record, the save file and the analytics
// events checked on the way and a picture at each milestone (<build>/e2e_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "EndToEndFixture.h"
#include "CoreScene/CameraRegistry.h"
#include "GameBase/Nonogram/CellType.h"
#include "GameBase/TransformContainer.h"
#include "Framework/InterruptionLock.h"
#include "GameBase/InteriorKey.h"
#include "GameFeature.CatBubble/CatBubbleViews.h"
#include "GameFeature.InteriorDeliveryFlow/InteriorDeliveryFlow.h"
#include "GameFeature.InteriorShop/InteriorCollectionView.h"
#include "GameFeature.InteriorShop/InteriorShopActivity.h"
#include "GameFeature.NewCatLongtake/NewCatLongtake.h"
#include "GameFeature.NewCatPopup/NewCatPopup.h"
#include "GameFeature.TowerLevelUpPopup/TowerLevelUpPopup.h"
#include "GameData/Tables.h"
#include "GameBase/Config.h"
#include "GameModels/CatRepo.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/PencilState.h"
#include "GameModels/MissionProgressModel.h"
#include "GameModels/MissionResultRepo.h"
#include "GameUIBase/QuestCell.h"
#include "WorldObjects/TowerActor.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramResult.h"
#include "GameFeature.NonogramTutorial/ActionButtonTutorial.h"
#include "GameModels/NonogramProgressModel.h"
#include "GameModels/UserData.h"
#include "GameModels/Wallet.h"
#include "GameServices/QuestProvider.h"
#include "GameServices/UserDataIO.h"
#include "FrameworkScene/FA.h"
#include "GameModels/NonogramResultRepo.h"
#include "ScenarioPlayer/IScenarioPlayer.h"
#include "engine/Core/Application.h"
#include "engine/Input/Collider2D.h"
#include "engine/Render/Camera.h"
#include "engine/UI/Canvas.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace {

namespace fs = std::filesystem;
namespace NG = GameBase::Nonogram;

class EndToEnd : public EndToEndFixture {
protected:
    static std::string ReadAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // --- the later road: missions, the shop, deliveries, the second cat ---

    template <class T>
    static T* Shown() {
        for (T* c : Engine::FindObjectsOfType<T>(false))
            if (c->gameObject()->activeInHierarchy() && !c->gameObject()->IsDestroyRequested()) return c;
        return nullptr;
    }
    // Nothing scripted runs: no flow holds the interruption lock and no story plays.
    bool Calm() {
        auto lock = Get<Framework::InterruptionLock>();
        return !(lock && *lock) && !Get<ScenarioPlayer::IScenarioPlayer>()->IsPlaying();
    }
    // Waits for the button of that name, lets its popup settle and clicks its centre.
    Engine::GameObject* ClickWhenShown(const std::string& name, double seconds = 10) {
        Engine::GameObject* button = nullptr;
        if (!StepUntil([&] { return (button = Active(name)) != nullptr; }, seconds)) {
            ADD_FAILURE() << name << " did not show";
            return nullptr;
        }
        StepSeconds(0.6);
        if ((button = Active(name)) == nullptr) {
            ADD_FAILURE() << name << " went away";
            return nullptr;
        }
        Click(Centre(button->rectTransform()));
        return button;
    }
    // A click on the bubble of that type over the cat (its collider's centre on the screen).
    bool ClickBubble(GameFeature::CatBubble::CatBubbleType type, GameBase::CatType cat) {
        using namespace GameFeature::CatBubble;
        CatBubbleBase* bubble = nullptr;
        const bool shown = StepUntil(
            [&] {
                if (type == CatBubbleType::MissionRequirement) {
                    // The requirement bubble shows one of the missing pieces of its cat.
                    for (auto* b : Engine::FindObjectsOfType<CatMissionRequirementBubble>(false))
                        if (b->gameObject()->activeInHierarchy() && b->ShownInterior() && b->ShownInterior()->CatType() == cat) bubble = b;
                } else {
                    for (auto* b : Engine::FindObjectsOfType<GameFeature::CatBubble::CatBubble>(false))
                        if (b->gameObject()->activeInHierarchy() && b->BubbleType() == type && b->Cat() == cat) bubble = b;
                }
                return bubble != nullptr;
            },
            5);
        if (!shown || !bubble->_collider) return false;
        StepSeconds(0.5);
        const Engine::Vector2 offset = bubble->_collider->offset();
        Click(ScreenOf(bubble->_collider->transform()->TransformPoint(Engine::Vector3(offset.x, offset.y, 0))));
        return true;
    }
    // The HUD's quest cell, as the player taps it.
    void ClickQuestCell() {
        GameUIBase::QuestCell* cell = nullptr;
        ASSERT_TRUE(StepUntil([&] { return (cell = Shown<GameUIBase::QuestCell>()) != nullptr; }, 5)) << "the quest cell";
        StepSeconds(0.3);
        Click(Centre(cell->_inner->rectTransform()));
    }
    // Plays one level from the tower's play button to its reward and back to the tower.
    void PlayOneLevelForGold(const std::string& milestone) {
        ASSERT_TRUE(StepUntil([&] { return Calm() && Active("PlayButton") != nullptr; }, 20)) << "the play button";
        StepSeconds(0.5);
        Click(Centre(Active("PlayButton")->rectTransform()));
        PlayLevelToItsResult(milestone);
        ASSERT_TRUE(StepUntil([&] { return Active("GoToTowerButton") != nullptr; }, 20)) << "the way back";
        StepUntil([&] { return !Get<ScenarioPlayer::IScenarioPlayer>()->IsPlaying(); }, 20);
        StepSeconds(0.5);
        Click(Centre(Active("GoToTowerButton")->rectTransform()));
        ASSERT_TRUE(StepUntil([&] { return Level() == nullptr; }, 15)) << "back in the tower";
        // With gold enough for a piece the mission needs, the way back leads into the shop.
        if (!StepUntil([&] { return Calm() || ShopOpen(); }, 10)) {
            Milestone(milestone + "_not_calm");
            FAIL() << "the tower stays busy: interruption lock " << Get<Framework::InterruptionLock>()->Count() << ", story "
                   << Get<ScenarioPlayer::IScenarioPlayer>()->IsPlaying();
        }
        StepSeconds(1.5);
    }
    // In the open shop: the interior's buy button, the purchase popup's button, the
    // delivery's box tapped open until it is placed and the shop has closed.
    // `progress` is what the HUD's quest cell then shows for the mission ("owned / needed").
    void BuyInTheShop(GameBase::InteriorKey key, const std::string& milestone, const std::string& progress) {
        using GameFeature::InteriorShop::InteriorShopActivity;
        InteriorShopActivity* shop = nullptr;
        ASSERT_TRUE(StepUntil([&] { return (shop = Shown<InteriorShopActivity>()) != nullptr; }, 10)) << "the shop opened";
        StepSeconds(1.5);  // the camera glides to the room
        StepUntil([&] { return !Get<ScenarioPlayer::IScenarioPlayer>()->IsPlaying(); }, 20);
        StepSeconds(1);
        GameFeature::InteriorShop::InteriorCell* cell = nullptr;
        const auto onScreen = [&] {
            cell = shop->_collectionView->FindShownCell(key);
            if (!cell) return false;
            const Engine::Vector2 c = Centre(cell->_buyButton->gameObject()->rectTransform());
            return c.x > 60 && c.x < 1020;
        };
        // Cells past the screen's edge come into view by dragging the list leftwards.
        for (int i = 0; i < 6 && !onScreen(); ++i) {
            const Engine::Vector2 mid = Centre(shop->_collectionView->gameObject()->rectTransform());
            Drag({mid.x + 300, mid.y}, {mid.x - 300, mid.y});
            StepSeconds(1);
        }
        ASSERT_TRUE(onScreen()) << "the cell of " << key.ToString();
        Milestone(milestone + "_shop");
        Click(Centre(cell->_buyButton->gameObject()->rectTransform()));
        Engine::GameObject* purchase = nullptr;
        ASSERT_TRUE(StepUntil([&] { return (purchase = Active("PurchaseButton")) != nullptr; }, 5)) << "the purchase popup";
        StepSeconds(0.6);
        Milestone(milestone + "_purchase");
        Click(Centre(purchase->rectTransform()));
        // The parcel comes; the pointer invites the taps once it has landed.
        GameFeature::InteriorDeliveryFlow::InteriorDeliveryFlow* delivery = nullptr;
        ASSERT_TRUE(StepUntil(
            [&] {
                delivery = Shown<GameFeature::InteriorDeliveryFlow::InteriorDeliveryFlow>();
                return delivery && delivery->_boxTouchGuide->activeInHierarchy();
            },
            10))
            << "the delivery box";
        Milestone(milestone + "_delivery");
        Engine::Ref<GameFeature::InteriorDeliveryFlow::InteriorDeliveryFlow> flow(delivery);
        for (int tap = 0; tap < 5 && flow && flow->Phase() == 0; ++tap) {
            Click(Centre(Active("Box")->rectTransform()));
            StepSeconds(0.4);
        }
        ASSERT_TRUE(flow && flow->Phase() == 1) << "five taps opened the box";
        ASSERT_TRUE(StepUntil([&] { return !flow && Shown<InteriorShopActivity>() == nullptr && Calm(); }, 20))
            << "the piece placed and the shop closed";
        StepSeconds(1.5);
        Milestone(milestone + "_delivered");
        const GameModels::CatModel* cat = nullptr;
        ASSERT_TRUE(Get<GameModels::UserData>()->CatRepo->TryGet(key.CatType(), cat));
        EXPECT_TRUE(cat->InteriorInven.Owns(key.Index())) << key.ToString();
        // The delivery's mission flag reached the quest cell, which counted the piece.
        auto* questCell = Shown<GameUIBase::QuestCell>();
        ASSERT_NE(questCell, nullptr);
        EXPECT_EQ(questCell->_progressText->text(), progress) << key.ToString();
    }
    // The quest cell's popup completes the mission; its story is skipped and the tower's
    // level-up popup confirmed once its pieces have shown.
    void CompleteMission(GameBase::MissionKey key, const std::string& milestone) {
        auto user = Get<GameModels::UserData>();
        const auto level = static_cast<int>(user->TowerLevel());
        ASSERT_TRUE(StepUntil([&] { return Calm(); }, 10));
        const int pencils = user->PencilState->Pencil().Raw();
        ClickQuestCell();
        ASSERT_TRUE(StepUntil([&] { return Active("CompleteButton") != nullptr; }, 5)) << "the complete button";
        StepSeconds(0.8);
        Milestone(milestone + "_complete");
        Click(Centre(Active("CompleteButton")->rectTransform()));
        GameFeature::TowerLevelUpPopup::TowerLevelUpPopup* popup = nullptr;
        ASSERT_TRUE(StepUntil(
            [&] {
                popup = Shown<GameFeature::TowerLevelUpPopup::TowerLevelUpPopup>();
                return popup && popup->_confirmButton->interactable();
            },
            30))
            << "the level-up popup";
        StepSeconds(0.5);
        Milestone(milestone + "_level_up");
        Click(Centre(popup->_confirmButton->gameObject()->rectTransform()));
        ASSERT_TRUE(StepUntil([&] { return Shown<GameFeature::TowerLevelUpPopup::TowerLevelUpPopup>() == nullptr && Calm(); }, 20))
            << "the completion ended";
        StepSeconds(1.5);
        EXPECT_TRUE(user->MissionResult->IsCompleted(key)) << key.ToString();
        EXPECT_EQ(static_cast<int>(user->TowerLevel()), level + 1);
        EXPECT_TRUE(user->MissionProgress->NotInProgress());
        // The mission's pencil reward is in the record and, once its particles arrived, on the HUD.
        EXPECT_EQ(user->PencilState->Pencil().Raw(), pencils + GameBase::Config::Mission_Reward_Pencil.Raw());
        EXPECT_EQ(Get<GameModels::DisplayValues>()->Pencil.Raw(), user->PencilState->Pencil().Raw()) << "the HUD's pencils";
        EXPECT_EQ(Get<GameModels::DisplayValues>()->Gold.Raw(), user->Wallet->Gold().Raw()) << "the HUD's gold";
    }
    bool ShopOpen() { return Shown<GameFeature::InteriorShop::InteriorShopActivity>() != nullptr; }
    // The shop's close button, and the tower calm again.
    void CloseTheShop(const std::string& milestone) {
        ASSERT_TRUE(StepUntil([&] { return ShopOpen(); }, 10)) << "the shop";
        StepSeconds(1.5);
        Milestone(milestone);
        ASSERT_NE(ClickWhenShown("CloseButton"), nullptr);
        ASSERT_TRUE(StepUntil([&] { return !ShopOpen() && Calm(); }, 10)) << "the shop closed";
        StepSeconds(1);
    }
    // The pending mission's bubble over its cat, its story skipped and its popup accepted.
    void AcceptMission(GameBase::MissionKey key, const std::string& milestone) {
        ASSERT_TRUE(StepUntil([&] { return Calm(); }, 10));
        Milestone(milestone + "_bubble");
        ASSERT_TRUE(ClickBubble(GameFeature::CatBubble::CatBubbleType::MissionAccept, key.Requester)) << "the accept bubble";
        ASSERT_NE(ClickWhenShown("AcceptButton", 30), nullptr) << "the request popup";
        auto quests = Get<GameServices::QuestProvider>();
        const GameData::MissionInfo* inProgress = nullptr;
        ASSERT_TRUE(StepUntil([&] { return quests->TryGetInProgressMissionInfo(inProgress); }, 10)) << "accepted";
        EXPECT_EQ(inProgress->Key(), key);
    }
};

TEST_F(EndToEnd, AFreshSaveFromTheTitleThroughTheFirstMissionsToTheSecondCat) {
    auto events = std::make_shared<Framework::InMemoryAnalyticsSink>();
    Framework::FA::SetSink(events);
    EnterTowerFromTitle();
    StepSeconds(2);
    Milestone("01_tower");
    auto user = Get<GameModels::UserData>();
    auto quests = Get<GameServices::QuestProvider>();
    const GameData::MissionInfo* pending = nullptr;
    ASSERT_TRUE(quests->TryGetPendingMissionInfo(pending));
    ASSERT_NE(pending, nullptr);
    const GameBase::CatType requester = pending->Key().Requester;

    // The requesting cat's bubble asks for the first mission: a click on it accepts.
    GameFeature::CatBubble::CatBubble* bubble = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            for (auto* b : Engine::FindObjectsOfType<GameFeature::CatBubble::CatBubble>(false))
                if (b->gameObject()->activeInHierarchy() && b->BubbleType() == GameFeature::CatBubble::CatBubbleType::MissionAccept)
                    bubble = b;
            return bubble != nullptr;
        },
        3));
    ASSERT_EQ(bubble->Cat(), requester);
    ASSERT_NE(bubble->_collider, nullptr);
    const Engine::Vector2 offset = bubble->_collider->offset();
    Click(ScreenOf(bubble->_collider->transform()->TransformPoint(Engine::Vector3(offset.x, offset.y, 0))));
    // The request's popup: its accept button takes the mission.
    Engine::GameObject* accept = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (accept = Active("AcceptButton")) != nullptr; }, 5)) << "the request popup";
    StepSeconds(0.5);
    Milestone("02_request");
    Click(Centre(accept->rectTransform()));
    const GameData::MissionInfo* inProgress = nullptr;
    ASSERT_TRUE(StepUntil([&] { return quests->TryGetInProgressMissionInfo(inProgress); }, 20)) << "the mission was accepted";
    EXPECT_EQ(inProgress->Key(), pending->Key());
    StepSeconds(2);
    Milestone("03_mission_accepted");

    // The HUD's play button starts the first level.
    const auto gold = user->Wallet->Gold();
    Engine::GameObject* play = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (play = Active("PlayButton")) != nullptr; }, 5)) << "the play button shows";
    Click(Centre(play->rectTransform()));
    PlayLevelToItsResult("04_level_1");
    // The first tutorial leads straight on to the second level.
    Engine::GameObject* next = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (next = Active("PlayNextLevelButton")) != nullptr; }, 20)) << "the next level";
    // The first tutorial's closing story plays over the card; the player skips it too.
    StepUntil([&] { return !Get<ScenarioPlayer::IScenarioPlayer>()->IsPlaying(); }, 20);
    StepSeconds(1);
    Milestone("05_level_1_done");
    const auto firstKey = Level()->LevelKey();
    EXPECT_TRUE(user->NonogramResult().IsCompleted(firstKey)) << "the first level is stored";
    Click(Centre(next->rectTransform()));
    const bool opened = StepUntil([&] { return Level() != nullptr && Level()->LevelKey() != firstKey; }, 8);
    ASSERT_TRUE(opened) << "the second level opened";
    const auto secondKey = Level()->LevelKey();
    PlayLevelToItsResult("06_level_2");
    Engine::GameObject* home = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (home = Active("GoToTowerButton")) != nullptr; }, 20)) << "the way back";
    StepUntil([&] { return !Get<ScenarioPlayer::IScenarioPlayer>()->IsPlaying(); }, 20);
    StepSeconds(1);
    Milestone("07_level_2_done");
    Click(Centre(home->rectTransform()));
    ASSERT_TRUE(StepUntil([&] { return Level() == nullptr; }, 15)) << "back in the tower";
    StepSeconds(2);
    Milestone("08_back_in_tower");
    EXPECT_GT(user->Wallet->Gold(), gold) << "the level paid gold";
    EXPECT_TRUE(user->NonogramResult().IsCompleted(secondKey)) << "the second level is stored";
    EXPECT_EQ(secondKey, firstKey.Next());
    EXPECT_EQ((*user->NonogramProgress)[secondKey.Difficulty], secondKey.Next().LevelIndex) << "the play button offers the third level";

    // What was played is on disk when the app pauses, and in the analytics events.
    Engine::Application::NotifyPauseChanged(true);
    Step(2);
    std::shared_ptr<GameModels::UserData> saved;
    ASSERT_TRUE(GameServices::UserDataIO::TryLoad(GameServices::UserDataIO::GetDefaultDataPath(),
                                                  GameServices::UserDataIO::GetDefaultArchiveDir(), saved));
    EXPECT_TRUE(saved->NonogramResult().IsCompleted(secondKey));
    EXPECT_EQ(saved->Wallet->Gold(), user->Wallet->Gold());
    Engine::Application::NotifyPauseChanged(false);
    Step(2);

    using GameBase::CatType;
    using GameBase::InteriorIndex;
    using GameBase::InteriorKey;
    using GameBase::MissionKey;
    using GameBase::MissionSubIndex;
    const auto price = [](InteriorKey key) { return GameData::Tables::Interior()[key].Price().Raw(); };
    const auto goldNow = [&] { return user->Wallet->Gold().Raw(); };
    const auto pieceOf = [](int index) { return InteriorKey(CatType::Normal, static_cast<InteriorIndex>(index)); };

    // The first mission's piece: the requirement bubble's popup leads into the shop.
    const MissionKey firstMission{CatType::Normal, MissionSubIndex::First};
    ASSERT_TRUE(ClickBubble(GameFeature::CatBubble::CatBubbleType::MissionRequirement, CatType::Normal)) << "the requirement bubble";
    ASSERT_NE(ClickWhenShown("GotoInteriorShopButton"), nullptr);
    int before = goldNow();
    BuyInTheShop(pieceOf(0), "09_cushion", "1 / 1");
    EXPECT_EQ(goldNow(), before - price(pieceOf(0))) << "the cushion was paid";
    CompleteMission(firstMission, "10_mission_1");

    // The second mission: accepted from the bubble; the shop opens on its own.
    const MissionKey secondMission{CatType::Normal, static_cast<MissionSubIndex>(1)};
    AcceptMission(secondMission, "11_mission_2");
    before = goldNow();
    BuyInTheShop(pieceOf(1), "12_food_bowl", "1 / 2");
    EXPECT_EQ(goldNow(), before - price(pieceOf(1)));
    // Short of gold for the second piece: a level from the play button pays for it, and
    // the result's way back leads into the shop.
    ASSERT_LT(goldNow(), price(pieceOf(2)));
    PlayOneLevelForGold("13_level_3");
    ASSERT_GE(goldNow(), price(pieceOf(2))) << "the level paid";
    EXPECT_TRUE(ShopOpen()) << "the way back leads to the shop";
    if (!ShopOpen()) {
        ASSERT_NE(ClickWhenShown("InteriorShopButton"), nullptr);
    }
    BuyInTheShop(pieceOf(2), "14_scratching_post", "2 / 2");
    CompleteMission(secondMission, "15_mission_2");

    // The level-up showed newly unlocked pieces: the player looks at them in the shop,
    // opened from the HUD's shop button, and leaves.
    ASSERT_NE(ClickWhenShown("InteriorShopButton"), nullptr);
    CloseTheShop("16_new_pieces");

    // The third mission: its shop opens with too little gold, so the player leaves it and
    // plays for the three pieces and the second cat's price, buying each piece when the
    // gold allows (in the shop the way back opens, else through the HUD's shop button).
    const MissionKey thirdMission{CatType::Normal, static_cast<MissionSubIndex>(2)};
    AcceptMission(thirdMission, "17_mission_3");
    CloseTheShop("18_shop_short_of_gold");
    GameBase::Gold rockPrice;
    ASSERT_TRUE(GameData::Tables::TowerFloor().TryGetCatUnlockingPrice(CatType::Rock, rockPrice));
    const int catPrice = rockPrice.Raw();
    const GameModels::CatModel* normalCat = nullptr;
    ASSERT_TRUE(user->CatRepo->TryGet(CatType::Normal, normalCat));
    int level = 4, step = 19, bought = 0;
    for (int round = 0; round < 12; ++round) {
        int missing = -1;
        for (int index : {3, 4, 5})
            if (!normalCat->InteriorInven.Owns(static_cast<InteriorIndex>(index)) && goldNow() >= price(pieceOf(index))) {
                missing = index;
                break;
            }
        if (missing >= 0) {
            if (!ShopOpen()) {
                ASSERT_NE(ClickWhenShown("InteriorShopButton"), nullptr);
            }
            BuyInTheShop(pieceOf(missing), std::to_string(step++) + "_piece_" + std::to_string(missing),
                         std::to_string(++bought) + " / 3");
            continue;
        }
        const bool allOwned = normalCat->InteriorInven.Owns(static_cast<InteriorIndex>(3)) &&
                              normalCat->InteriorInven.Owns(static_cast<InteriorIndex>(4)) &&
                              normalCat->InteriorInven.Owns(static_cast<InteriorIndex>(5));
        if (allOwned && goldNow() >= catPrice) break;
        if (ShopOpen()) CloseTheShop(std::to_string(step++) + "_shop_left");
        PlayOneLevelForGold(std::to_string(step++) + "_level_" + std::to_string(level++));
    }
    for (int index : {3, 4, 5}) ASSERT_TRUE(normalCat->InteriorInven.Owns(static_cast<InteriorIndex>(index))) << index;
    ASSERT_GE(goldNow(), catPrice);
    if (ShopOpen()) CloseTheShop(std::to_string(step++) + "_shop_left");
    // Completing it raises the tower to the second cat's level: the camera walks to the
    // move-in box.
    CompleteMission(thirdMission, "40_mission_3");
    Milestone("41_new_cat_available");

    // The move-in box's lock: the new-cat popup, bought; the box opens and the long take
    // introduces the cat over its two pages.
    WorldObjects::MoveInBoxActor* moveInBox = Shown<WorldObjects::MoveInBoxActor>();
    ASSERT_NE(moveInBox, nullptr);
    const int goldBeforeCat = goldNow();
    Click(ScreenOf(moveInBox->_lockGO->transform()->position()));
    GameFeature::NewCatPopup::NewCatPopup* offer = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (offer = Shown<GameFeature::NewCatPopup::NewCatPopup>()) != nullptr; }, 5)) << "the new-cat popup";
    EXPECT_EQ(offer->CatTypeToUnlock(), CatType::Rock);
    StepSeconds(0.8);
    Milestone("42_new_cat_popup");
    ASSERT_NE(ClickWhenShown("PurchaseButton"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return Active("OpenButton") != nullptr; }, 10)) << "the box's open button";
    StepSeconds(0.8);
    Milestone("43_move_in_box");
    Click(Centre(Active("OpenButton")->rectTransform()));
    GameFeature::NewCatLongtake::NewCatLongtake* longtake = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (longtake = Shown<GameFeature::NewCatLongtake::NewCatLongtake>()) != nullptr; }, 10))
        << "the long take";
    Engine::Ref<GameFeature::NewCatLongtake::NewCatLongtake> take(longtake);
    StepSeconds(2);
    Milestone("44_long_take_1");
    Click({540, 960});
    ASSERT_TRUE(StepUntil([&] { return take && take->Phase() == 1 && Active("WelcomeButton") != nullptr; }, 10)) << "the second page";
    StepSeconds(1.5);
    Milestone("45_long_take_2");
    Click(Centre(Active("WelcomeButton")->rectTransform()));
    ASSERT_TRUE(StepUntil([&] { return !take && Calm(); }, 30)) << "the long take ended";
    StepSeconds(3);
    Milestone("46_second_cat");
    EXPECT_EQ(user->CatRepo->Count(), 2);
    EXPECT_TRUE(user->CatRepo->Has(CatType::Rock));
    EXPECT_EQ(goldNow(), goldBeforeCat - catPrice) << "the cat was paid";
    EXPECT_EQ(static_cast<int>(user->TowerLevel()), 4);
    const GameData::MissionInfo* nextMission = nullptr;
    ASSERT_TRUE(quests->TryGetPendingMissionInfo(nextMission));
    EXPECT_EQ(nextMission->Key(), (MissionKey{CatType::Rock, MissionSubIndex::First})) << "the new cat asks for the next mission";
    // A mission with a story of its own is offered by its cat's bubble alone (no quest cell).
    bool offered = false;
    for (auto* b : Engine::FindObjectsOfType<GameFeature::CatBubble::CatBubble>(false))
        offered |= b->gameObject()->activeInHierarchy() && b->BubbleType() == GameFeature::CatBubble::CatBubbleType::MissionAccept &&
                   b->Cat() == CatType::Rock;
    EXPECT_TRUE(offered) << "the new cat's bubble offers it";
    EXPECT_EQ(Get<GameModels::DisplayValues>()->Pencil.Raw(), user->PencilState->Pencil().Raw()) << "the new cat's pencils on the HUD";

    // Everything is on disk when the app pauses again, and in the analytics events.
    Engine::Application::NotifyPauseChanged(true);
    Step(2);
    ASSERT_TRUE(GameServices::UserDataIO::TryLoad(GameServices::UserDataIO::GetDefaultDataPath(),
                                                  GameServices::UserDataIO::GetDefaultArchiveDir(), saved));
    EXPECT_EQ(saved->Wallet->Gold(), user->Wallet->Gold());
    EXPECT_TRUE(saved->CatRepo->Has(CatType::Rock));
    EXPECT_EQ(static_cast<int>(saved->TowerLevel()), 4);
    for (const MissionKey& key : {firstMission, secondMission, thirdMission}) EXPECT_TRUE(saved->MissionResult->IsCompleted(key));
    const GameModels::CatModel* normal = nullptr;
    ASSERT_TRUE(saved->CatRepo->TryGet(CatType::Normal, normal));
    for (int index = 0; index <= 5; ++index) EXPECT_TRUE(normal->InteriorInven.Owns(static_cast<InteriorIndex>(index))) << index;
    std::vector<std::string> names;
    for (const auto& e : events->Events) names.push_back(e.Name);
    for (const char* expected :
         {"TowerScene_LoadEnded", "Mission_InfoPopupOpenForAccept", "NonogramGame_LevelStart", "NonogramGame_LevelComplete", "NonogramGame_Exit",
          "InteriorShop_Entered", "InteriorPurchase_PopupOpen", "InteriorPurchase_PurchaseAttempted",
          "InteriorShop_InteriorPurchased", "InteriorShop_Exited", "Mission_InfoPopupOpenForComplete", "Mission_LevelUp",
          "NewCat_PopupOpen", "NewCat_PurchaseAttempted", "NewCat_NewCatFlowStarted", "NewCat_NewCatFlowEnded"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string("InteriorShop_InteriorPurchased")), 6);
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string("Mission_LevelUp")), 3);
}

}  // namespace
