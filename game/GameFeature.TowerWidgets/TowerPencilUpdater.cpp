/*
 * Gathers what the pencil daemon works on and builds it in the constructor, but only when all
 * three parts resolve.
 */
#include "GameFeature.TowerWidgets/TowerPencilUpdater.h"

#include "GameBase/GameFlagContainer.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/PencilState.h"
#include "GameServices/PencilUpdateDaemon.h"
#include "engine/DI/DiContainer.h"

namespace GameFeature::TowerWidgets {

TowerPencilUpdater::TowerPencilUpdater(Engine::InjectContext& context) {
    _pencilState = context.TryResolve<GameModels::PencilState>();
    _displayValues = context.TryResolve<GameModels::DisplayValues>();
    if (auto flags = context.TryResolve<GameBase::GameFlagContainer>()) _flag = flags->PencilUpdateFlag;
    if (!_pencilState || !_displayValues || !_flag) {
        Logger.Error("연필 충전에 필요한 항목이 없습니다.");
        // Leaves the daemon null, so Daemon() may return null and its callers have to check.
        return;
    }
    _daemon = std::make_unique<GameServices::PencilUpdateDaemon>(_pencilState, *_displayValues, *_flag);
}

TowerPencilUpdater::~TowerPencilUpdater() { Dispose(); }

void TowerPencilUpdater::Dispose() {
    // The daemon goes before the values and the flag it refers to.
    if (_daemon) _daemon->Dispose();
    // Clearing the pointer lets Dispose run twice, as happens when the destructor follows an
    // explicit Dispose.
    _daemon.reset();
}

}  // namespace GameFeature::TowerWidgets
