/*
 * Gives the tower's start, mission, shop and gallery interfaces concrete classes to bind. The
 * start flow's results fit together in sequence: a level key leads to specs, the specs and level
 * data to a snapshot, and the snapshot to the transition. Its two models are the only instance
 * state here; the other classes hold none and can be default-constructed.
 */
#pragma once
// The flows behind the tower's service interfaces while their features are not built:
// each logs what it was asked and does nothing (the start flow's summary calls every
// level free, so a play request goes on to the transition, which starts nothing).
#include "Core/DebugLogger.h"
#include "GameServices/IInteriorShopStarter.h"
#include "GameServices/IMissionRunner.h"
#include "GameServices/INonogramGalleryPopupOpener.h"
#include "GameServices/INonogramGameStartFlow.h"

namespace Engine {
// A declaration is enough because the constructor takes the context by reference.
class InjectContext;
}
namespace GameModels {
// The shared pointers below accept incomplete types; code that reads the models needs their full
// headers.
class NonogramProgressModel;
class UserPref;
}

namespace TowerScene {

class StandInNonogramGameStartFlow final : public GameServices::INonogramGameStartFlow {
public:
    // Inline, so the one logger shared by all instances needs no definition in a source file.
    static inline const Core::DebugLogger Logger{"StandInNonogramGameStartFlow"};

    explicit StandInNonogramGameStartFlow(Engine::InjectContext& context);

    // Computed at each call, so a change of difficulty or progress shows in the next key.
    GameBase::Nonogram::NonogramLevelKey PlayLevelKey() const override;
    Engine::Task<void> OpenNotEnoughPencilAsync() override;
    GameServices::NonogramLevelUnlockSpecs SummarizeUnlockSpecs(GameBase::Nonogram::NonogramLevelKey levelKey) override;
    std::optional<GameModels::GameSnapshot> LoadOrUnlockLevel(const GameBase::Nonogram::LevelData& levelData,
                                                               const GameServices::NonogramLevelUnlockSpecs& specs) override;
    Engine::Task<Engine::GameObject*> ContinueLevelWithTransitionAsync(GameBase::Nonogram::NonogramLevelKey levelKey,
                                                                      GameBase::Nonogram::LevelData levelData,
                                                                      GameModels::GameSnapshot snapshot,
                                                                      VeilCallback onVeiled) override;

private:
    // Shared ownership keeps the models alive as long as this flow. Either may be null, so test
    // before use.
    std::shared_ptr<GameModels::UserPref> _userPref;
    std::shared_ptr<GameModels::NonogramProgressModel> _progress;
};

// Both calls return void, so a caller gets no sign of completion or failure.
class StandInMissionRunner final : public GameServices::IMissionRunner {
public:
    static inline const Core::DebugLogger Logger{"StandInMissionRunner"};
    void RunAcceptMissionAsync(GameBase::MissionKey missionKey) override;
    void RunCompleteMissionAsync(GameBase::MissionKey missionKey) override;
};

// Both entry points yield a null object, one directly and one through a completed task, so callers
// need a null check before using the activity.
class StandInInteriorShopStarter final : public GameServices::IInteriorShopStarter {
public:
    static inline const Core::DebugLogger Logger{"StandInInteriorShopStarter"};
    Engine::GameObject* Start(const Engine::Prefab& activityTemplate, GameBase::CatType cat) override;
    Engine::Task<Engine::GameObject*> StartAsync(GameBase::CatType cat) override;
};

// The three ways of opening behave alike: neither the template nor the theme level affects the
// outcome.
class StandInNonogramGalleryPopupOpener final : public GameServices::INonogramGalleryPopupOpener {
public:
    static inline const Core::DebugLogger Logger{"StandInNonogramGalleryPopupOpener"};
    Engine::GameObject* Open(const Engine::Prefab& galleryTemplate, ThemeLevel show) override;
    Engine::Task<Engine::GameObject*> OpenAsync(Engine::Task<std::shared_ptr<Engine::Prefab>> galleryTemplate,
                                                ThemeLevel show) override;
    Engine::Task<Engine::GameObject*> OpenAsync() override;
};

}  // namespace TowerScene
