#pragma once
// The tower scene's pencil refill: once a second (real time on the main loop) it lets
// the pencil state add the pencils whose refill times have passed, by the wall clock,
// and shows them on the HUD at once. Nothing happens while the pencil update flag is
// paused; paused ticks are skipped, not queued, so the first tick afterwards adds every
// pencil whose time has passed. An app pause is the same: the first tick after it adds
// the pencils of the whole pause. The pencil state is changed directly (the stored
// count and refill time repeat the same refill after a restart), not by transaction.
#include <memory>

#include "GameBase/PencilUpdateFlag.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/PencilState.h"
#include "engine/Reactive/IDisposable.h"

namespace GameServices {

class PencilUpdateDaemon {
public:
    // The first tick comes one second after construction. The state, the values and
    // the flag must outlive the daemon (or its Dispose).
    PencilUpdateDaemon(std::shared_ptr<GameModels::PencilState> pencilState, GameModels::DisplayValues& displayValues,
                       GameBase::PencilUpdateFlag& updateFlag);
    ~PencilUpdateDaemon();
    PencilUpdateDaemon(const PencilUpdateDaemon&) = delete;
    PencilUpdateDaemon& operator=(const PencilUpdateDaemon&) = delete;

    // Ends the ticks (also done on destruction).
    void Dispose();

    // One tick: what the interval calls every second. Returns the pencils added.
    int Tick();

private:
    std::shared_ptr<GameModels::PencilState> _pencilState;
    GameModels::DisplayValues& _displayValues;
    GameBase::PencilUpdateFlag& _updateFlag;
    Engine::DisposablePtr _intervalObservable;
};

}  // namespace GameServices
