#pragma once
// The tower scene's pencil regeneration: the pencil update daemon over the record's
// pencil state, the HUD's shown values and the scene's pencil update flag. It keeps
// all three alive for as long as the daemon ticks, and ends the ticks when the scene's
// container is disposed. Without the flag container it does nothing (logged).
#include <memory>

#include "Core/DebugLogger.h"
#include "engine/DI/Lifecycle.h"

namespace GameBase {
class PencilUpdateFlag;
}
namespace GameModels {
class DisplayValues;
class PencilState;
}
namespace GameServices {
class PencilUpdateDaemon;
}

namespace GameFeature::TowerWidgets {

class TowerPencilUpdater final : public Engine::IDisposable {
public:
    static inline const Core::DebugLogger Logger{"TowerPencilUpdater"};

    explicit TowerPencilUpdater(Engine::InjectContext& context);
    ~TowerPencilUpdater() override;
    void Dispose() override;

    GameServices::PencilUpdateDaemon* Daemon() const { return _daemon.get(); }

private:
    std::shared_ptr<GameModels::PencilState> _pencilState;
    std::shared_ptr<GameModels::DisplayValues> _displayValues;
    std::shared_ptr<GameBase::PencilUpdateFlag> _flag;
    std::unique_ptr<GameServices::PencilUpdateDaemon> _daemon;
};

}  // namespace GameFeature::TowerWidgets
