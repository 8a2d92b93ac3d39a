#pragma once
// Deactivates its own object whenever it is disabled.
#include "engine/Scene/Component.h"

namespace Core {

class DeactivateSelfOnDisable : public Engine::Component {
protected:
    void OnDisable() override;
};

}  // namespace Core
