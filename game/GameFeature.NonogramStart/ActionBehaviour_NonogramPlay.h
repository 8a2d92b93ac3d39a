#pragma once
// A designer action that asks for the next level of the selected difficulty, as the
// HUD's play button does (the game event bus's auto-play request).
#include <memory>

#include "FrameworkScene/ActionBehaviour.h"

namespace Engine {
class DiContainer;
}

namespace GameFeature::NonogramStart {

class ActionBehaviour_NonogramPlay final : public Framework::ActionBehaviour {
public:
    static inline const Core::DebugLogger _logger{"ActionBehaviour_NonogramPlay"};
    std::weak_ptr<Engine::DiContainer> _diContainer;

    void Execute() override;
};

}  // namespace GameFeature::NonogramStart
