// The later road of a fresh save, at a fixed seed and wall clock. The early game is
// fast-forwarded by the road driver (RoadDriver.h): it accepts each pending mission,
// wins levels for their gold through the level's own completion path (the result
// servant's win transaction, after paying the level's pencils at its start; the wall
// clock moves on when the pencils run out), buys the mission's interiors, completes it
// and buys the next cat through the new-cat flow, never writing the record's fields.
// Between its stretches the player's own input drives what the player sees, with
// clicks on the screen and the back key: the gallery opened from the HUD and a level
// picked from it and played; the Otherland entrance's hint, its stages and its
// opening, the area entered and left; a chore at the third cat, due once the clock
// has moved on, from its bubble to the mini-game's win. The driver then goes on to the
// last cat of the tables, and the record (every cat owned, the missions, a wallet that
// matches the driver's ledger), the saved file (it loads and equals the record, also
// in the next launch) and the analytics events are checked, with a picture at each
// milestone (<build>/e2e_later_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EndToEndFixture.h"
#include "CoreScene/CameraRegistry.h"
#include "CoreScene/LayerIndex.h"
#include "FrameworkScene/FA.h"
#include "FrameworkScene/TapHandler.h"
#include "GameBase/CatType.h"
#include "GameBase/Config.h"
#include "GameBase/Nonogram/CellType.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameBase/TransformContainer.h"
#include "Core/Chrono.h"
#include "GameData/Tables.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "GameFeature.CatBubble/CatBubbleViews.h"
#include "GameFeature.ChoreGame/ChoreGameActivity.h"
#include "GameFeature.InteriorShop/InteriorShopActivity.h"
#include "GameFeature.NonogramGallery/NonogramGalleryInnerPresenter.h"
#include "GameFeature.NonogramGallery/NonogramGalleryLobbyPresenter.h"
#include "GameFeature.NonogramGallery/NonogramGalleryPresenter.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramResult.h"
#include "GameFeature.Otherland/OtherlandActivity.h"
#include "GameFeature.Otherland/OtherlandEntranceController.h"
#include "GameFeature.Otherland/OtherlandEntranceStageManager.h"
#include "GameFeature.TowerWidgets/HudRules.h"
#include "GameModels/CatRepo.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/MissionProgressModel.h"
#include "GameModels/Statistics.h"
#include "GameModels/InteriorUnlockRegistry.h"
#include "GameModels/NotiBadgeRegistry.h"
#include "GameModels/TotemState.h"
#include "GameModels/AchievementRepo.h"
#include "GameModels/ChoreScheduleModel.h"
#include "GameModels/FlagList.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/NonogramProgressModel.h"
#include "GameModels/PencilState.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/UserData.h"
#include "GameModels/Wallet.h"
#include "GameServices/UserDataIO.h"
#include "RoadDriver.h"
#include "ScenarioPlayer.Impl/DivineMessage.h"
#include "ScenarioPlayer/IScenarioPlayer.h"
#include "WorldObjects/TowerActor.h"
#include "WorldObjects/TowerWorldObjects.h"
#include "support/TestRuntime.h"
#include "engine/Core/Application.h"
#include "engine/Core/Random.h"
#include "engine/Core/WallClock.h"
#include "engine/Input/Collider2D.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Selectable.h"

namespace {

namespace NG = GameBase::Nonogram;
using GameBase::CatType;

class EndToEndLater : public EndToEndFixture {
protected:
    static constexpr double Start = 1700000000;  // a fixed UTC moment

    void SetUp() override {
        TowerFixture::SetUp();
        ShotPrefix = "e2e_later_";
        Clock = std::make_shared<Engine::ManualWallClock>(Start);
        Engine::WallClock::Set(Clock);
        Engine::Random::InitState(44);
        Events = std::make_shared<Framework::InMemoryAnalyticsSink>();
        Framework::FA::SetSink(Events);
    }

    // The next launch: a fresh runtime over the same folders and the same clock time.
    void Relaunch() {
        const double now = Clock->UtcNowSeconds();
        ZelTest::RestartTestRuntime();
        Clock = std::make_shared<Engine::ManualWallClock>(now);
        Engine::WallClock::Set(Clock);
        PrepareRuntime();
        EnterTowerFromTitle();
        StepSeconds(1);
    }

