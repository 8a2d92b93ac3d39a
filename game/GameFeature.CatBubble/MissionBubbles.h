#pragma once
// Mission bubbles and bubble-tap routing in the tower.
//
// MissionBubbleShowDaemon keeps the mission-accept bubble on the cat whose mission
// waits to be accepted and the mission-requirement bubble on the cat whose mission runs
// and still lacks interiors, by listening to the game event bus. It keeps no state:
// every decision reads the quest provider at that moment.
//
// CatBubbleTapHandler routes a tap on an interactive bubble to the flow it stands for
// (accepting a mission, the relationship event, a chore, the mission information
// popup); the services are looked up in the scene container at each tap. The flows run
// detached; the bubble goes right after its flow was launched, except the accept bubble,
// which goes when the mission starts.
//
// Both are made by the tower scene's composition and live as long as the scene.
// Main thread only.
#include <functional>
#include <memory>

#include "Core/DebugLogger.h"
#include "GameBase/CatType.h"
#include "GameBase/MissionKey.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "engine/DI/Lifecycle.h"

namespace Engine {
class DiContainer;
class InjectContext;
}

namespace GameFeature::CatBubble {

// The relationship-max event as the tap handler starts it (fire-and-forget).
class ICatRelationshipMaxEventRunner {
public:
    virtual ~ICatRelationshipMaxEventRunner() = default;
    virtual void RunAsync(GameBase::CatType cat) = 0;
};

class MissionBubbleShowDaemon final : public Engine::IInitializable {
public:
    static inline const Core::DebugLogger Logger{"MissionBubbleShowDaemon"};

    explicit MissionBubbleShowDaemon(Engine::InjectContext& context);

    // Subscribes to the bus, then, on the next frame (the tower's floors are built by
    // then), applies the scene-start rule.
    void Initialize() override;

    void HandleSceneStart();
    void HandleOnInteriorPurchased();
    void HandleInteriorDeliveryTransition();
    void HandleOnAfterCatMoveIn(GameBase::CatType cat);
    void HandleMissionStart(GameBase::MissionKey key);
    void HandleMissionComplete(GameBase::MissionKey key);

private:
    bool HasBox(GameBase::CatType cat) const;
    std::weak_ptr<Engine::DiContainer> _container;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // the bus's delegates hold it weakly
};

class CatBubbleTapHandler final : public Engine::IInitializable {
public:
    static inline const Core::DebugLogger Logger{"CatBubbleTapHandler"};

    explicit CatBubbleTapHandler(Engine::InjectContext& context);

    // Takes the bubble manager's tap event.
    void Initialize() override;

    // A type without a route throws an argument-out-of-range error.
    void HandleOnTapBubble(ICatBubble* bubble, CatBubbleType type, GameBase::CatType cat);

private:
    std::weak_ptr<Engine::DiContainer> _container;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // the manager's tap event holds it weakly
};

}  // namespace GameFeature::CatBubble
