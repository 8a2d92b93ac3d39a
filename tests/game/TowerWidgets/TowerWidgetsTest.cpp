// The tower's HUD in the tower scene: which widgets a player has at each stage, the
// groups sliding out and back while the hide flags are held, the play button's number
// and cost, the quest cell through a mission's life, and pictures of the HUD for a
// fresh and a mid-game record.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "App/GameScenes.h"
#include "App/SceneReloader.h"
#include "App/TitlePresenter.h"
#include "FrameworkScene/PopupStack.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/GameFlagContainer.h"
#include "GameBase/SceneNames.h"
#include "GameData/MissionTable.h"
#include "GameFeature.TowerWidgets/HudRules.h"
#include "GameFeature.TowerWidgets/LevelWidget.h"
#include "GameFeature.TowerWidgets/NonogramPlayButton.h"
#include "GameFeature.TowerWidgets/OpenPopupButton.h"
#include "GameFeature.TowerWidgets/QuestWidget.h"
#include "GameFeature.TowerWidgets/SwitchActiveByGoldAmount.h"
#include "GameFeature.TowerWidgets/TowerPencilUpdater.h"
#include "GameFeature.TowerWidgets/TowerWidgetController.h"
#include "GameFeature.TowerWidgets/WidgetVisibilityDaemon.h"
#include "GameModels/AchievementRepo.h"
#include "GameModels/CatRepo.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/PencilState.h"
#include "GameModels/MissionProgressModel.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/NonogramProgressModel.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "GameModels/Wallet.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/INonogramGameStartFlow.h"
#include "GameServices/QuestProvider.h"
#include "GameServices/SessionStore.h"
#include "GameServices/Transactor.h"
#include "GameUIBase/MoneyWidgets.h"
#include "GameUIBase/QuestCell.h"
#include "TowerScene/TowerScenes.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Screen.h"
#include "engine/Core/WallClock.h"
#include "Core/Chrono.h"
#include "engine/DI/DiContainer.h"
#include "engine/DI/SceneContext.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Shadow.h"
#include "engine/UI/Text.h"

namespace fs = std::filesystem;
using namespace GameFeature::TowerWidgets;
using GameBase::Nonogram::NonogramDifficulty;
using GameBase::Nonogram::NonogramLevelIndex;

namespace {

// A start flow whose every level has the summary the test sets.
class FakeStartFlow final : public GameServices::INonogramGameStartFlow {
public:
    // The summary handed out for whatever level is asked about; a test fills it before refreshing
    // the button. The level key in it is ignored.
    GameServices::NonogramLevelUnlockSpecs Specs;
    // The keys asked about, oldest first, so a test can check which level the button wanted to
    // know about.
    std::vector<GameBase::Nonogram::NonogramLevelKey> Asked;

