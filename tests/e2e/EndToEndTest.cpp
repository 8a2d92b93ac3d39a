// A fresh save played as a player plays it: clicks through the real input path on the
// objects the player sees (a cat's bubble, the request's accept button, the HUD's play
// button, the board's cells, the result's buttons; stories skipped as a player may),
// from the title into the tower, the first mission accepted and both tutorial levels
// played to their rewards and back to the tower, with the record, the save file and the
// analytics events checked on the way and a picture at each milestone (<build>/e2e_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../game/NonogramStart/TowerFixture.h"
#include "CoreScene/CameraRegistry.h"
#include "GameBase/Nonogram/CellType.h"
#include "GameBase/TransformContainer.h"
#include "GameFeature.CatBubble/CatBubbleViews.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramResult.h"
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
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Selectable.h"

namespace {

namespace fs = std::filesystem;
namespace NG = GameBase::Nonogram;

class EndToEnd : public TowerFixture {
protected:
    // The centre of a UI rectangle on the screen.
    static Engine::Vector2 Centre(Engine::RectTransform* rect) {
        const auto c = rect->GetWorldCorners();
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    // A world point on the screen, through the world camera.
    static Engine::Vector2 ScreenOf(Engine::Vector3 world) {
        const Engine::Vector3 s = Core::CameraRegistry::World()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The button of that name the player can see now (templates hold several of a name).
    static Engine::GameObject* Active(const std::string& name) {
        for (Engine::Button* b : Engine::FindObjectsOfType<Engine::Button>(false))
            if (b->gameObject()->GetName() == name && b->gameObject()->activeInHierarchy() && b->interactable())
                return b->gameObject();
        return nullptr;
    }
    // Steps until the condition holds (at most `seconds`), tapping stories on with the
    // skip a player may use.
    template <class F>
    bool StepUntil(F done, double seconds) {
        auto player = Get<ScenarioPlayer::IScenarioPlayer>();
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            if (player && player->IsPlaying()) player->Skip();
            Step();
        }
        return done();
    }
    std::string Milestone(const std::string& name) {
        const auto path = Shot("e2e_" + name + ".png");
        return path.string();
    }
    static std::string ReadAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    GameFeature::NonogramGame::NonogramGameContext* Level() {
        const auto& root = Get<GameBase::TransformContainer>()->ActivityRoot;
        return root ? root->GetComponentInChildren<GameFeature::NonogramGame::NonogramGameContext>(true) : nullptr;
    }
    // Waits for the level behind its veil, skips its story, fills the picture cell by
    // cell with the mouse and takes the reward on the result card.
    void PlayLevelToItsResult(const std::string& milestone) {
        GameFeature::NonogramGame::NonogramGameContext* level = nullptr;
        ASSERT_TRUE(StepUntil([&] { return (level = Level()) != nullptr; }, 5)) << "the level opened";
        StepSeconds(2);
        StepUntil([&] { return !Get<ScenarioPlayer::IScenarioPlayer>()->IsPlaying(); }, 20);
        StepSeconds(1);
        Milestone(milestone);
        const int size = level->BoardLayout.Size();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (NG::CellTypeUtils::IsFill(level->LevelData()(x, y)) && level->BoardModel()(x, y) == NG::FillState::Blank)
                    Click(CellPoint(level, x, y));
        auto results = Get<GameFeature::NonogramGame::NonogramResultPanelManager>();
        ASSERT_TRUE(StepUntil([&] { return results->Instance() && results->Instance()->IsAcceptShown(); }, 15)) << "the result";
        StepSeconds(2);
        Click(Centre(results->Instance()->_acceptRewardButton->rectTransform()));
    }
    static Engine::Vector2 CellPoint(GameFeature::NonogramGame::NonogramGameContext* ctx, int x, int y) {
        const auto& cfg = ctx->BoardLayout.GetBoardSizeConfig();
        const float cell = ctx->BoardLayout.GetCellSize();
        return {cfg.Position.x + (x + 0.5f) * cell, cfg.Position.y + (y + 0.5f) * cell};
    }
};

TEST_F(EndToEnd, AFreshSaveFromTheTitleThroughTheFirstMissionAndBothTutorialLevels) {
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
    std::vector<std::string> names;
    for (const auto& e : events->Events) names.push_back(e.Name);
    for (const char* expected : {"TowerScene_LoadEnded", "Mission_InfoPopupOpenForAccept", "NonogramGame_LevelStart",
                                 "NonogramGame_LevelComplete", "NonogramGame_Exit"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
}

}  // namespace
