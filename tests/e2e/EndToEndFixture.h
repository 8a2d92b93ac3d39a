#pragma once
// What the end-to-end runs share: seeing where things are on the screen, clicking what
// the player sees, stepping past stories with the skip a player may use, and playing a
// level cell by cell to its result card.
#include <string>

#include "../game/NonogramStart/TowerFixture.h"
#include "CoreScene/CameraRegistry.h"
#include "GameBase/Nonogram/CellType.h"
#include "GameBase/TransformContainer.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramResult.h"
#include "GameFeature.NonogramTutorial/ActionButtonTutorial.h"
#include "ScenarioPlayer/IScenarioPlayer.h"
#include "engine/Input/Collider2D.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Selectable.h"

class EndToEndFixture : public TowerFixture {
protected:
    // The centre of a UI rectangle on the screen (through its canvas's camera when the
    // canvas stands in the world).
    static Engine::Vector2 Centre(Engine::RectTransform* rect) {
        const auto c = rect->GetWorldCorners();
        const Engine::Vector3 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, (c[0].z + c[2].z) / 2};
        const auto* canvas = rect->GetComponentInParent<Engine::Canvas>();
        if (canvas) canvas = canvas->rootCanvas();
        if (canvas && canvas->renderMode() == Engine::RenderMode::WorldSpace) {
            const Engine::Camera* camera = canvas->worldCamera() ? canvas->worldCamera() : Core::CameraRegistry::World();
            const Engine::Vector3 s = camera->WorldToScreenPoint(mid);
            return {s.x, s.y};
        }
        return {mid.x, mid.y};
    }
    // A world point on the screen, through the world camera.
    static Engine::Vector2 ScreenOf(Engine::Vector3 world) {
        const Engine::Vector3 s = Core::CameraRegistry::World()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Where a world object's collider is on the screen.
    static Engine::Vector2 ColliderPoint(Engine::GameObject* go) {
        auto* collider = go->GetComponent<Engine::Collider2D>();
        const Engine::Vector2 o = collider ? collider->offset() : Engine::Vector2{0, 0};
        return ScreenOf(go->transform()->TransformPoint(Engine::Vector3(o.x, o.y, 0)));
    }
    // The button of that name the player can see now (templates hold several of a name).
    static Engine::GameObject* Active(const std::string& name) {
        for (Engine::Button* b : Engine::FindObjectsOfType<Engine::Button>(false))
            if (b->gameObject()->GetName() == name && b->gameObject()->activeInHierarchy() && b->interactable())
                return b->gameObject();
        return nullptr;
    }
    void StepPastStories(int frames) {
        auto player = Get<ScenarioPlayer::IScenarioPlayer>();
        for (int i = 0; i < frames; ++i) {
            if (player && player->IsPlaying()) player->Skip();
            Step();
        }
    }
    // Steps until the condition holds (at most `seconds`), skipping stories on the way.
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
    // A picture of the screen as <build>/<ShotPrefix><name>.png.
    std::string Milestone(const std::string& name) { return Shot(ShotPrefix + name + ".png").string(); }

    GameFeature::NonogramGame::NonogramGameContext* Level() {
        const auto& root = Get<GameBase::TransformContainer>()->ActivityRoot;
        return root ? root->GetComponentInChildren<GameFeature::NonogramGame::NonogramGameContext>(true) : nullptr;
    }
    static Engine::Vector2 CellPoint(GameFeature::NonogramGame::NonogramGameContext* ctx, int x, int y) {
        const auto& cfg = ctx->BoardLayout.GetBoardSizeConfig();
        const float cell = ctx->BoardLayout.GetCellSize();
        return {cfg.Position.x + (x + 0.5f) * cell, cfg.Position.y + (y + 0.5f) * cell};
    }
    // Waits for the level behind its veil, skips its story, clicks through the third
    // level's tour of the buttons, fills the picture cell by cell with the mouse and
    // takes the reward on the result card (a replay that earns nothing goes straight to
    // the exits).
    void PlayLevelToItsResult(const std::string& milestone) {
        namespace NG = GameBase::Nonogram;
        GameFeature::NonogramGame::NonogramGameContext* level = nullptr;
        ASSERT_TRUE(StepUntil([&] { return (level = Level()) != nullptr; }, 5)) << "the level opened";
        LastLevel = level->LevelKey();
        StepSeconds(2);
        StepUntil([&] { return !Get<ScenarioPlayer::IScenarioPlayer>()->IsPlaying(); }, 20);
        StepSeconds(1);
        Milestone(milestone);
        if (auto* tour = level->Activity->GetComponentInChildren<GameFeature::NonogramTutorial::ActionButtonTutorial>(true)) {
            Engine::Ref<GameFeature::NonogramTutorial::ActionButtonTutorial> ref(tour);
            for (int i = 0; i < 200 && ref; ++i) {
                if (!ref->IsWaitingForButton()) Click(Centre(ref->_fullscreenButton->rectTransform()));
                else if (ref->_nextButton->activeInHierarchy()) Click(Centre(ref->_nextButton->rectTransform()));
                else if (ref->_doneButton->activeInHierarchy()) Click(Centre(ref->_doneButton->rectTransform()));
                StepSeconds(0.3);
            }
            ASSERT_FALSE(ref) << "the tour ended";
            StepSeconds(0.5);
        }
        const int size = level->BoardLayout.Size();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (NG::CellTypeUtils::IsFill(level->LevelData()(x, y)) && level->BoardModel()(x, y) == NG::FillState::Blank)
                    Click(CellPoint(level, x, y));
        auto results = Get<GameFeature::NonogramGame::NonogramResultPanelManager>();
        const bool shown = StepUntil(
            [&] {
                return (results->Instance() && results->Instance()->IsAcceptShown()) || Active("GoToTowerButton") ||
                       Active("GoBackToGalleryButton");
            },
            15);
        ASSERT_TRUE(shown) << "the result";
        StepSeconds(2);
        if (results->Instance() && results->Instance()->IsAcceptShown())
            Click(Centre(results->Instance()->_acceptRewardButton->rectTransform()));
    }

    std::string ShotPrefix = "e2e_";
    GameBase::Nonogram::NonogramLevelKey LastLevel{};
};
