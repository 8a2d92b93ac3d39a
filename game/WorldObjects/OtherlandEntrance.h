#pragma once
// The view of the Otherland entrance in the lobby: an animator with one state per stage
// (hidden, obstructed by a bush, open), the eyes that show while the entrance has news,
// and the effects held while it moves from one stage to the next. The stage logic is the
// entrance's controller's; this view shows the stage it is given.
#include <optional>
#include <string>

#include "Core/DebugLogger.h"
#include "GameBase/OtherlandEntranceStage.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class Animator;
class GameObject;
class Transform;
}  // namespace Engine
namespace Core {
class VolatileFxBehaviour;
}

namespace WorldObjects {

class OtherlandEntrance : public Engine::Component {
public:
    static inline const Core::DebugLogger _logger{"OtherlandEntrance"};

    // Set on the template.
    Engine::Transform* BushLocal = nullptr;
    Engine::Animator* _animator = nullptr;
    Engine::GameObject* _entranceEyes = nullptr;
    Core::VolatileFxBehaviour* _smoke = nullptr;
    Core::VolatileFxBehaviour* _puffCenter = nullptr;
    Core::VolatileFxBehaviour* _puffSide = nullptr;

    void SetStage(GameBase::OtherlandEntranceStage stage);
    std::optional<GameBase::OtherlandEntranceStage> Stage() const { return _stage; }
    void SetAnyNew(bool anyNew);
    Engine::Task<void> PlayHidingToObstructingAsync();
    Engine::Task<void> PlayObstructingToOpenAsync();
    void ResetAnimator(GameBase::OtherlandEntranceStage stage);
    // "State_Hidden", "State_Obstructing", "State_Open"; another value is an
    // argument-out-of-range error naming "stage".
    static const std::string& StateNameForStage(GameBase::OtherlandEntranceStage stage);
    // Called by the animation's events.
    void Anim_PlaySfx(const std::string& address);

protected:
    void OnEnable() override;

private:
    std::optional<GameBase::OtherlandEntranceStage> _stage;
};

}  // namespace WorldObjects
