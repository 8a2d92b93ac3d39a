/*
 * Sets up a scene's identity and hands out its roots as a copied list, so callers can destroy or
 * move roots while walking it.
 */
#include "engine/Scene/Scene.h"

#include "engine/Scene/GameObject.h"

namespace Engine {

Scene::Scene(Key, std::string name, int handle, bool persistent)
    : _name(std::move(name)), _handle(handle), _persistent(persistent) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (const auto& r : _roots) out.push_back(r.get());
    return out;
}

}  // namespace Engine
