#pragma once
// Builds a level object: the level screen (background, title, mistakes, the board with
// its clues, both control schemes) with its context filled before anything starts,
// as the level start does. Drawn from simple shapes in the house style until the art
// atlas lands.
#include <memory>
#include <optional>

#include "GameBase/Nonogram/LevelData.h"
#include "GameBase/Nonogram/NonogramControlType.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameBase/NonogramSkinKey.h"
#include "GameModels/GameSnapshot.h"
#include "GameModels/UserPref.h"
#include "engine/Scene/Component.h"

namespace Engine {
class Transform;
struct Prefab;
}
namespace Framework {
class SystemContainer;
}
namespace GameModels {
class DisplayValues;
class UserData;
}
namespace GameServices {
class Transactor;
}

namespace GameFeature::NonogramGame {

class IAnalyticsSink;
class INonogramGameExit;
class INonogramGameServant;
class NonogramGameContext;
class NonogramGame;

struct NonogramLevelSetup {
    GameBase::Nonogram::NonogramLevelKey LevelKey;
    GameBase::Nonogram::LevelData Level;
    // The board to resume (it must fit the level: the caller checks IsValid).
    std::optional<GameModels::GameSnapshot> Snapshot;
    GameBase::NonogramSkinKey SkinKey = GameBase::NonogramSkinKey::SkyDay;
    // The per-save preferences: the play time and the control scheme; none keeps no time.
    std::optional<GameModels::UserNonogramGamePref> Pref;
    // The record and the sink of the level's events; events need both.
    std::shared_ptr<GameModels::UserData> UserData;
    IAnalyticsSink* Analytics = nullptr;
    // The scheme to start with, over the stored one.
    std::optional<GameBase::Nonogram::NonogramControlType> ControlType;
    bool IsReplay = false;
    bool IsReplayedFromGallery = false;
    // The flows around the level and the services it changes the record through; all
    // optional (a board alone needs none of them).
    std::shared_ptr<INonogramGameExit> Exit;
    std::shared_ptr<INonogramGameServant> Servant;
    std::shared_ptr<Framework::SystemContainer> System;
    std::shared_ptr<GameServices::Transactor> Transactor;
    std::shared_ptr<GameModels::DisplayValues> DisplayValues;
};

// Builds the level screen inside the activity when the activity first wakes, from its
// filled context (board size, skin, controls).
class NonogramGameActivityView : public Engine::Component {
public:
    // Builds the screen once; call it while the activity is still asleep (Create does),
    // else the first wake builds it.
    void Build();

protected:
    void Awake() override;

private:
    bool _built = false;
};

class NonogramLevelScreen {
public:
    // The template "NonogramGameActivity": the root with its context and the view that
    // builds the screen once the context is filled.
    static Engine::Prefab ActivityPrefab();
    static void Register();
    // The level object made from the template on the inactive stage, its context filled,
    // then moved under parent (a full-screen rectangle of a canvas), which starts it.
    static NonogramGameContext* Create(Engine::Transform* parent, NonogramLevelSetup setup);
};

}  // namespace GameFeature::NonogramGame
