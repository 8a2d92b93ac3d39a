#pragma once
// Placed on a title-scene object: when it starts, the games-service manager of the run
// is initialised and a silent sign-in is started (not awaited).
#include "engine/Scene/Component.h"

namespace App {

class SocialPlatformAuthenticateBehaviour final : public Engine::Component {
public:
    static constexpr const char* TypeName = "SocialPlatformAuthenticateBehaviour";

protected:
    void Start() override;
};

}  // namespace App