    RoadDriver MakeDriver() {
        return RoadDriver([]() -> Engine::DiContainer& { return Tower(); }, [this](int frames) { StepPastStories(frames); }, Clock);
    }

    // --- seeing and clicking ---
    static bool OnScreen(Engine::Vector2 p) { return p.x > 40 && p.x < 1040 && p.y > 260 && p.y < 1560; }
    // Scrolls the tower with the mouse wheel until the world object is well on the screen.
    void ScrollToShow(Engine::GameObject* go) {
        for (int i = 0; i < 200 && !OnScreen(ColliderPoint(go)); ++i) {
            const float y = ColliderPoint(go).y;
            Engine::Input::QueueScroll({0, y < 960 ? -1.0f : 1.0f});
            Step(3);
        }
        StepSeconds(1);
        ASSERT_TRUE(OnScreen(ColliderPoint(go))) << go->GetName() << " at " << ColliderPoint(go).y;
    }
    // Continues every divine message with the back key (the first press shows the line
    // whole, the next goes on); how many messages showed.
    int StepThroughMessages(double seconds) {
        int count = 0;
        Engine::GameObject* last = nullptr;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            auto* go = Engine::GameObject::Find(ScenarioPlayer::DivineMessagePlayer::Address);
            if (go && go->activeInHierarchy() && go->GetComponent<ScenarioPlayer::DivineMessageView>()) {
                if (go != last) {
                    // The first press shows the whole line, which the picture keeps.
                    ++count;
                    last = go;
                    StepSeconds(0.3);
                    BackKey();
                    StepSeconds(0.3);
                    Milestone("otherland_message_" + std::to_string(++Messages));
                }
                BackKey();
            }
            Step();
        }
        return count;
    }
    // From the result card back to the tower with its button.
    void BackToTheTower(const std::string& milestone) {
        Engine::GameObject* home = nullptr;
        ASSERT_TRUE(StepUntil([&] { return (home = Active("GoToTowerButton")) != nullptr; }, 20)) << "the way back";
        StepUntil([&] { return !Get<ScenarioPlayer::IScenarioPlayer>()->IsPlaying(); }, 20);
        StepSeconds(1);
        Milestone(milestone);
        Click(Centre(home->rectTransform()));
        ASSERT_TRUE(StepUntil([&] { return Level() == nullptr; }, 15)) << "back in the tower";
        StepSeconds(2);
        // A win that lets the mission go on leads into the interior shop; the player
        // leaves it with the back key.
        if (StepUntil([] { return ShopOpen(); }, 3)) {
            StepSeconds(1.5);
            Milestone(milestone + "_shop");
            for (int i = 0; i < 5 && ShopOpen(); ++i) {
                BackKey();
                StepSeconds(1);
            }
            ASSERT_FALSE(ShopOpen()) << "the shop closes";
            StepSeconds(1);
        }
    }
    static bool ShopOpen() {
        auto* shop = Engine::FindObjectOfType<GameFeature::InteriorShop::InteriorShopActivity>(false);
        return shop && shop->gameObject()->activeInHierarchy();
    }

