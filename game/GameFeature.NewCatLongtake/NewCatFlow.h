#pragma once
// Buys the next cat with gold and welcomes it. The purchase transaction is applied at
// once (the cat is owned and the gold spent from the start, the HUD's gold drops) and
// ended after the long take; meanwhile the move-in box opens, the long take introduces
// the cat over two pages, the box gives way to the cat's floor while the world camera is
// hidden, the camera is brought back, a new move-in box drops onto the roof for the
// following cat and the cat's pencil reward flies to the HUD.
//
// Every hold the flow takes (long-take mode, the camera update lock, the pencil display
// pause, the music ducking, the hidden world camera, the open transaction, the long
// take and the box effect) is a scope released on every path: when a step throws, the
// applied purchase is still ended (the cat stays bought and the save is marked dirty)
// and the failure goes to the handler of detached task failures.
#include <memory>
#include <optional>
#include <string>

#include "Core/DebugLogger.h"
#include "GameBase/CatType.h"
#include "GameBase/MissionKey.h"
#include "GameServices/INewCatFlow.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class DiContainer;
class InjectContext;
class Transform;
}
namespace GameModels {
class CatModel;
}
namespace WorldObjects {
class CatActor;
class TowerActor;
}

namespace GameFeature::NewCatLongtake {

class NewCatLongtake;

class NewCatFlow final : public GameServices::INewCatFlow, public std::enable_shared_from_this<NewCatFlow> {
public:
    static inline const Core::DebugLogger Logger{"NewCatFlow"};
    static constexpr const char* OpenFxAddress = "Fx_MoveInBoxOpen";
    static constexpr const char* CatAppearFxAddress = "CatAppearFx";
    static constexpr const char* NewMoveInBoxFxAddress = "NewMoveInBoxFX";

    // Keeps the container; collaborators are resolved when a flow runs.
    explicit NewCatFlow(Engine::InjectContext& context);

    void RunAsync(GameBase::CatType cat) override;
    // The flow itself (RunAsync detaches it).
    Engine::Task<void> WelcomeAsync(GameBase::CatType cat);

    void HandleEvent(const std::string& markerName);
    void PlayCatAppearFx(GameBase::CatType cat);
    Engine::Task<void> PlayCatAppearFxAsync(GameBase::CatType cat);
    Engine::Task<void> PlayNewMoveInBoxFxAsync(GameBase::TowerLevel unlockLevel);
    GameModels::CatModel& GetCatModel(GameBase::CatType cat);

    bool IsRunning() const { return _running; }
    GameBase::CatType NewCatType() const { return _newCatType; }

private:
    std::shared_ptr<Engine::DiContainer> Container() const;
    WorldObjects::TowerActor* Tower() const;

    std::weak_ptr<Engine::DiContainer> _container;
    GameBase::CatType _newCatType = GameBase::CatType::Normal;
    Engine::Ref<WorldObjects::CatActor> _newCatActor;
    float _originalCameraOrthoSize = 0;
    bool _running = false;
};

}  // namespace GameFeature::NewCatLongtake
