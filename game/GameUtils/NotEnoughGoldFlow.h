#pragma once
// The question whether to go and play a level when gold is lacking. On Yes the
// question closes without its closing sound, the given action runs and the next level
// of the selected difficulty is requested (which may open the difficulty selector when
// no level is left); on No (or the back key) nothing happens.
#include <functional>
#include <memory>

#include "Core/DebugLogger.h"
#include "engine/Tasks/Task.h"

namespace Framework {
class GlobalPopupOpener;
}
namespace GameServices {
class GameEventBus;
}

namespace GameUtils {

class NotEnoughGoldFlow {
public:
    static inline const Core::DebugLogger Logger{"NotEnoughGoldFlow"};

    NotEnoughGoldFlow(std::shared_ptr<Framework::GlobalPopupOpener> globalPopupOpener,
                      std::shared_ptr<GameServices::GameEventBus> gameEventBus);

    // Fire and forget: a failure goes to the handler of unobserved task failures.
    void RunAsync(std::function<void()> onYes);
    // True on Yes.
    Engine::Task<bool> RunAsync();

private:
    Engine::Task<bool> AskAsync(std::function<void()> onYes);

    std::shared_ptr<Framework::GlobalPopupOpener> _globalPopupOpener;
    std::shared_ptr<GameServices::GameEventBus> _gameEventBus;
};

}  // namespace GameUtils
