#pragma once
// The earn effect for gold and pencils, the service features depend on: the wallet and
// the pencil state are changed beforehand by a transaction; only the displayed values
// follow the particles, one unit per arrival, into the widget on screen now
// (MoneyWidgetRegistry; the fallback widget when no screen shows one).
//
// Pencil streams pause the pencil refill from their start until the last particle
// arrives, through a pause scope that is released on every path (the last particle's
// arrival, a failed or cancelled stream). An amount of 0 or less plays nothing and
// takes no pause.
#include <memory>

#include "GameBase/CurrencyType.h"
#include "GameBase/Gold.h"
#include "GameBase/Money.h"
#include "GameBase/Pencil.h"
#include "GameBase/PencilUpdateFlag.h"
#include "GameModels/DisplayValues.h"
#include "engine/Core/Math.h"
#include "engine/Tasks/Task.h"

namespace GameServices {

class MoneyEarnEffect {
public:
    // Both injected by the container that installs the effect.
    std::shared_ptr<GameModels::DisplayValues> _displayValues;
    std::shared_ptr<GameBase::PencilUpdateFlag> _pencilUpdateFlag;

    MoneyEarnEffect(std::shared_ptr<GameModels::DisplayValues> displayValues,
                    std::shared_ptr<GameBase::PencilUpdateFlag> pencilUpdateFlag);

    Engine::Task<void> PlayAsync(GameBase::Gold amount, Engine::Vector2 hudPosition, float moveDelay);
    Engine::Task<void> PlayAsync(GameBase::Pencil amount, Engine::Vector2 hudPosition, float moveDelay);
    // Pencil or gold; another currency throws ArgumentOutOfRangeException("currencyType").
    Engine::Task<void> PlayAsync(const GameBase::Money& money, Engine::Vector2 hudPosition, float moveDelay);
    // One particle without scatter or callback; the caller adjusts the displayed values.
    Engine::Task<void> SpawnAndMoveParticleAsync(GameBase::CurrencyType currency, Engine::Vector2 hudPosition,
                                                 float moveDuration, float moveDelay);

    // For flows that add pencils by transaction and then play the effect: pause before
    // the transaction, let the scope go after the effect.
    [[nodiscard]] GameBase::PencilUpdatePauseScope PausePencilUpdate();
    void ResumePencilUpdate();
};

}  // namespace GameServices