    GameBase::Nonogram::NonogramLevelKey PlayLevelKey() const override { return {}; }
    Engine::Task<void> OpenNotEnoughPencilAsync() override { return Engine::Tasks::CompletedTask(); }
    // Records the key, then returns a copy of Specs with the asked key put in. Specs itself stays
    // unchanged, and the caller gets an answer that names its own level.
    GameServices::NonogramLevelUnlockSpecs SummarizeUnlockSpecs(GameBase::Nonogram::NonogramLevelKey levelKey) override {
        Asked.push_back(levelKey);
        GameServices::NonogramLevelUnlockSpecs s = Specs;
        s.LevelKey = levelKey;
        return s;
    }
    std::optional<GameModels::GameSnapshot> LoadOrUnlockLevel(const GameBase::Nonogram::LevelData&,
                                                               const GameServices::NonogramLevelUnlockSpecs&) override {
        // No snapshot is given, so no level can start from this flow.
        return std::nullopt;
    }
    Engine::Task<Engine::GameObject*> ContinueLevelWithTransitionAsync(GameBase::Nonogram::NonogramLevelKey,
                                                                      GameBase::Nonogram::LevelData, GameModels::GameSnapshot,
                                                                      VeilCallback) override {
        // The task is already complete and holds null, so a caller awaiting it goes on at once
        // with no game object.
        return Engine::Tasks::FromResult<Engine::GameObject*>(nullptr);
    }
};

class TowerWidgetsTest : public ::testing::Test {
public:
    // Prepares folders and screen only. Entering the tower is left to the tests, because one of
    // them has to replace the wall clock first.
    void SetUp() override {
        _root = fs::path(ZEL_BINARY_DIR) / "test-towerwidgets" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(_root);
        fs::create_directories(_root / "data");
        Engine::Paths::SetDataFolder(_root / "data");
        Engine::Paths::SetCacheFolder(_root / "cache");
        Engine::Screen::SetResolution(1080, 1920);
    }
    void TearDown() override {
        // The manual clock is taken out of use before the fixture lets go of it. Clock is static,
        // so without the reset the next test's Step would go on advancing it.
        if (Clock) Engine::WallClock::Set(nullptr);
        Clock.reset();
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the frame runs, so code in that frame sees a wall time that
            // agrees with the frame's step.
            if (Clock) Clock->Advance(1.0 / 60.0);
            Engine::FrameLoop::Main().Step(1.0 / 60.0);
        }
    }
    // A wall clock that moves only with the frames (set by the tests that need it).
    static void UseManualClock() {
        // A fixed start makes the times the same in each run.
        Clock = std::make_shared<Engine::ManualWallClock>(1.8e9);
        Engine::WallClock::Set(Clock);
    }
    // Static because the static helpers use it. While it is null, Step moves the frame loop alone
    // and the wall clock is left as it is.
    static inline std::shared_ptr<Engine::ManualWallClock> Clock;
    // Rounds to the nearest frame: 0.1 s is 6 frames, 0.2 s is 12 and 1.5 s is 90.
    static void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    static void EnterTowerFromTitle() {
        TowerScene::TowerScenes::Register();
        App::GameScenes::LoadTitle();
        Step(3);
        App::TitlePresenter::Instance()->HandleOnClick();
        StepSeconds(0.5);
        ASSERT_NE(Engine::SceneManager::GetSceneByName(GameBase::SceneNames::TowerScene), nullptr);
    }
    // The tower again from its own reloader: the HUD is made anew for the record.
    static void ReloadTower() {
        // Pointers to widgets found before this call belong to the old scene and must be looked up
        // again afterwards. The reloader is released before the frames run, so the old scene's
        // service is not held across the change.
        auto reloader = Tower().Resolve<App::SceneReloader>();
        auto reload = reloader->ReloadAsync();
        reloader.reset();
        StepSeconds(1.0);
        ASSERT_TRUE(reload.IsCompletedSuccessfully());
    }
    // Looked up on each call, so the helpers built on it follow the tower across a reload. A
    // context must be live.
    static Engine::DiContainer& Tower() { return Engine::SceneContext::LiveContexts().back()->Container(); }
    static std::shared_ptr<GameModels::UserData> Record() { return Tower().Resolve<GameModels::UserData>(); }
    static std::shared_ptr<GameServices::Transactor> Transactor() { return Tower().Resolve<GameServices::Transactor>(); }
    template <class T>
    static T* Find() {
        // Returns the first match among the roots and their children, inactive ones included,
        // since many tests look at widgets that are switched off. The null result during a scene
        // change lets a caller poll frame by frame.
        Engine::Scene* scene = Engine::SceneManager::GetSceneByName(GameBase::SceneNames::TowerScene);
        if (!scene) return nullptr;  // between two tower scenes
        for (Engine::GameObject* go : scene->GetRootGameObjects())
            if (T* c = go->GetComponentInChildren<T>(true)) return c;
        return nullptr;
    }
    // Reads the object's own switch and not its state in the hierarchy, so a button counts as
    // shown even while the group around it has slid out. Null counts as not shown.
    static bool Shown(Engine::GameObject* go) { return go && go->activeSelf(); }
    static bool Shown(Engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    // The HUD disabled and enabled again, as when a full-screen feature covers it.
    static void ReenableHud() {
        // The widgets read the record again when enabled, so a test that changes the record
        // directly calls this to make the HUD follow. The objects stay the same ones, so pointers
        // to them remain valid, unlike after ReloadTower.
        Engine::GameObject* hud = Find<TowerWidgetController>()->gameObject();
        hud->SetActive(false);
        hud->SetActive(true);
        Step();
    }
    // Starts the mission waiting for its requester (the tutorial mission for a newbie).
    static GameBase::MissionKey StartPendingMission() {
        // Runs no frame, so what a test checks right after the call was done by the transaction's
        // events. A mission must be waiting, because its info is read immediately. The checks are
        // EXPECT because ASSERT is possible only in functions that return void.
        auto quests = Tower().Resolve<GameServices::QuestProvider>();
        const GameData::MissionInfo* info = nullptr;
        EXPECT_TRUE(quests->TryGetPendingMissionInfo(info));
        const GameBase::MissionKey key{info->Requester, info->SubIndex};
        EXPECT_TRUE(Transactor()->ExecuteMissionStart(key));
        return key;
    }
    static void BuyRequiredInteriors() {
        // The bits tell which pieces the mission in progress needs and for which cat; without such
        // a mission there is nothing to buy here.
        auto quests = Tower().Resolve<GameServices::QuestProvider>();
        const GameBase::InteriorBitField required = quests->GetInProgressMissionRequirement();
        // Tries each index from 0 to 63 and skips those whose bit is not set.
        for (int i = 0; i < 64; ++i) {
            const auto index = static_cast<GameBase::InteriorIndex>(static_cast<std::uint8_t>(i));
            if (!required[index]) continue;
            // The gold is set anew before each purchase, so the earlier ones do not use up the
            // money. A test that wants a certain amount has to set it after this helper.
            Record()->Wallet->SetGold(GameBase::Gold(10000));
            ASSERT_TRUE(Transactor()->ExecuteInteriorPurchase(GameBase::InteriorKey(required.CatType, index)));
        }
    }
    static void CompleteMission(GameBase::MissionKey key) {
        // An empty list of interiors to go with the completion.
        auto none = std::make_shared<const std::vector<GameBase::InteriorKey>>();
        // The transaction has to begin before it can be ended. The assertion leaves the helper if
        // it does not, so End never runs without a Begin.
        ASSERT_TRUE(Transactor()->BeginMissionComplete(key, none));
        Transactor()->End();
    }
    // The file goes beside the test folders, not into _root, so it is still there after TearDown.
    static void SavePicture(const std::string& name) {
        auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
        ASSERT_TRUE(renderer);
        Engine::RenderPipeline::RenderFrame(*renderer);
        auto shot = renderer->ReadPixels();
        ASSERT_TRUE(shot->SavePng((fs::path(ZEL_BINARY_DIR) / name).string()));
    }

    fs::path _root;
};

// ---- which widgets a player has ----

TEST_F(TowerWidgetsTest, TheRecordDecidesWhichButtonsAPlayerHas) {
    EnterTowerFromTitle();
    auto record = Record();
    // One step in a player's progress: the change to the record and the six answers expected after
    // it, in the order in which the rules are checked below.
    struct Case {
        const char* Stage;
        std::function<void(GameModels::UserData&)> Change;
        bool Level, Shop, Album, Gallery, Play, QuestHidden;
    };
    // Each case adds to the record of the one before.
    const std::vector<Case> cases = {
        {"brand-new player", [](GameModels::UserData&) {}, false, false, false, false, false, true},
        {"3 gold", [](GameModels::UserData& u) { u.Wallet->SetGold(GameBase::Gold(3)); }, false, true, false, false, false, true},
        {"normal progress 1", [](GameModels::UserData& u) { u.NonogramProgress->NormalLevel = static_cast<NonogramLevelIndex>(1); },
         false, true, false, false, true, true},
        {"twelfth level won", [](GameModels::UserData& u) { u.NonogramNormalModeResultRepo->SetCompleted(static_cast<NonogramLevelIndex>(11), 3); },
         false, true, false, true, true, true},
        {"tutorial mission done",
         [](GameModels::UserData& u) { u.MissionResult->SetMissionCompleted({GameBase::CatType::Normal, GameBase::MissionSubIndex::First}); },
         true, true, true, true, true, false},
    };
    // The changes add up. The 3 gold of the second case keep the shop unlocked in all later cases,
    // and the album stays locked until the last one completes the tutorial mission.
    for (const Case& c : cases) {
        c.Change(*record);
        EXPECT_EQ(HudRules::IsTowerLevelUnlocked(*record), c.Level) << c.Stage;
        EXPECT_EQ(HudRules::IsInteriorShopUnlocked(*record), c.Shop) << c.Stage;
        EXPECT_EQ(HudRules::IsAlbumUnlocked(*record), c.Album) << c.Stage;
        EXPECT_EQ(HudRules::IsGalleryUnlocked(*record), c.Gallery) << c.Stage;
        EXPECT_EQ(HudRules::IsNonogramUnlocked(*record), c.Play) << c.Stage;
        EXPECT_EQ(HudRules::IsQuestWidgetHidden(*record), c.QuestHidden) << c.Stage;
    }
    // Past the twelfth level by progress alone, in either difficulty.
    record->NonogramNormalModeResultRepo->SetCompleted(static_cast<NonogramLevelIndex>(11), 0);
    // The boundary from both sides: Normal 11 is not enough and 12 is, Hard 7 is not enough and 8
    // is. The win of index 11 was taken back just before, or the first row would find the gallery
    // unlocked by it.
    for (auto [normal, hard, gallery] : std::vector<std::tuple<int, int, bool>>{{11, 0, false}, {12, 0, true}, {0, 7, false}, {0, 8, true}}) {
        // Both values are written in each round, so the Normal 12 of the second row cannot unlock
        // the gallery in the third.
        record->NonogramProgress->NormalLevel = static_cast<NonogramLevelIndex>(normal);
        record->NonogramProgress->HardLevel = static_cast<NonogramLevelIndex>(hard);
        EXPECT_EQ(HudRules::IsGalleryUnlocked(*record), gallery) << normal << "/" << hard;
    }
}

TEST_F(TowerWidgetsTest, ABrandNewPlayerSeesOnlyTheCurrenciesAndTheShopComesWithGold) {
    EnterTowerFromTitle();
    Step(2);
    auto* controller = Find<TowerWidgetController>();
    ASSERT_NE(controller, nullptr) << "the tower loads the HUD";
    EXPECT_FALSE(Shown(controller->_levelWidget));
    EXPECT_FALSE(Shown(controller->_interiorShopButton));
    EXPECT_FALSE(Shown(controller->_albumButton));
    EXPECT_FALSE(Shown(controller->_galleryButton));
    EXPECT_FALSE(Shown(controller->_nonogramPlayButton));
    auto* quest = Find<QuestWidget>();
    ASSERT_NE(quest, nullptr);
    // The quest widget is made transparent and deaf to input instead of being deactivated, so the
    // activity of its object would not tell whether it can be seen.
    EXPECT_FLOAT_EQ(quest->_canvasGroup->alpha(), 0.0f) << "invisible while the first steps are ahead";
    EXPECT_FALSE(quest->_canvasGroup->interactable());

    // Finds the button by the address of its popup and returns its parent, which is the object
    // that is switched on and off. The cast in the last return gives both returns the same type,
    // as a lambda without a stated type requires.
    auto achievementSlot = [] {
        for (Engine::GameObject* go : Engine::SceneManager::GetSceneByName(GameBase::SceneNames::TowerScene)->GetRootGameObjects())
            for (auto* b : go->GetComponentsInChildren<OpenPopupButton>(true))
                if (b->_address == "AchievementPopup") return b->transform()->parent()->gameObject();
        return static_cast<Engine::GameObject*>(nullptr);
    };
    ASSERT_NE(achievementSlot(), nullptr);
    EXPECT_FALSE(achievementSlot()->activeSelf()) << "no achievement entry yet";

    Record()->Wallet->SetGold(GameBase::Gold(3));
    (*Record()->AchievementRepo)[static_cast<GameBase::AchievementKey>(0)];
    // Naming the key on the repo above is enough to create the entry. The HUD has not looked at
    // the record since it was enabled, so both changes show only now.
    ReenableHud();
    EXPECT_TRUE(achievementSlot()->activeSelf()) << "an entry brings the achievement button";
    EXPECT_TRUE(Shown(controller->_interiorShopButton)) << "gold brings the shop on the next enable";
    // Gold alone does not bring the play button, and the album still waits for a mission.
    EXPECT_FALSE(Shown(controller->_nonogramPlayButton));
    EXPECT_FALSE(Shown(controller->_albumButton));
}

TEST_F(TowerWidgetsTest, EventsShowButtonsUntilTheNextEnable) {
    EnterTowerFromTitle();
    Step(2);
    auto* controller = Find<TowerWidgetController>();
    auto bus = Tower().Resolve<GameServices::GameEventBus>();

    // A mission start brings the play button and the shop's mission marker.
    const GameBase::MissionKey key = StartPendingMission();
    // No frame has run since the mission started, so the controller has to react to the event
    // itself.
    EXPECT_TRUE(Shown(controller->_nonogramPlayButton));
    EXPECT_TRUE(Shown(controller->_interiorShopMissionFlag));

    // The first delivery brings the level widget, once.
    EXPECT_FALSE(Shown(controller->_levelWidget));
    // Raised by hand in place of a real delivery. Only the event is needed here, and the record is
    // left alone.
    GameServices::GameEventBus::Raise(bus->OnInteriorDeliveryTransition);
    EXPECT_TRUE(Shown(controller->_levelWidget));

    GameServices::GameEventBus::Raise(bus->OnAfterCatMoveIn, GameBase::CatType::Normal);
    EXPECT_TRUE(Shown(controller->_albumBadge));
    // Put away by hand so that the next event has to show the badge itself; otherwise the check
    // below would pass on the move-in's badge.
    controller->_albumBadge->SetActive(false);
    GameServices::GameEventBus::Raise(bus->OnMissionCompleted, key);
    EXPECT_TRUE(Shown(controller->_albumButton));
    EXPECT_TRUE(Shown(controller->_albumBadge));
    // With the mission over, the marker that its start brought has to go again.
    EXPECT_FALSE(Shown(controller->_interiorShopMissionFlag));

    // Disabled, it no longer listens.
    controller->gameObject()->SetActive(false);
    controller->_albumBadge->SetActive(false);
    GameServices::GameEventBus::Raise(bus->OnAfterCatMoveIn, GameBase::CatType::Normal);
    EXPECT_FALSE(Shown(controller->_albumBadge));
}

TEST_F(TowerWidgetsTest, TheShopButtonAsksForTheShopOfTheCatInView) {
    EnterTowerFromTitle();
    Step(2);
    auto* controller = Find<TowerWidgetController>();
    auto bus = Tower().Resolve<GameServices::GameEventBus>();
    std::vector<GameBase::CatType> asked;
    // Takes the place of the tower's own handler, so the click is recorded and no shop opens. The
    // completed task lets the caller go on.
    bus->RequestInteriorShopStart = [&](GameBase::CatType cat) {
        asked.push_back(cat);
        return Engine::Tasks::CompletedTask();
    };
    controller->HandleClickInteriorShop();
    ASSERT_EQ(asked.size(), 1u);
    // With a single floor the cat in view can only be the record's first one.
    EXPECT_EQ(asked[0], (*Record()->CatRepo)[0].Type) << "the only floor";

    // Buttons of features not built yet only log.
    auto* settings = Find<OpenPopupButton>();
    ASSERT_NE(settings, nullptr);
    // Any button of this kind will do, since its address is replaced by one that no popup has. The
    // click then reports false and opens nothing.
    settings->_address = "NoSuchPopup";
    EXPECT_FALSE(settings->HandleOnClick());
}

// ---- groups sliding out and in ----

TEST_F(TowerWidgetsTest, HideFlagsSlideTheGroupsOutAndBack) {
    EnterTowerFromTitle();
    Step(2);
    auto* daemon = Find<WidgetVisibilityDaemon>();
    ASSERT_NE(daemon, nullptr);
    auto flags = Tower().Resolve<GameBase::GameFlagContainer>();
    // The reference stays good because the container is held for the rest of the test.
    GameBase::HUDWidgetHideFlag& hide = *flags->HUDWidgetHideFlag;

    hide.SetTop();
    hide.SetBottom();
    // The state flips as soon as the flag is set, while the slide itself takes the frames that
    // follow.
    EXPECT_FALSE(daemon->TopShown());
    EXPECT_TRUE(daemon->RightShown()) << "only the edges held";
    // Long enough for the slide to end; afterwards the groups must stand exactly at their hidden
    // places.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(daemon->_topGroup->anchoredPosition().y, WidgetVisibilityDaemon::TopHideY);
    EXPECT_FLOAT_EQ(daemon->_bottomGroup->anchoredPosition().y, WidgetVisibilityDaemon::BottomHideY);
    EXPECT_FALSE(daemon->_topGroup->gameObject()->activeSelf()) << "deactivated once out";

    // Two holders: the group waits for the last one.
    hide.SetTop();
    // The flag counts its holders: one from the first hide, two after the SetTop above, one again
    // here, and none after the next UnsetTop, which brings the group back.
    hide.UnsetTop();
    EXPECT_FALSE(daemon->TopShown());
    hide.UnsetTop();
    hide.UnsetBottom();
    EXPECT_TRUE(daemon->TopShown());
    // Active again before the first frame, or the slide back could not be seen.
    EXPECT_TRUE(daemon->_topGroup->gameObject()->activeSelf());
    StepSeconds(0.5);
    EXPECT_NEAR(daemon->_topGroup->anchoredPosition().y, 0.0f, 1e-3);
    EXPECT_NEAR(daemon->_bottomGroup->anchoredPosition().y, 0.0f, 1e-3);

    // Hiding while sliding in reverses from where the group is.
    hide.SetTop();
    // Six frames leave the group on its way out, with a y between 0 and the hidden place.
    StepSeconds(0.1);
    hide.UnsetTop();
    const float from = daemon->_topGroup->anchoredPosition().y;
    EXPECT_GT(from, 0.0f);
    // A single frame has to bring it closer to 0. A slide that began again from the hidden place
    // would jump outwards first.
    Step();
    EXPECT_LT(daemon->_topGroup->anchoredPosition().y, from) << "comes back from its current place";
    // And the other way round: hidden again in mid-return, it goes on from where it is and still
    // ends exactly at the hidden place.
    hide.SetTop();
    Step();
    EXPECT_GT(daemon->_topGroup->anchoredPosition().y, 0.0f);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(daemon->_topGroup->anchoredPosition().y, WidgetVisibilityDaemon::TopHideY);
}

TEST_F(TowerWidgetsTest, SideColumnsStaggerTheirWidgetsAndRebuildWhenTheSetChanges) {
    EnterTowerFromTitle();
    Step(2);
    // Enough for every button of the right column.
    Record()->MissionResult->SetMissionCompleted({GameBase::CatType::Normal, GameBase::MissionSubIndex::First});
    Record()->NonogramProgress->NormalLevel = static_cast<NonogramLevelIndex>(20);
    (*Record()->AchievementRepo)[static_cast<GameBase::AchievementKey>(0)];
    // The record was changed directly, so the column has to be enabled again before it holds the
    // new buttons.
    ReenableHud();
    auto* daemon = Find<WidgetVisibilityDaemon>();
    auto hide = Tower().Resolve<GameBase::GameFlagContainer>()->HUDWidgetHideFlag;
    Engine::Transform* right = daemon->_rightGroup;
    // Each child of the column is a slot, and the slot's first child is what moves. The slot stays
    // put, so the layout is not disturbed by the slide.
    auto slider = [&](int i) { return static_cast<Engine::RectTransform*>(right->GetChild(i)->GetChild(0)); };
    const int count = right->childCount();
    // At least three, so that first and last are clearly apart in time and index 1 still exists
    // once index 0 is switched off.
    ASSERT_GE(count, 3);

    hide->SetRight();
    // The last widget leaves first; the others follow 0.02 s apart.
    Step(1);
    // After one frame, about 0.017 s, only the last widget can have moved, because the next starts
    // at 0.02 s. A larger x is further out.
    EXPECT_GT(slider(count - 1)->anchoredPosition().x, slider(0)->anchoredPosition().x);
    StepSeconds(0.5);
    // Inactive widgets are passed over, since they take no part in the slide.
    for (int i = 0; i < count; ++i)
        if (right->GetChild(i)->gameObject()->activeSelf())
            EXPECT_FLOAT_EQ(slider(i)->anchoredPosition().x, WidgetVisibilityDaemon::RightHideX) << i;
    EXPECT_FALSE(right->gameObject()->activeSelf());
    // The column is also made transparent, on top of being deactivated.
    EXPECT_FLOAT_EQ(right->GetComponent<Engine::CanvasGroup>()->alpha(), 0.0f);

    hide->UnsetRight();
    Step(1);
    // On the way back the order is reversed: after one frame the first widget has started for 0
    // while the last still waits at the edge.
    EXPECT_LT(slider(0)->anchoredPosition().x, slider(count - 1)->anchoredPosition().x) << "the first comes in first";
    StepSeconds(0.6);
    // Here the inactive ones are included too; they never left their place at 0.
    for (int i = 0; i < count; ++i) EXPECT_NEAR(slider(i)->anchoredPosition().x, 0.0f, 1e-3) << i;
    EXPECT_FLOAT_EQ(right->GetComponent<Engine::CanvasGroup>()->alpha(), 1.0f);

    // One widget less: the slides are made again for the widgets there are.
    right->GetChild(0)->gameObject()->SetActive(false);
    // The set of active widgets changed since the slides were last made, so this hide must not use
    // the old ones.
    hide->SetRight();
    StepSeconds(0.5);
    EXPECT_NEAR(slider(0)->anchoredPosition().x, 0.0f, 1e-3) << "an inactive widget is left where it is";
    // The slot after the inactive one still gets its own slide, all the way to the edge.
    EXPECT_FLOAT_EQ(slider(1)->anchoredPosition().x, WidgetVisibilityDaemon::RightHideX);
    hide->UnsetRight();
    StepSeconds(0.6);
    EXPECT_NEAR(slider(1)->anchoredPosition().x, 0.0f, 1e-3);
}

TEST_F(TowerWidgetsTest, TheLeftColumnHoldsTheQuestMessageWhileItIsAway) {
    EnterTowerFromTitle();
    const GameBase::MissionKey key = StartPendingMission();
    (void)key;
    // Gives the widget time to settle, and with it the message that the start of the mission pops.
    StepSeconds(0.2);
    auto* quest = Find<QuestWidget>();
    // Without a quest there would be no message to hold back, and the checks below would pass for
    // the wrong reason.
    ASSERT_TRUE(quest->QuestKey()) << "a mission in progress";
    auto hide = Tower().Resolve<GameBase::GameFlagContainer>()->HUDWidgetHideFlag;
    GameUIBase::QuestCell* cell = quest->_cell;

    hide->SetLeft();
    // Hidden as the flag is set, without waiting for a frame or for the slide.
    EXPECT_FALSE(cell->_messageBubble->activeSelf()) << "hidden with the column";
    quest->PopMessage();
    Step(2);
    EXPECT_FALSE(cell->_messageBubble->activeSelf()) << "waits while the column is away";

    // Back, then away again before 0.2 s: the message keeps waiting.
    hide->UnsetLeft();
    // Six frames are half of the 0.2 s the message waits after the column's return.
    StepSeconds(0.1);
    hide->SetLeft();
    // 0.4 s have passed since the column first came back, yet nothing shows: going away again has
    // to stop the wait, not merely pause the bubble.
    StepSeconds(0.3);
    EXPECT_FALSE(cell->_messageBubble->activeSelf());

    // The wait begins anew from here. The message is asked for once more, and that request too has
    // to sit out the 0.2 s.
    hide->UnsetLeft();
    quest->PopMessage();
    StepSeconds(0.1);
    EXPECT_FALSE(cell->_messageBubble->activeSelf()) << "not before 0.2 s";
    // 0.3 s after the return, so the wait is over.
    StepSeconds(0.2);
    EXPECT_TRUE(cell->_messageBubble->activeSelf()) << "pops once the column is back";
}

TEST_F(TowerWidgetsTest, AfterTheEnterSequenceTheHudFadesInAndTheQuestMessageWaits) {
    EnterTowerFromTitle();
    // A mission in progress gives the reloaded HUD a message to show.
    StartPendingMission();
    StepSeconds(0.5);
    // The root has a canvas group only for the time of a fade, so its absence shows that none was
    // started.
    EXPECT_EQ(Find<TowerWidgetController>()->GetComponent<Engine::CanvasGroup>(), nullptr) << "entering at once: no fade";

    // A reload plays the enter sequence: the HUD fades in after 1.5 s.
    auto reloader = Tower().Resolve<App::SceneReloader>();
    auto reload = reloader->ReloadAsync();
    reloader.reset();
    Engine::GameObject* hud = nullptr;
    // Polls for up to 120 frames, which is two seconds. Between the scenes there is no controller,
    // and the old HUD has no canvas group, so the first one found with a group is the new HUD, and
    // the times below count from that frame.
    for (int i = 0; i < 120 && !hud; ++i) {
        Step();
        if (auto* c = Find<TowerWidgetController>(); c && c->GetComponent<Engine::CanvasGroup>()) hud = c->gameObject();
    }
    ASSERT_NE(hud, nullptr);
    auto* group = hud->GetComponent<Engine::CanvasGroup>();
    auto* quest = Find<QuestWidget>();
    // One second is before the fade's start at 1.5 s, so the HUD is still fully transparent.
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(quest->_cell->_messageBubble->activeSelf()) << "the message waits";
    // 2.2 s in, both the fade and the message's 1.8 s are behind.
    StepSeconds(1.2);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(quest->_cell->_messageBubble->activeSelf()) << "and pops after 1.8 s";
    // 5.2 s in, just past the removal at 5 s.
    StepSeconds(3.0);
    EXPECT_EQ(hud->GetComponent<Engine::CanvasGroup>(), nullptr) << "the fade's group goes after 5 s";
}

// ---- the play button ----

TEST_F(TowerWidgetsTest, ThePlayButtonShowsTheNextLevelAndItsCost) {
    EnterTowerFromTitle();
    Step(2);
    auto* play = Find<NonogramPlayButton>();
    ASSERT_NE(play, nullptr);
    // Called directly, since the record is changed here without an event that would refresh the
    // button.
    play->Refresh(NonogramDifficulty::Normal);
    EXPECT_EQ(play->_levelText->text(), "1") << "index 0 shows 1";
    Record()->NonogramProgress->NormalLevel = static_cast<NonogramLevelIndex>(41);
    play->Refresh(NonogramDifficulty::Normal);
    EXPECT_EQ(play->_levelText->text(), "42");

    auto flow = std::make_shared<FakeStartFlow>();
    // Replaces the tower's own flow, so the cost comes from the table below and not from the
    // player's record.
    play->_startFlow = flow;
    struct Case {
        const char* Name;
        int Cost;
        bool Completed, Snapshot, Affordable;
        PlayCostState State;
        bool Badge;
    };
    // Completed or with a saved board, a level is free although its cost is 2, and in the saved
    // case even though the player could not pay. Only when neither holds and the cost is above 0
    // does being able to pay decide between the last two states.
    const Case cases[] = {
        {"free: completed", 2, true, false, true, PlayCostState::Free, false},
        {"free: a saved board", 2, false, true, false, PlayCostState::Free, false},
        {"free: costs nothing", 0, false, false, true, PlayCostState::Free, false},
        {"1 pencil", 1, false, false, true, PlayCostState::Pencils, true},
        {"2 pencils", 2, false, false, true, PlayCostState::Pencils, true},
        {"not enough", 2, false, false, false, PlayCostState::NotEnough, true},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so no field from the row before can decide the result.
        flow->Specs = {};
        flow->Specs.UnlockCost = GameBase::Pencil(c.Cost);
        flow->Specs.IsCompleted = c.Completed;
        flow->Specs.WasSnapshotExist = c.Snapshot;
        flow->Specs.IsUnlockCostAffordable = c.Affordable;
        play->RefreshCost();
        EXPECT_EQ(play->CostState(), c.State) << c.Name;
        EXPECT_EQ(play->_costBadge->activeSelf(), c.Badge) << c.Name;
        // Number and colour count only while the badge is visible. The number is the same whether
        // or not the player can pay; only the colour differs.
        if (c.Badge) {
            EXPECT_EQ(play->_costText->text(), std::to_string(c.Cost)) << c.Name;
            EXPECT_EQ(play->_costText->color(), c.State == PlayCostState::NotEnough ? play->_notEnoughCostColor : play->_costColor)
                << c.Name;
        }
    }
    // The key the button built itself, from its difficulty and the index 41 set above.
    EXPECT_EQ(flow->Asked.back(), (GameBase::Nonogram::NonogramLevelKey{NonogramDifficulty::Normal, static_cast<NonogramLevelIndex>(41)}))
        << "asks about the level the button shows";

    // A click raises the auto-play request and hides the bubble.
    auto bus = Tower().Resolve<GameServices::GameEventBus>();
    int requests = 0;
    // Stands in for the tower's handler and counts the calls. Returning no task means that no
    // level is started.
    bus->RequestNonogramAutoPlayLevel = [&]() -> GameServices::GameEventBus::OptionalTask {
        ++requests;
        return std::nullopt;
    };
    // The bubble is opened first, so that the click has something to hide.
    play->PopMessage("hello");
    EXPECT_TRUE(play->_messageBubble->activeSelf());
    play->HandleOnClick();
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(play->_messageBubble->activeSelf());
}

TEST_F(TowerWidgetsTest, TheDifficultyButtonComesWithTheSeventhLevelAndHardRecolours) {
    EnterTowerFromTitle();
    // Index 6 is the seventh level, and as progress it is the next one to play, not one already
    // won.
    Record()->NonogramProgress->NormalLevel = static_cast<NonogramLevelIndex>(6);
    Record()->MissionResult->SetMissionCompleted({GameBase::CatType::Normal, GameBase::MissionSubIndex::First});
    // The tutorial mission and the progress are in the record now; the play button itself is
    // there, so only the difficulty button is in question.
    ReenableHud();
    auto* play = Find<NonogramPlayButton>();
    ASSERT_TRUE(Shown(play));
    EXPECT_FALSE(Shown(play->_difficultyButton)) << "index 6 not yet won";

    // The progress stays at 6, so only the recorded win can bring the button.
    Record()->NonogramNormalModeResultRepo->SetCompleted(static_cast<NonogramLevelIndex>(6), 2);
    ReenableHud();
    ASSERT_TRUE(Shown(play->_difficultyButton)) << "winning it shows the button on the next enable";

    // Hard index 3 shows as 4 while Normal index 6 shows as 7, so the text tells which of the two
    // was read.
    Record()->NonogramProgress->HardLevel = static_cast<NonogramLevelIndex>(3);
    auto bus = Tower().Resolve<GameServices::GameEventBus>();
    // The checks follow without a frame, so the button has to recolour itself within the event.
    GameServices::GameEventBus::Raise(bus->OnNonogramDifficultyChanged, NonogramDifficulty::Hard);
    EXPECT_EQ(play->_levelText->text(), "4") << "the next Hard level";
    EXPECT_EQ(play->_levelTextOutline->effectColor(), play->_hardOutlineColor);
    EXPECT_EQ(play->_button->GetComponent<Engine::Image>()->overrideSprite(), play->_hardModeSprite);
    EXPECT_EQ(play->_difficultyButton->GetComponent<Engine::Image>()->overrideSprite(), play->_hardModeDifficultySprite);
    EXPECT_TRUE(play->_messageBubble->activeSelf());
    EXPECT_EQ(play->_messageBubble->GetComponentInChildren<Engine::Text>(true)->text(), "Hard");

    // Back to Normal the number, the outline and the message all have to return, so nothing of the
    // Hard look may remain.
    GameServices::GameEventBus::Raise(bus->OnNonogramDifficultyChanged, NonogramDifficulty::Normal);
    EXPECT_EQ(play->_levelText->text(), "7");
    EXPECT_EQ(play->_levelTextOutline->effectColor(), play->_normalOutlineColor);
    EXPECT_NE(play->_button->GetComponent<Engine::Image>()->overrideSprite(), play->_hardModeSprite);
    EXPECT_EQ(play->_messageBubble->GetComponentInChildren<Engine::Text>(true)->text(), "Normal");
}

// ---- the quest cell through a mission's life ----

TEST_F(TowerWidgetsTest, TheQuestCellFollowsAMissionFromStartToCompletion) {
    EnterTowerFromTitle();
    Step(2);
    auto* quest = Find<QuestWidget>();
    ASSERT_NE(quest, nullptr);
    GameUIBase::QuestCell* cell = quest->_cell;
    auto quests = Tower().Resolve<GameServices::QuestProvider>();

    // Started: the mission icon with its progress, and the message pops once.
    const GameBase::MissionKey key = StartPendingMission();
    // Fatal, because the key is read through the optional in the lines that follow.
    ASSERT_TRUE(quest->QuestKey());
    EXPECT_EQ(quest->QuestKey()->QuestType, GameBase::QuestType::Mission);
    EXPECT_EQ(quest->QuestKey()->GetMissionKey(), key);
    EXPECT_TRUE(cell->gameObject()->activeSelf());
    EXPECT_TRUE(cell->_iconMission->activeSelf());
    EXPECT_FALSE(cell->_iconMissionAccept->activeSelf());
    EXPECT_FALSE(cell->_iconNewCat->activeSelf());
    EXPECT_TRUE(cell->_progressContainer->activeSelf());
    // Compared with what the provider says, so the test does not depend on how many pieces the
    // mission asks for.
    EXPECT_EQ(cell->_progressText->text(), quests->SummarizeInProgressMissionProgress().GetDisplayString());
    EXPECT_FALSE(cell->_fulfilledBadge->activeSelf());
    // The start has already popped the message; asking again on enable would repeat it each time
    // the player comes back.
    EXPECT_FALSE(quest->ShouldPopMessageAfterEnable()) << "a mission in progress does not pop again on enable";

    // The required pieces bought: the next refresh shows it fulfilled.
    BuyRequiredInteriors();
    EXPECT_TRUE(quests->IsFulfilledInProgressMission());
    // Also needed for the alpha below: the widget decides whether it is hidden when it is enabled.
    ReenableHud();
    EXPECT_FLOAT_EQ(quest->_canvasGroup->alpha(), 1.0f) << "the first cat owns an interior now";

    // A click opens the mission's information popup.
    auto stack = Tower().Resolve<Framework::SystemContainer>()->PopupStack;
    quest->HandleOnClickCell();
    // A few frames for the popup to open before it is looked up by name.
    Step(3);
    EXPECT_NE(stack->FindOpenedByName("MissionInfoPopup"), nullptr);

    // Completed: the next goal, never the same key twice in a row.
    Find<TowerWidgetController>()->_levelWidget->SetActive(true);
    // Copied by value, since the completion replaces the key held by the widget.
    const GameBase::QuestKey before = *quest->QuestKey();
    CompleteMission(key);
    GameBase::QuestKey next;
    const GameData::MissionInfo* info = nullptr;
    // What comes next depends on the mission table, so both outcomes are handled: with a goal the
    // widget must agree with the provider, without one the cell is switched off.
    if (quests->TryResolveQuestKey(next, info)) {
        ASSERT_TRUE(quest->QuestKey());
        EXPECT_EQ(*quest->QuestKey(), next);
        EXPECT_FALSE(*quest->QuestKey() == before);
        if (next.QuestType == GameBase::QuestType::NewCat) EXPECT_TRUE(cell->_iconNewCat->activeSelf());
        if (next.QuestType == GameBase::QuestType::MissionAccept) EXPECT_TRUE(cell->_iconMissionAccept->activeSelf());
    } else {
        EXPECT_FALSE(quest->QuestKey());
        EXPECT_FALSE(cell->gameObject()->activeSelf());
    }
    // The widget was switched on before the completion, so it could hear of it. One completed
    // mission takes the level from 1 to 2.
    EXPECT_EQ(Find<LevelWidget>()->_levelText->text(), "2") << "the level widget follows the completion";
}

TEST_F(TowerWidgetsTest, AnUnaffordableNewCatPopsOnlyAfterALevelWasStarted) {
    EnterTowerFromTitle();
    Step(2);
    auto* quest = Find<QuestWidget>();
    auto quests = Tower().Resolve<GameServices::QuestProvider>();
    // Missions done until the next goal is a new cat.
    GameBase::QuestKey next;
    const GameData::MissionInfo* info = nullptr;
    // Each round completes one mission. The limit of 20 ends the loop if no new cat ever comes up,
    // and the check after it then reports that.
    for (int i = 0; i < 20; ++i) {
        // The key is looked at only when the provider filled it in, which the order of the two
        // conditions ensures.
        if (quests->TryResolveQuestKey(next, info) && next.QuestType == GameBase::QuestType::NewCat) break;
        const GameData::MissionInfo* pending = nullptr;
        // Only a guard: StartPendingMission looks the mission up again itself and must not be
        // called when none is waiting.
        ASSERT_TRUE(quests->TryGetPendingMissionInfo(pending)) << "a mission or a new cat is always ahead";
        const GameBase::MissionKey key = StartPendingMission();
        BuyRequiredInteriors();
        CompleteMission(key);
    }
    ASSERT_EQ(next.QuestType, GameBase::QuestType::NewCat);
    ASSERT_TRUE(quest->QuestKey());
    EXPECT_EQ(*quest->QuestKey(), next);
    EXPECT_TRUE(quest->_cell->_iconNewCat->activeSelf());
    GameBase::CatType cat{};
    GameBase::TowerLevel level{};
    std::optional<GameBase::Gold> price;
    ASSERT_TRUE(quests->TryGetNextCatToUnlock(cat, level, price));
    // A cat without a price offers nothing to compare gold with. The skip leaves the test here, so
    // the price can be read below.
    if (!price) GTEST_SKIP() << "the next cat has no price";
    auto session = Tower().Resolve<GameServices::SessionStore>();

    // One gold short: with a price of 10 the wallet holds 9.
    Record()->Wallet->SetGold(GameBase::Gold(price->Raw() - 1));
    EXPECT_FALSE(quest->ShouldPopMessageAfterEnable()) << "no level started since it was shown";
    // Stands for a level played meanwhile, without playing one.
    session->NonogramGameStartCount += 1;
    // The call is not a pure question. It remembers the number of started levels, so the same call
    // right after it says no until another level starts.
    EXPECT_TRUE(quest->ShouldPopMessageAfterEnable()) << "the first enable after a level";
    EXPECT_FALSE(quest->ShouldPopMessageAfterEnable()) << "not on every return";

    Record()->Wallet->SetGold(*price);
    // Exactly the price is enough. From here on the answer no longer depends on the levels
    // started, so two calls in a row agree.
    EXPECT_TRUE(quest->ShouldPopMessageAfterEnable());
    EXPECT_TRUE(quest->ShouldPopMessageAfterEnable()) << "affordable: on every enable";
}

// ---- the pencil refill and the gold switch ----

TEST_F(TowerWidgetsTest, TheTowerRefillsPencilsAndTheGoldSwitchFollowsTheWallet) {
    EnterTowerFromTitle();
    Step(2);
    auto* hud = Find<TowerWidgetController>()->gameObject();
    auto* target = Engine::GameObject::CreateUI("Target", hud->transform());
    auto* holder = Engine::GameObject::CreateUI("Switch", hud->transform());
    // Inactive while the component is added, so that it is not enabled before its target is set
    // and its services are injected.
    holder->SetActive(false);
    auto* sw = holder->AddComponent<SwitchActiveByGoldAmount>();
    sw->_target = target;
    // Has to come before the activation below. The object was made by hand, so nothing else has
    // given it the tower's services.
    Tower().InjectGameObject(*holder);
    holder->SetActive(true);
    EXPECT_FALSE(sw->IsSubscribing()) << "no threshold: nothing happens";
    EXPECT_TRUE(target->activeSelf());

    Record()->Wallet->SetGold(GameBase::Gold(4));
    // Setting the threshold while enabled starts the listening and applies the rule at once: 4
    // gold are fewer than 5, so the target is hidden.
    sw->SetThreshold(GameBase::Gold(5));
    EXPECT_TRUE(sw->IsSubscribing());
    EXPECT_FALSE(target->activeSelf());
    // Goes through a transaction and not through SetGold, because the switch reacts to the gold
    // command.
    ASSERT_TRUE(Transactor()->ExecuteDebugMoneyPlus(GameBase::CurrencyType::Gold));
    EXPECT_TRUE(target->activeSelf()) << "the gold command refreshes it";
    // The gold still suffices here, so it is the disabling alone that hides the target.
    holder->SetActive(false);
    EXPECT_FALSE(target->activeSelf()) << "disabled: the target is hidden";
    EXPECT_FALSE(sw->IsSubscribing());
}

TEST_F(TowerWidgetsTest, TheTowerRefillsSpentPencilsOnTheHud) {
    // In place before the tower loads, so the times taken during loading already come from this
    // clock.
    UseManualClock();
    EnterTowerFromTitle();
    Step(2);
    auto record = Record();
    // Spends exactly what is there, with the clock's present time, so the refill counts from this
    // moment.
    record->PencilState->ForceSpend(record->PencilState->Pencil(), Core::Chrono::Now());  // none left
    auto values = Tower().Resolve<GameModels::DisplayValues>();
    // The pencils were spent directly on the record, so the value meant for display is brought in
    // step by hand.
    values->SetPencil(record->PencilState->Pencil());
    // A jump of 10800 s on the wall clock alone. No frame runs, so nothing has been refilled yet
    // when the count is read below.
    Clock->Advance(3 * 3600.0);  // every refill time has passed
    const auto bound = Tower().BoundConcreteTypes();
    EXPECT_NE(std::find(bound.begin(), bound.end(), Engine::TypeId::Of<TowerPencilUpdater>()), bound.end()) << "bound with the tower";
    const int spent = record->PencilState->Pencil().Raw();
    // 90 frames, enough for the refill to tick and for the HUD to take the value over.
    StepSeconds(1.5);
    EXPECT_GT(record->PencilState->Pencil().Raw(), spent) << "the tower's pencil refill ticks";
    // The refill has to reach the display value too, not only the record.
    EXPECT_EQ(values->Pencil.Raw(), record->PencilState->Pencil().Raw());
    auto* widget = Find<GameUIBase::PencilWidget>();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->Count->text(), std::to_string(record->PencilState->Pencil().Raw())) << "and the HUD shows it";
}