    // --- the tower ---
    static GameFeature::Otherland::OtherlandEntranceController* Entrance() {
        auto* go = Engine::GameObject::Find("OtherlandEntrance");
        return go ? go->GetComponent<GameFeature::Otherland::OtherlandEntranceController>() : nullptr;
    }
    // The right-hand bush of the lobby, clicked where the player sees it.
    void ClickTheBush() {
        auto* entrance = Entrance();
        ASSERT_NE(entrance, nullptr);
        ASSERT_NE(entrance->Lobby(), nullptr);
        Engine::GameObject* bush = entrance->Lobby()->BushRightTapHandler->gameObject();
        ScrollToShow(bush);
        // The HUD's right-hand buttons cover the bush's outer half: the player taps the
        // inner part that shows.
        auto* box = bush->GetComponent<Engine::BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        const Engine::Vector2 o = box->offset();
        Click(ScreenOf(bush->transform()->TransformPoint(Engine::Vector3(o.x - box->size().x * 0.35f, o.y, 0))));
    }
    static GameFeature::CatBubble::CatBubble* BubbleOf(GameFeature::CatBubble::CatBubbleType type) {
        for (auto* b : Engine::FindObjectsOfType<GameFeature::CatBubble::CatBubble>(false))
            if (b->gameObject()->activeInHierarchy() && b->BubbleType() == type && b->_collider) return b;
        return nullptr;
    }
    static GameFeature::ChoreGame::ChoreGameActivity* Chore() {
        return Engine::FindObjectOfType<GameFeature::ChoreGame::ChoreGameActivity>(true);
    }
    static std::vector<Framework::TapHandler*> ChoreItems() {
        std::vector<Framework::TapHandler*> out;
        for (auto* h : Engine::FindObjectsOfType<Framework::TapHandler>(false))
            if (h->gameObject()->layer() == static_cast<int>(Core::LayerIndex::ChoreItem)) out.push_back(h);
        return out;
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : Events->Events) names.push_back(e.Name);
        return names;
    }
    void ExpectEvents(std::initializer_list<const char*> expected) {
        const auto names = EventNames();
        for (const char* name : expected) EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }

    // Every part of the two records is equal (the play time, counted up to each save,
    // is not a part; a launch on a later day updates the play-day statistics).
    static void ExpectSameRecord(const GameModels::UserData& a, const GameModels::UserData& b, bool statistics = true) {
        EXPECT_EQ(a.SaveId, b.SaveId);
        EXPECT_EQ(*a.Wallet, *b.Wallet);
        EXPECT_EQ(*a.PencilState, *b.PencilState);
        EXPECT_EQ(*a.CatRepo, *b.CatRepo);
        EXPECT_EQ(*a.MissionProgress, *b.MissionProgress);
        EXPECT_EQ(*a.MissionResult, *b.MissionResult);
        EXPECT_EQ(*a.ChoreSchedule, *b.ChoreSchedule);
        EXPECT_EQ(*a.NonogramProgress, *b.NonogramProgress);
        EXPECT_EQ(*a.NonogramNormalModeResultRepo, *b.NonogramNormalModeResultRepo);
        EXPECT_EQ(*a.NonogramHardModeResultRepo, *b.NonogramHardModeResultRepo);
        EXPECT_EQ(*a.AchievementRepo, *b.AchievementRepo);
        EXPECT_EQ(*a.TotemState, *b.TotemState);
        EXPECT_EQ(*a.NotiBadgeRegistry, *b.NotiBadgeRegistry);
        EXPECT_EQ(*a.InteriorUnlockRegistry, *b.InteriorUnlockRegistry);
        if (statistics) EXPECT_EQ(*a.Statistics, *b.Statistics);
        EXPECT_EQ(*a.FlagList, *b.FlagList);
    }

    std::shared_ptr<Engine::ManualWallClock> Clock;
    std::shared_ptr<Framework::InMemoryAnalyticsSink> Events;
    int Messages = 0;
};

