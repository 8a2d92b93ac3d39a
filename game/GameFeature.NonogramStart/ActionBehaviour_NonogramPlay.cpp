/*
 * Passes a play action on to the game event bus. If the container is gone, or the bus or its
 * handler is missing, it logs a warning and starts nothing.
 */
#include "GameFeature.NonogramStart/ActionBehaviour_NonogramPlay.h"

#include "GameServices/GameEventBus.h"
#include "engine/DI/DiContainer.h"

namespace GameFeature::NonogramStart {

void ActionBehaviour_NonogramPlay::Execute() {
    auto container = _diContainer.lock();
    auto bus = container ? container->TryResolve<GameServices::GameEventBus>() : nullptr;
    if (!bus || !bus->RequestNonogramAutoPlayLevel) {
        _logger.Warning("플레이 요청을 받을 곳이 없습니다");
        return;
    }
    // The started level (if any) is not waited for.
    auto started = bus->RequestNonogramAutoPlayLevel();
    // The handler may return an empty task.
    if (started) started->Forget();
}

}  // namespace GameFeature::NonogramStart
