/*
 * A repeating one-second subscription drives Tick, which asks the shared pencil state what is due
 * at the current time and passes a nonzero count on to the display values.
 */
#include "GameServices/PencilUpdateDaemon.h"

#include "Core/Chrono.h"
#include "Core/StandardTime.h"
#include "engine/Reactive/Observable.h"

namespace GameServices {

PencilUpdateDaemon::PencilUpdateDaemon(std::shared_ptr<GameModels::PencilState> pencilState,
                                       GameModels::DisplayValues& displayValues, GameBase::PencilUpdateFlag& updateFlag)
    : _pencilState(std::move(pencilState)), _displayValues(displayValues), _updateFlag(updateFlag) {
    // The callback holds a bare this, so the subscription must end before the object does; the
    // destructor sees to that.
    _intervalObservable =
        Engine::Observable::Interval(1.0, Engine::DelayType::Realtime).Subscribe([this](std::int64_t) { Tick(); });
}

PencilUpdateDaemon::~PencilUpdateDaemon() { Dispose(); }

void PencilUpdateDaemon::Dispose() {
    if (_intervalObservable) {
        // Clearing the member first makes a second call, such as the destructor's after an
        // explicit Dispose, a no-op.
        auto subscription = std::move(_intervalObservable);
        _intervalObservable = nullptr;
        subscription->Dispose();
    }
}

int PencilUpdateDaemon::Tick() {
    if (_updateFlag.IsPaused() || !_pencilState) return 0;
    const int added = _pencilState->Update(Core::Chrono::Now());
    if (added != 0) _displayValues.IncreasePencil(GameBase::Pencil(added));
    return added;
}

}  // namespace GameServices
