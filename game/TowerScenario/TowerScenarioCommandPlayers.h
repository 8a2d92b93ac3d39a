#pragma once
// The story command players of the tower. The camera player moves the camera to a point
// or to a cat (a focus handler given camera ownership under a key) and gives it back on
// the release command; whatever a story leaves acquired is released when it ends or is
// skipped (Cleanup). The cat actor player seats a cat on a fixed anchor with a pose or on
// a random story anchor.
#include <utility>
#include <vector>
#include <memory>
#include <string>

#include "Core/DebugLogger.h"
#include "FrameworkScene/CameraOwnership.h"
#include "ScenarioPlayer/IScenarioCommandPlayer.h"
#include "engine/DI/Installer.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class DiContainer;
}
namespace WorldObjects {
class BoxCoverManager;
class TowerActor;
}

namespace TowerScenario {

class CameraScenarioCommandPlayer final : public ScenarioPlayer::IScenarioCommandPlayer {
public:
    static inline const Core::DebugLogger _logger{"CameraScenarioCommandPlayer"};
    static constexpr float CatFocusWaitSeconds = 0.4f;

    // container: the tower scene's (its cat-actor provider).
    CameraScenarioCommandPlayer(std::weak_ptr<Engine::DiContainer> container,
                                std::shared_ptr<Framework::CameraOwnership> cameraOwnership);
    ~CameraScenarioCommandPlayer() override;

    bool CanPlayCommand(const ScenarioPlayer::ScenarioCommand& command) override;
    Engine::Task<ScenarioPlayer::CommandControl> PlayCommandAsync(ScenarioPlayer::ScenarioCommandPtr command,
                                                                  Engine::DiContainer& container,
                                                                  Engine::CancellationToken token) override;
    void Cleanup() override;

    int HeldCount() const { return static_cast<int>(_cameraHandlers.size()); }

private:
    void Store(const std::string& key, Framework::CameraOwnershipScope scope);

    std::weak_ptr<Engine::DiContainer> _diContainer;
    std::shared_ptr<Framework::CameraOwnership> _cameraOwnership;
    bool Holds(const std::string& key) const;
    // In the order acquired.
    std::vector<std::pair<std::string, Framework::CameraOwnershipScope>> _cameraHandlers;
};

class CatActorScenarioCommandPlayer final : public ScenarioPlayer::IScenarioCommandPlayer {
public:
    explicit CatActorScenarioCommandPlayer(WorldObjects::TowerActor* towerActor);

    bool CanPlayCommand(const ScenarioPlayer::ScenarioCommand& command) override;
    Engine::Task<ScenarioPlayer::CommandControl> PlayCommandAsync(ScenarioPlayer::ScenarioCommandPtr command,
                                                                  Engine::DiContainer& container,
                                                                  Engine::CancellationToken token) override;
    void Cleanup() override {}

private:
    Engine::Ref<WorldObjects::TowerActor> _towerActor;
};

// Binds the tower actor, its cat-actor provider, the floor covers (when given) and both
// command players (as story command players, in that order) into the tower scene's
// container. The scene objects are bound without ownership: the scene holds them and
// outlives its container's users. The camera ownership is resolved from the container
// when the players are made.
class TowerScenarioInstaller final : public Engine::Installer {
public:
    explicit TowerScenarioInstaller(WorldObjects::TowerActor* towerActor, WorldObjects::BoxCoverManager* covers = nullptr);
    ~TowerScenarioInstaller() override;
    void InstallBindings(Engine::DiContainer& container) override;

private:
    Engine::Ref<WorldObjects::TowerActor> _towerActor;
    Engine::Ref<WorldObjects::BoxCoverManager> _covers;
};

}  // namespace TowerScenario
