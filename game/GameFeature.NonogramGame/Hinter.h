#pragma once
// Hints: a hint crosses at once a few random cells that are still blank and that the
// solution leaves empty (3 on a 5 x 5 board, 5 on larger ones), for one hint item.
// Hinter samples and applies the cells with their markers; HintButtonControl is the
// button's look (amount, advert icon, dimmed when no hint is left) and its attention
// pulse after 18 s without progress.
#include <cstdint>
#include <vector>

#include "GameBase/Nonogram/Coord.h"
#include "GameBase/Nonogram/LevelData.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"
#include "engine/Tween/Tween.h"

namespace Engine {
class CanvasGroup;
class Text;
}

namespace GameFeature::NonogramGame {

class BoardModel;
class BoardView;
class NonogramGameContext;

class Hinter : public Engine::Component {
public:
    static constexpr double FocusSeconds = 18.0;

    NonogramGameContext* _context = nullptr;

    static bool IsHintLeft(const GameBase::Nonogram::LevelData& levelData, const BoardModel& board);
    // Appends up to maxCount distinct candidates to result (drawn with the engine's
    // random generator); true when more candidates existed than maxCount.
    static bool SampleHints(const GameBase::Nonogram::LevelData& levelData, const BoardModel& board,
                            std::vector<GameBase::Nonogram::Coord>& result, int maxCount);
    bool HasHintItem() const;
    // One hint item through its transaction; false (nothing taken) when refused.
    bool ConsumeHint();
    // Crosses the cells with the marker animation, holding the input lock throughout.
    Engine::Task<void> ApplyHintsWithEffectAsync(std::vector<GameBase::Nonogram::Coord> cells, BoardModel& board,
                                                 BoardView& boardView);
};

class HintButtonControl : public Engine::Component {
public:
    Engine::CanvasGroup* _canvasGroup = nullptr;
    Engine::GameObject* _amountContainer = nullptr;
    Engine::Text* _amountText = nullptr;
    Engine::GameObject* _adIcon = nullptr;
    // What the attention pulse moves.
    Engine::Transform* _focusTarget = nullptr;
    NonogramGameContext* _context = nullptr;

    bool IsActive = true;
    bool IsFocusing() const { return _focusing; }

    void UpdateAmount();
    void SetActive(bool active);
    void RenewFocusTimer();
    void ForceDisableFocus();
    void ForceScheduleFocus();
    void HandleOnClick();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Activate();
    void Deactivate();
    void StartRoutine();
    void StopRoutine() { ++_routineGeneration; }

    bool _isInitialized = false;
    bool _focusing = false;
    std::uint64_t _routineGeneration = 0;
    Engine::Tween _pulse;
};

}  // namespace GameFeature::NonogramGame