// ---- pictures ----

TEST_F(TowerWidgetsTest, PicturesOfTheHudForAFreshAndAMidGameRecord) {
    EnterTowerFromTitle();
    // Lets the title go and the HUD come to rest before the picture is taken.
    StepSeconds(2.0);
    SavePicture("tower_hud_fresh.png");

    // A player some way in: the tutorial mission done, a mission in progress, levels
    // won and gold to spend.
    const GameBase::MissionKey first = StartPendingMission();
    BuyRequiredInteriors();
    CompleteMission(first);
    auto record = Record();
    // Set after the purchases, because they leave the wallet at whatever remains of their own
    // 10000.
    record->Wallet->SetGold(GameBase::Gold(37));
    (*record->AchievementRepo)[static_cast<GameBase::AchievementKey>(0)];
    record->NonogramProgress->NormalLevel = static_cast<NonogramLevelIndex>(14);
    // Indexes 0 to 13 are won and the progress stands at 14, so the two parts of the record agree
    // with each other.
    for (int i = 0; i < 14; ++i) record->NonogramNormalModeResultRepo->SetCompleted(static_cast<NonogramLevelIndex>(i), 3);
    auto quests = Tower().Resolve<GameServices::QuestProvider>();
    const GameData::MissionInfo* info = nullptr;
    // The picture shows a mission in progress if one is waiting, but it does not depend on that.
    if (quests->TryGetPendingMissionInfo(info)) Transactor()->ExecuteMissionStart({info->Requester, info->SubIndex});
    // The record was written directly, so the HUD is made anew from it. Widgets are looked up only
    // after this.
    ReloadTower();
    // Past the five seconds after which the enter sequence's fade is gone, so the picture shows
    // the HUD at rest.
    StepSeconds(6.0);
    auto* controller = Find<TowerWidgetController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(Shown(controller->_levelWidget));
    EXPECT_TRUE(Shown(controller->_interiorShopButton));
    EXPECT_TRUE(Shown(controller->_galleryButton));
    EXPECT_TRUE(Shown(controller->_nonogramPlayButton));
    auto* play = Find<NonogramPlayButton>();
    EXPECT_EQ(play->_levelText->text(), "15");
    // The tower's start flow tells what the next level costs.
    ASSERT_NE(play->_startFlow, nullptr);
    // Asks the tower's real flow the question the button asked, so the expected state follows from
    // the record and not from numbers fixed here.
    const GameServices::NonogramLevelUnlockSpecs specs =
        play->_startFlow->SummarizeUnlockSpecs({NonogramDifficulty::Normal, static_cast<NonogramLevelIndex>(14)});
    // Free is decided first, then whether the player can pay.
    EXPECT_EQ(play->CostState(), specs.IsUnlocked() || specs.UnlockCost.Raw() == 0 ? PlayCostState::Free
                                 : specs.IsUnlockCostAffordable                     ? PlayCostState::Pencils
                                                                                    : PlayCostState::NotEnough);
    // A free level reports 0 even if the flow names a cost for it; otherwise the button must
    // report the flow's cost unchanged.
    EXPECT_EQ(play->Cost().Raw(), play->CostState() == PlayCostState::Free ? 0 : specs.UnlockCost.Raw());
    SavePicture("tower_hud_midgame.png");
}

}  // namespace
