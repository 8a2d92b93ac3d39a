// The container's part that knows scene objects.
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"

namespace Engine {

void DiContainer::InjectGameObject(GameObject& root, const InjectArgs& args) {
    CheckUsable();
    CommitPending();
    // Collected first: an injection may add components or children.
    std::vector<Ref<IInjectable>> targets;
    for (IInjectable* c : root.GetComponentsInChildren<IInjectable>(true)) targets.emplace_back(c);
    for (auto& t : targets) {
        if (IInjectable* c = t.get()) {
            InjectContext ctx(*this, &args);
            c->Inject(ctx);
        }
    }
}

GameObject* DiContainer::InstantiatePrefab(const Prefab& prefab, Transform* parent, const InjectArgs& args) {
    CheckUsable();
    CommitPending();
    return Engine::Instantiate(prefab, parent, [this, &args](GameObject& root) { InjectGameObject(root, args); });
}

}  // namespace Engine
