#pragma once
// The installer that hands two scene roots to the container: the parent under which
// full-screen activities are created, and the parent of the tower's move-in box. The
// scene that owns the roots sets both fields before installing.
#include <memory>

#include "engine/DI/DiContainer.h"
#include "engine/DI/Installer.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

namespace GameBase {

class TransformContainer final : public Engine::Installer, public std::enable_shared_from_this<TransformContainer> {
public:
    Engine::Ref<Engine::RectTransform> ActivityRoot;
    Engine::Ref<Engine::Transform> BoxFrameRoot;

    // Binds this container (it must be held by a shared_ptr); consumers read the fields.
    void InstallBindings(Engine::DiContainer& container) override { container.BindInstance(shared_from_this()); }
};

}  // namespace GameBase
