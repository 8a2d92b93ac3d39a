#pragma once
// What the tower scene's bubbles are made of: the bubbles' root node (inactive while the
// bubble deactivate flag is held), the cats they stand over, the resource catalog and
// the CatBubbleManager made over the real views. Install binds the container and the
// manager (ticked after the other per-frame updates) into the scene container; both
// are made when the container is finalised, once the tower's cats are bound.
#include <memory>

#include "engine/Scene/Ref.h"

namespace Engine {
class DiContainer;
class Transform;
}  // namespace Engine
namespace GameBase {
class BubbleDeactivateFlag;
}
namespace WorldObjects {
class ICatActorProvider;
}

namespace GameFeature::CatBubble {

class CatBubbleManager;
class CatBubbleResourceCatalog;

class BubbleServiceContainer {
public:
    static constexpr const char* RootName = "CatBubbles";

    Engine::Ref<Engine::Transform> Root;
    std::shared_ptr<GameBase::BubbleDeactivateFlag> BubbleDeactivateFlag;
    std::shared_ptr<WorldObjects::ICatActorProvider> Cats;
    std::shared_ptr<class CatBubbleManager> CatBubbleManager;
    std::shared_ptr<CatBubbleResourceCatalog> _resourceCatalog;

    // Makes the root, connects it to the flag and makes the manager over the real views.
    static std::shared_ptr<BubbleServiceContainer> Create(Engine::DiContainer& container);
    static void Install(Engine::DiContainer& container);
};

}  // namespace GameFeature::CatBubble
