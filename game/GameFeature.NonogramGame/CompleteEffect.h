#pragma once
// The play's feel: the completion rings that turn the solved board into its picture,
// the stroke feedback (tick and haptic per stroke and per wrong guess) and the cat
// seated beside the board for the length of the level.
#include <cstdint>
#include <functional>
#include <vector>

#include "GameBase/Nonogram/Coord.h"
#include "GameBase/Nonogram/LevelData.h"
#include "engine/Reactive/IDisposable.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"

namespace GameFeature::NonogramGame {

class BoardView;
class NonogramGameContext;

// Haptic kinds the level uses; played through NonogramGameSeams::Haptic.
enum class NonogramHaptic { LightImpact, Selection, Warning };
void PlayHaptic(NonogramHaptic kind);
// Plays a sound by address through the framework's sound-effect player.
void PlaySfx(const char* address);

// The sounds of a level (addresses).
struct NonogramSoundCatalog {
    static constexpr const char* NonogramTick = "Sfx_NonogramTick";
    static constexpr const char* Complete = "Sfx_NonogramComplete";
    static constexpr const char* Tada = "Sfx_NonogramTada";
    static constexpr const char* Applause = "Sfx_NonogramApplause";
    static constexpr const char* ResultStar = "Sfx_ResultStar";
    static constexpr const char* Hint = "Sfx_Hint";
};

class CompleteEffect : public Engine::Component {
public:
    // The cells at Manhattan distance d from the centre inside a board of size n, from
    // (cx + d, cy) round through (cx, cy - d), (cx - d, cy) and (cx, cy + d).
    static void Ring(GameBase::Nonogram::Coord center, int size, int distance, std::vector<GameBase::Nonogram::Coord>& out);
    // The wait before the next ring and a ring's duration.
    static double RingInterval(int size, int distance);
    static double RingDuration(int distance);

    // Adds a fresh effect to holder (replacing one there) and runs the rings from center.
    static Engine::Task<void> PlayAsync(Engine::GameObject* holder, const GameBase::Nonogram::LevelData& levelData,
                                        BoardView* boardView, GameBase::Nonogram::Coord center);

    const GameBase::Nonogram::LevelData* _levelData = nullptr;
    BoardView* _boardView = nullptr;

private:
    Engine::Task<void> Run(GameBase::Nonogram::Coord center);
};

class StrokeFeedbackDaemon : public Engine::Component {
public:
    NonogramGameContext* _context = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::DisposablePtr _subscription;
    std::uint64_t _strokeHandler = 0;
};

// An empty anchor beside the board: the cat comes from NonogramGameSeams::SpawnCat.
class NonogramGameCatAnimationSpawner : public Engine::Component {
public:
    NonogramGameContext* _context = nullptr;
    Engine::GameObject* _cat = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::uint64_t _handleOnComplete = 0;
};

}  // namespace GameFeature::NonogramGame
