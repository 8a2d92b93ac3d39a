#pragma once
// Sizes its own rectangle to cover the screen when it starts (see UIFullScreenUtils).
#include "engine/Scene/Component.h"

namespace Core {

class UIFullScreenRect : public Engine::Component {
protected:
    void Start() override;
};

}  // namespace Core
