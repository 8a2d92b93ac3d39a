#pragma once
// Makes, places and destroys the bubble views of the tower. Each cat has a parent node
// under the bubbles' root, made on first use, kept at the cat's bubble position (the
// cat's position plus the offset of its pose, mirrored with the cat); a view is made
// dormant on the global stage, initialised, then moved under its cat's node. A view
// that is shown when it is destroyed plays its hide and goes 10 s later.
#include <array>
#include <memory>

#include "Core/DebugLogger.h"
#include "GameBase/CatPose.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "engine/Core/Math.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class DiContainer;
class Transform;
}  // namespace Engine
namespace WorldObjects {
class CatActor;
class ICatActorProvider;
}  // namespace WorldObjects

namespace GameFeature::CatBubble {

class CatBubbleResourceCatalog;

class CatBubbleGameObjectManager final : public ICatBubbleGameObjectManager {
public:
    static inline const Core::DebugLogger _logger{"CatBubbleGameObjectManager"};
    static constexpr double DestroyDelaySeconds = 10;

    CatBubbleGameObjectManager(std::weak_ptr<Engine::DiContainer> container, Engine::Transform* root,
                               std::shared_ptr<WorldObjects::ICatActorProvider> cats,
                               std::shared_ptr<CatBubbleResourceCatalog> catalog);

    void UpdatePosition(GameBase::CatTypeBitField cats) override;
    std::shared_ptr<ICatBubble> Spawn(CatBubbleType type, GameBase::CatType cat, bool active) override;
    void Destroy(const std::shared_ptr<ICatBubble>& bubble) override;

    // The offset of a pose above the cat; a pose outside the table is an
    // argument-out-of-range error ("pose").
    static Engine::Vector2 PoseOffset(GameBase::CatPoseType pose);
    // The cat's position plus its pose's offset, X mirrored with the cat.
    static Engine::Vector3 BubblePosition(const WorldObjects::CatActor& cat);
    Engine::Transform* ParentOf(GameBase::CatType cat);

private:
    std::weak_ptr<Engine::DiContainer> _container;
    Engine::Ref<Engine::Transform> _root;
    std::shared_ptr<WorldObjects::ICatActorProvider> _cats;
    std::shared_ptr<CatBubbleResourceCatalog> _catalog;
    std::array<Engine::Ref<Engine::Transform>, GameBase::CatTypeUtils::Count> _parents{};
};

}  // namespace GameFeature::CatBubble