TEST_F(EndToEndLater, FromAFreshSaveThroughTheGalleryAChoreAndOtherlandToTheLastCat) {
    EnterTowerFromTitle();
    StepSeconds(2);
    auto user = Get<GameModels::UserData>();
    RoadDriver road = MakeDriver();
    const long startGold = user->Wallet->Gold().Raw();

    // The new player's entrance only gives its hint.
    auto stages = Get<GameFeature::Otherland::OtherlandEntranceStageManager>();
    ASSERT_EQ(stages->Stage(), GameBase::OtherlandEntranceStage::Hiding);
    ClickTheBush();
    EXPECT_EQ(StepThroughMessages(4), 1) << "the hint";
    EXPECT_EQ(stages->Stage(), GameBase::OtherlandEntranceStage::Hiding);

    // --- the gallery, opened from the HUD once its levels are won ---
    // The driver wins the levels up to the one that unlocks the gallery; the player plays
    // that one from the HUD's play button.
    ASSERT_TRUE(road.RunUntil([&] { return static_cast<int>(user->NonogramProgress->NormalLevel) >= 11; })) << road.Stuck;
    ASSERT_FALSE(GameFeature::TowerWidgets::HudRules::IsGalleryUnlocked(*user));
    StepSeconds(2);
    Engine::GameObject* play = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (play = Active("PlayButton")) != nullptr; }, 5)) << "the play button shows";
    Click(Centre(play->rectTransform()));
    PlayLevelToItsResult("01_level_12");
    BackToTheTower("02_level_12_done");
    EXPECT_TRUE(GameFeature::TowerWidgets::HudRules::IsGalleryUnlocked(*user));
    Engine::GameObject* galleryButton = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (galleryButton = Active("GalleryButton")) != nullptr; }, 3)) << "the HUD's gallery button";
    Click(Centre(galleryButton->rectTransform()));
    GameFeature::NonogramGallery::NonogramGalleryPresenter* gallery = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            gallery = Engine::FindObjectOfType<GameFeature::NonogramGallery::NonogramGalleryPresenter>(false);
            return gallery && gallery->_lobby->IsContentsLoaded();
        },
        5))
        << "the gallery";
    StepSeconds(1);
    Milestone("03_gallery_lobby");
    // The finished first theme offers its reward on a badge; a click takes it.
    GameFeature::NonogramGallery::NonogramThemeCompleteBadge* badge = nullptr;
    for (auto* b : Engine::FindObjectsOfType<GameFeature::NonogramGallery::NonogramThemeCompleteBadge>(false))
        if (b->gameObject()->activeInHierarchy() && b->Button && b->Button->interactable()) badge = b;
    ASSERT_NE(badge, nullptr) << "the finished theme's badge";
    const NG::NonogramThemeKey firstTheme = badge->Theme;
    const long goldBeforeBadge = user->Wallet->Gold().Raw();
    Click(Centre(badge->Button->gameObject()->rectTransform()));
    StepSeconds(2);
    EXPECT_EQ(user->Wallet->Gold().Raw(), goldBeforeBadge + GameBase::Config::NonogramThemeComplete_Reward.Raw())
        << "the theme's reward";
    Milestone("04_gallery_reward_taken");
    // The theme's page, picked from the lobby, and a level of it replayed.
    GameFeature::NonogramGallery::NonogramThemeCell* themeCell = nullptr;
    for (auto* cell : Engine::FindObjectsOfType<GameFeature::NonogramGallery::NonogramThemeCell>(false))
        if (cell->gameObject()->activeInHierarchy() && cell->Button && cell->LoadedNonogramThemeKey == firstTheme) themeCell = cell;
    ASSERT_NE(themeCell, nullptr) << "the finished theme shows in the lobby";
    Click(Centre(themeCell->Button->gameObject()->rectTransform()));
    auto* inner = gallery->_inner;
    ASSERT_TRUE(StepUntil([&] { return inner->gameObject()->activeInHierarchy(); }, 3)) << "the theme's page";
    StepSeconds(1.5);
    Milestone("05_gallery_theme");
    ASSERT_NE(inner->_actionButton, nullptr);
    Click(Centre(inner->_actionButton->rectTransform()));
    const long goldBeforeReplay = user->Wallet->Gold().Raw();
    PlayLevelToItsResult("06_gallery_level");
    EXPECT_EQ(NG::NonogramThemeCollection::ToKey(
                  static_cast<NG::NonogramThemeIndex>(static_cast<int>(LastLevel.LevelIndex) / NG::NonogramDifficultyUtils::LevelPerTheme(LastLevel.Difficulty)),
                  LastLevel.Difficulty),
              firstTheme)
        << "the level was picked from the theme's page";
    // The level was started from the gallery: its way back leads to the gallery, at the
    // theme just played; the popup's close button leaves it for the tower.
    Engine::GameObject* toGallery = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (toGallery = Active("GoBackToGalleryButton")) != nullptr; }, 10)) << "back to the gallery";
    StepSeconds(1);
    Milestone("07_gallery_level_done");
    Click(Centre(toGallery->rectTransform()));
    ASSERT_TRUE(StepUntil([&] { return Level() == nullptr; }, 15)) << "the level closed";
    ASSERT_TRUE(StepUntil(
        [&] {
            gallery = Engine::FindObjectOfType<GameFeature::NonogramGallery::NonogramGalleryPresenter>(false);
            return gallery && gallery->gameObject()->activeInHierarchy() && gallery->_inner->gameObject()->activeInHierarchy();
        },
        5))
        << "the gallery again, at the theme's page";
    EXPECT_EQ(gallery->_inner->LoadedThemeKey(), firstTheme);
    StepSeconds(1.5);
    Milestone("08_gallery_again");
    for (int i = 0; i < 3 && Engine::FindObjectOfType<GameFeature::NonogramGallery::NonogramGalleryPresenter>(false); ++i) {
        BackKey();
        StepSeconds(1);
    }
    EXPECT_EQ(Engine::FindObjectOfType<GameFeature::NonogramGallery::NonogramGalleryPresenter>(false), nullptr) << "the gallery closed";
    StepSeconds(1);
    Milestone("09_tower_after_gallery");
    EXPECT_EQ(user->Wallet->Gold().Raw(), goldBeforeReplay) << "a replay at the same stars pays nothing";

    // --- a chore at the third cat ---
    ASSERT_TRUE(road.RunUntil([&] { return user->CatRepo->Count() >= 3; })) << road.Stuck;
    StepSeconds(2);
    Milestone("10_third_cat");
    ASSERT_TRUE(user->ChoreSchedule->IsBootstrapped()) << "the third cat starts the chores";
    GameFeature::CatBubble::CatBubble* choreBubble = nullptr;
    // The chore's time comes with the clock; the tower offers it when the player comes
    // back from a level, unless the pencils are full.
    for (int i = 0; i < 20 && !user->ChoreSchedule->IsAvailable(Core::Chrono::Now()); ++i) {
        Clock->Advance(300);
        StepPastStories(70);
    }
    ASSERT_TRUE(user->ChoreSchedule->IsAvailable(Core::Chrono::Now())) << "the chore is due";
    while (user->PencilState->Pencil() > GameBase::Config::Pencil_Max) ASSERT_TRUE(road.PlayLevel()) << road.Stuck;
    ASSERT_TRUE(StepUntil([&] { return (play = Active("PlayButton")) != nullptr; }, 5)) << "the play button shows";
    Click(Centre(play->rectTransform()));
    PlayLevelToItsResult("11_level_before_chore");
    BackToTheTower("12_level_before_chore_done");
    ASSERT_TRUE(StepUntil([&] { return (choreBubble = BubbleOf(GameFeature::CatBubble::CatBubbleType::Chore)) != nullptr; }, 3))
        << "a chore bubble on the way back";
    ASSERT_NE(choreBubble, nullptr) << "a chore bubble once the chore is due";
    ScrollToShow(choreBubble->gameObject());
    Milestone("13_chore_bubble");
    const long goldBeforeChore = user->Wallet->Gold().Raw();
    const int pencilsBeforeChore = user->PencilState->Pencil().Raw();
    Click(ColliderPoint(choreBubble->gameObject()));
    ASSERT_TRUE(StepUntil([&] { return Chore() != nullptr && !ChoreItems().empty(); }, 5)) << "the chore";
    StepSeconds(1);
    Milestone("14_chore_started");
    // The things hide on several floors: the player scrolls to each and taps it.
    for (int guard = 0; guard < 20 && !ChoreItems().empty(); ++guard) {
        ScrollToShow(ChoreItems().front()->gameObject());
        if (guard == 0) Milestone("14_chore_item_found");
        Click(ColliderPoint(ChoreItems().front()->gameObject()));
        StepSeconds(0.4);
    }
    EXPECT_TRUE(ChoreItems().empty()) << "every item collected";
    auto* chore = Chore();
    ASSERT_NE(chore, nullptr);
    ASSERT_TRUE(StepUntil([&] { return chore->_finishButton->gameObject()->activeInHierarchy(); }, 4)) << "the finish button";
    StepSeconds(0.5);
    Milestone("15_chore_won");
    Click(Centre(chore->_finishButton->gameObject()->rectTransform()));
    ASSERT_TRUE(StepUntil([&] { return Chore() == nullptr; }, 6)) << "the chore ends";
    StepSeconds(2);
    Milestone("16_after_chore");
    // Short of pencils, the chore pays a pencil; with them full, gold.
    const long choreGold = user->Wallet->Gold().Raw() - goldBeforeChore;
    EXPECT_EQ(user->PencilState->Pencil().Raw(), pencilsBeforeChore + GameBase::Config::Chore_Reward_Pencil.Raw()) << "the chore paid a pencil";
    EXPECT_EQ(choreGold, 0);

    // --- the Otherland entrance: obstructing, then open, then the area ---
    const auto huddle = GameBase::Config::OtherlandEntrance_Huddle_MissionKeyToComplete;
    ASSERT_TRUE(road.RunUntil([&] { return user->MissionResult->IsCompleted(huddle); })) << road.Stuck;
    StepSeconds(2);
    ClickTheBush();
    StepThroughMessages(10);
    EXPECT_EQ(stages->Stage(), GameBase::OtherlandEntranceStage::Obstructing);
    Milestone("17_otherland_obstructing");
    ASSERT_TRUE(road.RunUntil([&] { return user->CatRepo->Count() >= GameBase::ConfigConstants::OtherlandEntrance_Huddle_CatCount; }))
        << road.Stuck;
    StepSeconds(2);
    ClickTheBush();
    StepThroughMessages(10);
    EXPECT_EQ(stages->Stage(), GameBase::OtherlandEntranceStage::Open);
    EXPECT_TRUE(user->FlagList->IsOn(GameBase::FlagKey::OtherlandOpen));
    StepSeconds(1);
    Milestone("18_otherland_open");
    ClickTheBush();
    auto activity = [] {
        auto* go = Engine::GameObject::Find(GameFeature::Otherland::OtherlandActivity::Address);
        return go ? go->GetComponent<GameFeature::Otherland::OtherlandActivity>() : nullptr;
    };
    ASSERT_TRUE(StepUntil([&] { return activity() != nullptr; }, 5)) << "the Otherland";
    StepSeconds(2);
    Milestone("19_otherland");
    BackKey();
    ASSERT_TRUE(StepUntil([&] { return activity() == nullptr; }, 5)) << "back from the Otherland";
    StepSeconds(2);
    Milestone("20_back_from_otherland");

    // --- on to the last cat of the tables ---
    const int catCount = static_cast<int>(GameData::Tables::TowerFloor().Data.size());
    ASSERT_TRUE(road.RunUntil([&] { return user->CatRepo->Count() >= catCount; })) << road.Stuck;
    StepSeconds(3);
    Milestone("21_last_cat");
    for (CatType cat : GameBase::CatTypeUtils::AllInUnlockOrder) EXPECT_TRUE(user->CatRepo->Has(cat)) << static_cast<int>(cat);
    EXPECT_EQ(user->MissionResult->TotalCompletedMissionCount(), road.MissionsCompleted);
    EXPECT_GE(static_cast<int>(user->TowerLevel()), static_cast<int>(GameData::Tables::TowerFloor().Data.back().UnlockTowerLevelOnNormalPlay));
    // The HUD shows the gold the record holds.
    EXPECT_EQ(Get<GameModels::DisplayValues>()->Gold.Raw(), user->Wallet->Gold().Raw());
    // The wallet is what the driver's ledger and the player's own plays leave.
    EXPECT_GE(user->Wallet->Gold().Raw(), 0);
    EXPECT_GE(user->Wallet->Gold().Raw(), startGold + road.GoldEarned - road.GoldSpent + choreGold);
    EXPECT_LE(user->Wallet->Gold().Raw(), startGold + road.GoldEarned - road.GoldSpent + choreGold + 40)
        << "only the gallery level, the chore and the Otherland's rewards come on top";

    // What was played is on disk when the app pauses, and equals the record.
    Engine::Application::NotifyPauseChanged(true);
    Step(2);
    std::shared_ptr<GameModels::UserData> saved;
    ASSERT_TRUE(GameServices::UserDataIO::TryLoad(GameServices::UserDataIO::GetDefaultDataPath(),
                                                  GameServices::UserDataIO::GetDefaultArchiveDir(), saved));
    ExpectSameRecord(*saved, *user);
    ExpectEvents({"NonogramGame_LevelStart", "NonogramGame_LevelComplete", "NonogramGame_Exit"});

    // The next launch builds the tower of the saved record: every cat on its floor.
    Relaunch();
    auto next = Get<GameModels::UserData>();
    ExpectSameRecord(*next, *saved, false);
    auto tower = Get<WorldObjects::TowerActor>();
    EXPECT_EQ(tower->Count(), catCount);
    EXPECT_EQ(tower->MoveInBox(), nullptr) << "no cat is left to move in";
    StepSeconds(2);
    Milestone("22_next_launch");
}

}  // namespace
