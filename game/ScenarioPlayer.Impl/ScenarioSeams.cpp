/*
 * Looks a service up in the container and falls back to a silent one, so callers get an object
 * even when the container is null or has no such binding.
 */
#include "ScenarioPlayer.Impl/ScenarioSeams.h"

#include "engine/DI/DiContainer.h"

namespace ScenarioPlayer {

std::shared_ptr<IScenarioMusicPlayer> ScenarioSeams::Music(Engine::DiContainer* container) {
    if (container)
        if (auto bound = container->TryResolve<IScenarioMusicPlayer>()) return bound;
    return std::make_shared<SilentScenarioMusicPlayer>();
}

std::shared_ptr<IScenarioEventLogger> ScenarioSeams::EventLogger(Engine::DiContainer* container) {
    if (container)
        if (auto bound = container->TryResolve<IScenarioEventLogger>()) return bound;
    return std::make_shared<SilentScenarioEventLogger>();
}

}  // namespace ScenarioPlayer
