// The tower scene's bubbles, flags, indicators and achievements once it has loaded: a
// reservation draws a view under the bubbles' root, which the long-take's bubble flag
// hides; the cat-hide flag, the new-cat sentinel and the registry are bound; the
// ambience runs; an achievement fulfilled by a transaction is toasted once the toast
// lock is released.
#include <gtest/gtest.h>

#include <filesystem>

#include "App/GameScenes.h"
#include "App/TitlePresenter.h"
#include "GameBase/DeactivateFlag.h"
#include "GameBase/SceneNames.h"
#include "GameData/Tables.h"
#include "GameFeature.Achievement/AchievementToastLock.h"
#include "GameFeature.Achievement/FulfilledAchievementStorage.h"
#include "GameFeature.CatBubble/BubbleServiceContainer.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "GameModels/AchievementRepo.h"
#include "GameModels/CatRepo.h"
#include "GameModels/Statistics.h"
#include "GameModels/UserData.h"
#include "GameServices/Commands.h"
#include "GameServices/Transactor.h"
#include "GameUtils/SceneFlagActions.h"
#include "GameUtils/TowerSentinels.h"
#include "TowerAmbience/TowerAmbience.h"
#include "TowerScene/TowerScenes.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Screen.h"
#include "engine/DI/DiContainer.h"
#include "engine/DI/SceneContext.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"

namespace fs = std::filesystem;

namespace {

// Runs the main loop synchronously with a fixed step of 1/60 s, so Step(30) is half a second of
// game time and takes no real waiting.
void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Engine::FrameLoop::Main().Step(1.0 / 60.0);
}

class TowerSceneServicesTest : public ::testing::Test {
public:
    // Each test gets a folder of its own, named after it and emptied first, so files left by an
    // earlier run cannot carry over. The folders and the screen size are set before the title
    // loads, and the tower's scenes are registered before the tap that leads to the tower. A
    // failed assertion in here keeps the test's body from running.
    void SetUp() override {
        _root = fs::path(ZEL_BINARY_DIR) / "test-towerservices" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(_root);
        fs::create_directories(_root / "data");
        Engine::Paths::SetDataFolder(_root / "data");
        Engine::Paths::SetCacheFolder(_root / "cache");
        Engine::Screen::SetResolution(1080, 1920);
        TowerScene::TowerScenes::Register();
        App::GameScenes::LoadTitle();
        Step(3);
        App::TitlePresenter::Instance()->HandleOnClick();
        Step(30);
        ASSERT_NE(Engine::SceneManager::GetSceneByName(GameBase::SceneNames::TowerScene), nullptr);
    }
    void TearDown() override {
        // With the error_code overload a folder that cannot be removed does not throw out of the
        // tear-down.
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    // Takes the last live context, so a context must be live when this is called; SetUp's
    // assertion on the scene comes first.
    static Engine::DiContainer& Tower() { return Engine::SceneContext::LiveContexts().back()->Container(); }
    fs::path _root;
};

TEST_F(TowerSceneServicesTest, BubblesFlagsAndIndicatorsAreBoundWithTheScene) {
    auto& tower = Tower();
    auto manager = tower.Resolve<GameFeature::CatBubble::CatBubbleManager>();
    auto services = tower.Resolve<GameFeature::CatBubble::BubbleServiceContainer>();
    ASSERT_TRUE(services->Root);
    auto record = tower.Resolve<GameModels::UserData>();
    // The bubble needs a cat the record already owns, and the first one will do.
    const GameBase::CatType cat = record->CatRepo->begin()->Type;
    manager->Reserve(cat, GameFeature::CatBubble::CatBubbleType::MissionAccept);
    // The view has to exist as soon as the reservation returns, before a frame has run.
    ASSERT_NE(manager->PresentingView(cat), nullptr);
    Step(2);
    Engine::GameObject* root = services->Root->gameObject();
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_GT(root->transform()->childCount(), 0) << "the cat's node holds the view";
    // The bubble flag (held by long takes and the cat-hide flag) hides every bubble.
    auto hide = tower.Resolve<GameUtils::ICatActorHideFlag>();
    // One Set is matched by one Unset. The root's state is read straight after each, with no frame
    // between, so the flag has to act at once.
    hide->Set();
    EXPECT_FALSE(root->activeInHierarchy());
    hide->Unset();
    EXPECT_TRUE(root->activeInHierarchy());

    EXPECT_NE(tower.TryResolve<GameUtils::NewCatAffordableSentinel>(), nullptr);
    EXPECT_TRUE(tower.Resolve<GameUtils::TowerSceneObjectRegistry>()->TowerActor) << "the tower registered its actor";
    Engine::GameObject* ambience = Engine::GameObject::Find("TowerAmbience");
    // A fatal check, because the component look-ups below go through this pointer.
    ASSERT_NE(ambience, nullptr);
    EXPECT_NE(ambience->GetComponent<TowerAmbience::CatRandomThoughtDaemon>(), nullptr);
    EXPECT_NE(ambience->GetComponent<TowerAmbience::WinterSledController>(), nullptr);
}

TEST_F(TowerSceneServicesTest, AFulfilledAchievementIsToastedAfterTheToastLock) {
    auto& tower = Tower();
    auto record = tower.Resolve<GameModels::UserData>();
    auto storage = tower.Resolve<GameFeature::Achievement::FulfilledAchievementStorage>();
    auto lock = tower.Resolve<GameFeature::Achievement::AchievementToastLock>();
    const GameData::AchievementInfo* gold = nullptr;
    // Searching by condition type keeps the test free of a fixed key. The pointer refers to the
    // table's own row and is used down to the end of the test.
    for (const auto& info : GameData::Tables::Achievement())
        if (info.ConditionType == GameData::AchievementConditionType::GoldEarn) {
            gold = &info;
            break;
        }
    ASSERT_NE(gold, nullptr);
    const int goal = gold->GetGoalForStage(record->AchievementRepo->GetStage(gold->Key));
    // The achievement must start out unfulfilled, or the later check would prove nothing about the
    // transaction.
    ASSERT_FALSE((*storage)[gold->Key]);

    // Held in an optional so that reset() can release the lock in the middle of the test instead
    // of at the end of the block.
    std::optional<GameFeature::Achievement::AchievementToastLockScope> held(lock->Lock());
    auto tx = tower.Resolve<GameServices::Transactor>();
    ASSERT_TRUE(tx->Begin(Framework::TransactionType::DebugMoneyPlus));
    // Earning the whole goal of the current stage in one command is enough, whatever the record
    // had earned before.
    tx->AddCommand(GameServices::GoldPlusCommand(GameBase::Gold(static_cast<std::uint32_t>(goal))));
    tx->End();
    EXPECT_TRUE((*storage)[gold->Key]) << "marked as the transaction ends";
    // Half a second gives a toast ample time to appear, so its absence is down to the lock and not
    // to too few frames.
    Step(30);
    EXPECT_EQ(Engine::GameObject::Find("AchievementToast"), nullptr) << "held back by the toast lock";
    // Destroying the scope gives the lock back; the toast then has ten frames, about 0.17 s, to
    // show up.
    held.reset();
    Step(10);
    EXPECT_NE(Engine::GameObject::Find("AchievementToast"), nullptr) << "toasted once the lock is released";
}

}  // namespace
