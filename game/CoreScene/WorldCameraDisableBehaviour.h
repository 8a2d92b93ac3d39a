#pragma once
// Holds the world-camera disable flag while the component is enabled: placed on a
// full-screen view, it hides the tower while the view is shown.
#include "CoreScene/WorldCameraDisableFlag.h"
#include "engine/Scene/Component.h"

namespace Core {

class WorldCameraDisableBehaviour : public Engine::Component {
public:
    const WorldCameraDisableToken& Token() const { return _token; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    WorldCameraDisableToken _token;
};

}  // namespace Core
