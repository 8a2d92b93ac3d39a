#pragma once
// The Otherland entrance in the tower: the controller on the entrance view, and the
// sequence that advances the entrance by one stage.
//
// The controller puts the view into the stored stage, listens to the right-hand bush of
// the lobby and to the indicator bubble, and shows the new mark on the view's eyes and
// the bubble. A tap plays the stage's hint while the stage cannot advance, runs the
// advance sequence when it can, and enters the Otherland once the entrance is open.
//
// The advance sequence holds the input lock, the long-take flag and the camera update
// lock as scopes released in reverse order on every path, walks the camera to the
// entrance, changes the stage, plays the view's animation and walks the camera back.
#include <cstdint>
#include <memory>

#include "Core/DebugLogger.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Reactive/IDisposable.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class Camera;
class DiContainer;
class GameObject;
class Transform;
}  // namespace Engine
namespace Framework {
class CameraOwnership;
class InputLock;
}  // namespace Framework
namespace GameUtils {
class ILongtakeFlag;
}
namespace ScenarioPlayer {
class DivineMessagePlayer;
}
namespace WorldObjects {
class OtherlandEntrance;
class TowerLobby;
}  // namespace WorldObjects

namespace GameFeature::Otherland {

class OtherlandEntranceStageManager;
class OtherlandEntranceBubbleManager;
class OtherlandEntranceNewMark;
class OtherlandEntranceStageAdvanceFlow;
class OtherlandActivityStarter;

class OtherlandEntranceController : public Engine::Component {
public:
    static inline const Core::DebugLogger Logger{"OtherlandEntranceController"};

    WorldObjects::OtherlandEntrance* _view = nullptr;
    std::weak_ptr<Engine::DiContainer> _container;
    std::shared_ptr<OtherlandEntranceStageManager> _stageManager;
    std::shared_ptr<OtherlandEntranceBubbleManager> _bubbleManager;
    std::shared_ptr<OtherlandEntranceNewMark> _newMark;

    void HandleOnTap();
    Engine::Task<void> PlayHidingToObstructingAsync();
    Engine::Task<void> PlayObstructingToOpenAsync();
    // The lobby the controller listens to (found among its parents on start).
    WorldObjects::TowerLobby* Lobby() const { return _lobby.get(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<WorldObjects::TowerLobby> _lobby;
    Engine::DisposablePtr _markSubscription;
    std::uint64_t _bushListener = 0;
    bool _listensBush = false;
};

class OtherlandEntranceStageAdvanceFlow {
public:
    static inline const Core::DebugLogger Logger{"OtherlandEntranceStageAdvanceFlow"};
    static constexpr const char* SecretRevealedSfx = "Sfx_OtherlandEntrance_SecretRevealed";

    // The camera walk to the entrance and back.
    class CameraWalk {
    public:
        explicit CameraWalk(Engine::Camera* camera);
        ~CameraWalk();
        Engine::Task<void> InAsync(Engine::Transform* target);
        Engine::Task<void> OutAsync();

    private:
        Engine::Ref<Engine::Camera> _camera;
        float _x = 0, _y = 0, _z = 0, _size = 0;
    };

    explicit OtherlandEntranceStageAdvanceFlow(Engine::InjectContext& context);

    Engine::Task<void> RunAdvanceAsync(OtherlandEntranceController& controller);
    bool IsRunning() const { return _running; }

private:
    std::shared_ptr<GameUtils::ILongtakeFlag> _longtakeFlag;
    std::shared_ptr<Framework::InputLock> _inputLock;
    std::shared_ptr<Framework::CameraOwnership> _cameraOwnership;
    std::shared_ptr<ScenarioPlayer::DivineMessagePlayer> _divineMessagePlayer;
    std::shared_ptr<OtherlandEntranceStageManager> _stageManager;
    std::shared_ptr<OtherlandEntranceNewMark> _newMark;
    bool _running = false;
};

}  // namespace GameFeature::Otherland
