/*
 * Plays the story commands that act on the tower scene: taking and releasing the camera, and
 * attaching a cat to an anchor. The installer binds the scene's objects and a factory for each
 * player into the container. A camera command stores an ownership scope under its key, and the
 * camera stays held until a release command with the same key or Cleanup disposes of it. The cat
 * player keeps no state between commands and passes the request to the controller found on the
 * tower. Commands that cannot be carried out end in exceptions.
 */
#include "TowerScenario/TowerScenarioCommandPlayers.h"

#include <algorithm>
#include <utility>

#include "CameraHandlers/FocusCameraHandler.h"
#include "Core/Exceptions.h"
#include "ScenarioPlayer/ScenarioCommand.h"
#include "WorldObjects/TowerActor.h"
#include "WorldObjects/TowerWorldObjects.h"
#include "WorldObjects/VornikController.h"
#include "engine/DI/DiContainer.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/OperationCanceledException.h"

namespace TowerScenario {

using ScenarioPlayer::CameraAcquireForCatScenarioCommand;
using ScenarioPlayer::CameraAcquireForFocusScenarioCommand;
using ScenarioPlayer::CameraReleaseScenarioCommand;
using ScenarioPlayer::CatActorAttachToAnchorScenarioCommand;
using ScenarioPlayer::CatAnchorLocator;
using ScenarioPlayer::CommandControl;

// ---- camera ----

CameraScenarioCommandPlayer::CameraScenarioCommandPlayer(std::weak_ptr<Engine::DiContainer> container,
                                                         std::shared_ptr<Framework::CameraOwnership> cameraOwnership)
    : _diContainer(std::move(container)), _cameraOwnership(std::move(cameraOwnership)) {}

// A player destroyed in the middle of a story still gives back each camera it holds.
CameraScenarioCommandPlayer::~CameraScenarioCommandPlayer() { Cleanup(); }

bool CameraScenarioCommandPlayer::CanPlayCommand(const ScenarioPlayer::ScenarioCommand& command) {
    return dynamic_cast<const CameraAcquireForFocusScenarioCommand*>(&command) ||
           dynamic_cast<const CameraAcquireForCatScenarioCommand*>(&command) ||
           dynamic_cast<const CameraReleaseScenarioCommand*>(&command);
}

// Appending keeps the order of acquisition, which Cleanup relies on. Keys stay unique because the
// callers test Holds first.
void CameraScenarioCommandPlayer::Store(const std::string& key, Framework::CameraOwnershipScope scope) {
    _cameraHandlers.emplace_back(key, std::move(scope));
}

bool CameraScenarioCommandPlayer::Holds(const std::string& key) const {
    for (const auto& [k, scope] : _cameraHandlers)
        if (k == key) return true;
    return false;
}

// Handles one of three command types, tried in turn. Focus and release finish without waiting,
// whereas the cat command waits for CatFocusWaitSeconds after taking the camera.
Engine::Task<CommandControl> CameraScenarioCommandPlayer::PlayCommandAsync(ScenarioPlayer::ScenarioCommandPtr command,
                                                                           Engine::DiContainer& container,
                                                                           Engine::CancellationToken token) {
    if (!command) throw Core::ArgumentOutOfRangeException("command");
    if (auto* focus = dynamic_cast<const CameraAcquireForFocusScenarioCommand*>(command.get())) {
        // The checks come before ownership is given, so a refused command leaves the cameras
        // already held as they were.
        if (Holds(focus->Key)) throw Core::ArgumentException("The camera key is held already: " + focus->Key);
        if (!_cameraOwnership) throw Core::InvalidOperationException("No camera ownership in the tower scene");
        auto handler = std::make_shared<CameraHandlers::FocusCameraHandler>(focus->Duration, focus->Position,
                                                                             focus->CameraSize, focus->EaseFunc);
        // The command completes here, without waiting for the handler's Duration.
        Store(focus->Key, _cameraOwnership->GiveOwnership(std::move(handler)));
        co_return CommandControl{};
    }
    if (auto* cat = dynamic_cast<const CameraAcquireForCatScenarioCommand*>(command.get())) {
        if (Holds(cat->Key)) throw Core::ArgumentException("The camera key is held already: " + cat->Key);
        if (!_cameraOwnership) throw Core::InvalidOperationException("No camera ownership in the tower scene");
        // Two containers are in play: the cat type is resolved with the one passed to this call,
        // but the actor comes from the tower's own container.
        const GameBase::CatType catType = cat->CatType.Resolve(container);
        // The container is held weakly and may be gone by now. The lock keeps it alive for the
        // rest of this command.
        auto tower = _diContainer.lock();
        if (!tower) throw Core::InvalidOperationException("The tower scene is gone");
        auto provider = tower->Resolve<WorldObjects::ICatActorProvider>();
        WorldObjects::CatActor* actor = (*provider)[catType];
        if (!actor) throw Core::KeyNotFoundException(GameBase::CatTypeUtils::ToStringFast(catType));
        // The position is read once, so the camera aims at where the cat was at this moment. A cat
        // at (2, 10) with an offset of (0, 1.5) gives a focus at (2, 11.5).
        const Engine::Vector2 at = actor->Position();
        auto handler = std::make_shared<CameraHandlers::FocusCameraHandler>(
            cat->Duration, Engine::Vector2{at.x + cat->Offset.x, at.y + cat->Offset.y}, cat->CameraSize, Engine::Ease::OutQuad);
        Store(cat->Key, _cameraOwnership->GiveOwnership(std::move(handler)));
        // The story goes on once the glide is under way; a skip ends the wait early.
        bool cancelled = false;
        try {
            // The scope is stored before this wait, so a cancelled wait leaves the camera held,
            // and a later release command still finds its key.
            co_await Engine::Delay(CatFocusWaitSeconds, Engine::DelayType::Scaled, token);
        } catch (const Engine::OperationCanceledException&) {
            cancelled = true;
        }
        (void)cancelled;
        co_return CommandControl{};
    }
    if (auto* release = dynamic_cast<const CameraReleaseScenarioCommand*>(command.get())) {
        auto it = std::find_if(_cameraHandlers.begin(), _cameraHandlers.end(),
                               [&](const auto& entry) { return entry.first == release->Key; });
        if (it == _cameraHandlers.end()) throw Core::KeyNotFoundException("No camera is held under " + release->Key);
        // The scope is moved out because erasing the entry destroys it. By the time Dispose runs,
        // the key is already free.
        Framework::CameraOwnershipScope scope = std::move(it->second);
        _cameraHandlers.erase(it);
        scope.Dispose();
        co_return CommandControl{};
    }
    throw Core::ArgumentOutOfRangeException("command");
}

// Empties the list before the first scope is disposed, so a second call, such as the destructor's
// after an explicit one, finds nothing to release.
void CameraScenarioCommandPlayer::Cleanup() {
    // Released newest first, as a story acquires them.
    auto held = std::move(_cameraHandlers);
    _cameraHandlers.clear();
    for (auto it = held.rbegin(); it != held.rend(); ++it) it->second.Dispose();
}

// ---- cat actor ----

CatActorScenarioCommandPlayer::CatActorScenarioCommandPlayer(WorldObjects::TowerActor* towerActor)
    : _towerActor(towerActor) {}

bool CatActorScenarioCommandPlayer::CanPlayCommand(const ScenarioPlayer::ScenarioCommand& command) {
    return dynamic_cast<const CatActorAttachToAnchorScenarioCommand*>(&command) != nullptr;
}

Engine::Task<CommandControl> CatActorScenarioCommandPlayer::PlayCommandAsync(ScenarioPlayer::ScenarioCommandPtr command,
                                                                             Engine::DiContainer&, Engine::CancellationToken) {
    // The cast of a null command is null too, so a missing command and one of the wrong type end
    // in the same exception.
    auto* attach = dynamic_cast<const CatActorAttachToAnchorScenarioCommand*>(command.get());
    if (!attach) throw Core::ArgumentOutOfRangeException("command");
    // The tower is looked up again for each command, since the scene may have destroyed it after
    // this player was made.
    WorldObjects::TowerActor* tower = _towerActor.get();
    if (!tower) throw Core::InvalidOperationException("The tower is gone");
    WorldObjects::VornikController* controller = (*tower)[attach->CatType].CatController;
    if (!controller) throw Core::InvalidOperationException("The floor has no cat controller");
    switch (attach->CatAnchorLocator.Strategy) {
        case CatAnchorLocator::EStrategy::Fixed: {
            // DeconstructFixed fills both variables. The random strategy needs neither and leaves
            // the choice of anchor to the controller.
            int anchor = 0;
            GameBase::CatPoseType pose{};
            attach->CatAnchorLocator.DeconstructFixed(anchor, pose);
            controller->AttachCatToAnchor(anchor, pose);
            break;
        }
        case CatAnchorLocator::EStrategy::Random: controller->AttachCatToRandomScenarioAnchor(); break;
        default: throw Core::ArgumentOutOfRangeException("CatAnchorLocator.Strategy");
    }
    co_return CommandControl{};
}

// ---- installer ----

TowerScenarioInstaller::TowerScenarioInstaller(WorldObjects::TowerActor* towerActor, WorldObjects::BoxCoverManager* covers)
    : _towerActor(towerActor), _covers(covers) {}

TowerScenarioInstaller::~TowerScenarioInstaller() = default;

// Binds the objects the players need, then the players themselves. A tower or cover manager that
// no longer exists is left unbound, while the cat provider is bound in either case and receives a
// null tower.
void TowerScenarioInstaller::InstallBindings(Engine::DiContainer& container) {
    WorldObjects::TowerActor* tower = _towerActor.get();
    // A shared pointer built on an empty owner points at the actor without owning it, so the
    // container never deletes it. The scene keeps ownership and must outlive the uses of this
    // binding.
    if (tower) container.BindInstance(std::shared_ptr<WorldObjects::TowerActor>(std::shared_ptr<void>{}, tower));
    if (WorldObjects::BoxCoverManager* covers = _covers.get())
        container.BindInstance(std::shared_ptr<WorldObjects::BoxCoverManager>(std::shared_ptr<void>{}, covers));
    container.BindInstance(std::static_pointer_cast<WorldObjects::ICatActorProvider>(
        std::make_shared<WorldObjects::CatActorProvider>(tower)));
    // The factory is stored in the container it refers to. Capturing a strong pointer there would
    // form a cycle and keep the container alive for good.
    std::weak_ptr<Engine::DiContainer> self = container.weak_from_this();
    container.BindInterfacesTo<CameraScenarioCommandPlayer, ScenarioPlayer::IScenarioCommandPlayer>().FromFactory(
        [self](Engine::DiContainer& c) {
            // Camera ownership is optional at this point: without it the player is still created,
            // and its acquire commands throw when played.
            return std::make_shared<CameraScenarioCommandPlayer>(self, c.TryResolve<Framework::CameraOwnership>());
        });
    container.BindInterfacesTo<CatActorScenarioCommandPlayer, ScenarioPlayer::IScenarioCommandPlayer>().FromFactory(
        [tower](Engine::DiContainer&) { return std::make_shared<CatActorScenarioCommandPlayer>(tower); });
}

}  // namespace TowerScenario
