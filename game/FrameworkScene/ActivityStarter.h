#pragma once
// Starts full-screen activities (the interior shop, the chore game, the Otherland area,
// the new-cat sequence) from their templates under the activity root. An awaited start
// holds the input lock while the template loads and gives it back on every path.
#include <memory>
#include <string>

#include "Core/DebugLogger.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class RectTransform;
}

namespace Framework {

class InputLock;

class ActivityStarter {
public:
    ActivityStarter(std::shared_ptr<Engine::DiContainer> diContainer, Engine::RectTransform* parent, InputLock& inputLock);

    // A child of the activity root by name (or slash-separated path), or null.
    Engine::GameObject* FindByName(const std::string& name) const;
    static Engine::Task<std::shared_ptr<Engine::Prefab>> LoadAsync(const std::string& name);
    Engine::Task<Engine::GameObject*> StartAsync(Engine::Task<std::shared_ptr<Engine::Prefab>> templateLoad,
                                                 Engine::InjectArgs extraArgs = {});
    // Instantiates at once (touches are blocked for this frame).
    Engine::GameObject* Start(const Engine::Prefab& prefab, const Engine::InjectArgs& extraArgs = {});

private:
    std::shared_ptr<Engine::DiContainer> _diContainer;
    Engine::Ref<Engine::RectTransform> _parent;
    InputLock* _inputLock;
    static const Core::DebugLogger _logger;
};

}  // namespace Framework
