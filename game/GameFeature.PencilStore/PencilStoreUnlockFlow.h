#pragma once
// The pencil store's one-time introduction. While the store was never opened, an
// observer listens for the not-enough-pencil popup closing without pencils; when the
// tower is showing, the developers' letter reward was taken, the player has at most two
// pencils and an advert is ready, it runs the unlock flow once: the camera goes to the
// lobby, a bubble appears at the store's entrance, Mousy talks in "PENCILSTORE_INTRO"
// (whose custom commands "SETUP", "TEARDOWN", "MOUSY_SHOW" and "MOUSY_HIDE" this flow
// plays), the store's widget flies onto the HUD and a tap on it opens the store.
//
// Every hold the flow takes (long take, input lock, the HUD's hidden edges) is a scope
// released on every path, also when the flow fails half-way.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/DebugLogger.h"
#include "ScenarioPlayer/IScenarioCommandPlayer.h"
#include "engine/Assets/AsyncOperationHandle.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class GameObject;
class Prefab;
}
namespace Engine {
class Transform;
}
namespace Framework {
class PointerGuideFactory;
}
namespace GameModels {
class UserData;
}

namespace GameFeature::PencilStoreUnlockFlow {

class PencilStoreUnlockFlow final : public ScenarioPlayer::IScenarioCommandPlayer,
                                    public std::enable_shared_from_this<PencilStoreUnlockFlow> {
public:
    static inline const Core::DebugLogger Logger{"PencilStoreUnlockFlow"};
    static constexpr const char* StoryName = "PENCILSTORE_INTRO";
    static constexpr const char* FocusKey = "FOCUS_PENCILSTORE";
    static constexpr const char* MousyAddress = "DialogChar_Mousy";
    static constexpr float DuckVolume = 0.6f;
    static constexpr float DuckSeconds = 0.3f;

    explicit PencilStoreUnlockFlow(Engine::InjectContext& context);

    bool CanPlayCommand(const ScenarioPlayer::ScenarioCommand& command) override;
    // Throws ArgumentOutOfRangeException for a custom command of another name.
    Engine::Task<ScenarioPlayer::CommandControl> PlayCommandAsync(ScenarioPlayer::ScenarioCommandPtr command,
                                                                  Engine::DiContainer& container,
                                                                  Engine::CancellationToken token) override;
    void Cleanup() override {}

    Engine::Task<void> RunAsync(Engine::GameObject* entrance, Engine::AsyncOperationHandle<Engine::Prefab> entranceForUnlock);
    // The HUD widget's look flies in on the effect canvas, grows, shines and jumps onto
    // the target; completes with the effect once it landed (its wobble goes on).
    static Engine::Task<Engine::GameObject*> PlayPencilStoreWidgetFx(const Engine::Prefab& fxPrefab, Engine::Transform* target,
                                                                      float jumpDuration);
    // A pointer guide at the target; completes when it is tapped.
    static Engine::Task<void> PromptPointerGuideAsync(std::shared_ptr<Framework::PointerGuideFactory> factory, Engine::Transform* target);

    // The unlock-time entrance (set by RunAsync; tests may set it).
    Engine::Ref<Engine::GameObject> _entranceForUnlock;
    std::optional<Engine::AsyncOperationHandle<Engine::Prefab>> _dialogCharMousyLoadHandle;

private:
    static float JumpPowerScale(const Engine::Transform& t);
    struct Services;
    std::shared_ptr<Services> _s;
};

// Listens for the not-enough-pencil popup's closing until the flow starts once.
class PencilStoreUnlockObserver : public std::enable_shared_from_this<PencilStoreUnlockObserver> {
public:
    static inline const Core::DebugLogger Logger{"PencilStoreUnlockObserver"};
    static constexpr const char* EntranceForUnlockAddress = "PencilStoreEntrance_ForUnlock";

    // Subscribes an observer to the scene's game event bus; the bus holds it.
    static std::shared_ptr<PencilStoreUnlockObserver> ObserveUnlockEvent(Engine::DiContainer& container,
                                                                          std::shared_ptr<GameModels::UserData> userData,
                                                                          Engine::GameObject* entranceView);
    // True when the flow was started.
    bool CheckAndRun(bool tookAction);
    bool IsListening() const { return static_cast<bool>(_beforeRun); }

    // Starts the flow (replaceable by tests); the default makes the flow through the
    // container and runs it detached.
    std::function<void(Engine::GameObject* entrance, Engine::AsyncOperationHandle<Engine::Prefab> handle)> RunFlow;

private:
    std::weak_ptr<Engine::DiContainer> _container;
    std::shared_ptr<GameModels::UserData> _userData;
    Engine::Ref<Engine::GameObject> _entranceView;
    Engine::AsyncOperationHandle<Engine::Prefab> _handle;
    std::function<void()> _beforeRun;
};

}  // namespace GameFeature::PencilStoreUnlockFlow
