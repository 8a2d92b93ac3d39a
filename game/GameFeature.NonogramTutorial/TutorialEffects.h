#pragma once
// The guides a tutorial story draws on the board, in board units (a cell is 100 x 100,
// the board's lower-left corner the origin, y up): the board dimmed around one lane, an
// arrow at a lane, a run of cells outlined as it fills in, one cell ringed, and a hand
// that slides from one cell to another again and again. Each effect has a token by
// which it is stopped (its objects destroyed); tokens count up from 0 per player and
// are never reused.
#include <map>
#include <memory>
#include <vector>

#include "Core/DebugLogger.h"
#include "GameBase/Nonogram/Coord.h"
#include "GameBase/Nonogram/Lane.h"
#include "GameBase/Nonogram/LaneSpan.h"
#include "engine/Core/Math.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class GameObject;
class RectTransform;
class Transform;
}

namespace GameFeature::NonogramTutorial {

using TutorialEffectToken = int;

// The effect templates (address "TutorialEffectCatalog").
struct TutorialEffectCatalog {
    static constexpr const char* Address = "TutorialEffectCatalog";

    Engine::Prefab LaneArrowPrefab;
    Engine::Prefab LaneDimmedPrefab;
    Engine::Prefab HighlightCellPrefab;
    Engine::Prefab TouchGuidePrefab;
    std::vector<Engine::Color> BlockDashColors;

    // The catalogue drawn with the UI kit.
    static std::shared_ptr<TutorialEffectCatalog> Create();
    static void Register();
};

class BlockHighlightEffectPlayer {
public:
    static constexpr float FillSeconds = 0.8f;
    // Draws the run's outline into parent, growing from the run's first cell (or from
    // its last one when reverse is set).
    static void Play(Engine::Transform* parent, GameBase::Nonogram::Lane lane, GameBase::Nonogram::LaneSpan run, bool reverse,
                     Engine::Color color);
};

class TutorialEffectPlayer {
public:
    static inline const Core::DebugLogger _logger{"TutorialEffectPlayer"};

    TutorialEffectPlayer(Engine::RectTransform* root, std::shared_ptr<const TutorialEffectCatalog> catalog, int boardSize);

    TutorialEffectToken PlayLaneHighlight(GameBase::Nonogram::Lane lane);
    TutorialEffectToken PlayLaneArrow(GameBase::Nonogram::Lane lane);
    TutorialEffectToken PlayBlockHighlight(GameBase::Nonogram::Lane lane, GameBase::Nonogram::LaneSpan run, bool reverse,
                                           int colorIndex);
    TutorialEffectToken PlayCellHighlight(GameBase::Nonogram::Coord cell);
    TutorialEffectToken PlayTouchGuide(GameBase::Nonogram::Coord from, GameBase::Nonogram::Coord to);
    // Destroys the effect's objects; an unknown token throws (key not found).
    void Stop(TutorialEffectToken token);

    Engine::RectTransform* laneArrowRoot() const { return _root.get(); }
    // The effect's top object (null when the token is unknown or its object is gone).
    Engine::GameObject* Instance(TutorialEffectToken token) const;
    int Count() const { return static_cast<int>(_instances.size()); }

private:
    void EnsureRoots();
    TutorialEffectToken Register(Engine::GameObject* go);

    Engine::Ref<Engine::RectTransform> _root;
    std::shared_ptr<const TutorialEffectCatalog> _effectCatalog;
    int _boardSize;
    std::map<TutorialEffectToken, Engine::Ref<Engine::GameObject>> _instances;
    TutorialEffectToken _nextToken = 0;
    Engine::Ref<Engine::Transform> _laneHighlightRoot, _blockHighlightRoot, _cellHighlightRoot, _touchGuideRoot;
};

}  // namespace GameFeature::NonogramTutorial
