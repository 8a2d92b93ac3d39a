#pragma once
// What the story player and the divine message ask of services built elsewhere: the
// music player (themes, fading, ducking) and the analytics logger of stories. Each is
// resolved from the container when bound; unbound, the silent default stands in, so a
// story plays (without music changes or analytics) before those services exist.
#include <memory>
#include <string>

#include "GameBase/CatType.h"

namespace Engine {
class DiContainer;
}

namespace ScenarioPlayer {

class IScenarioMusicPlayer {
public:
    virtual ~IScenarioMusicPlayer() = default;
    virtual void PlayTowerScene() = 0;
    virtual void PlayCatThemeSong(GameBase::CatType cat) = 0;
    virtual void FadeOutAndStopAll() = 0;
    // Lowers the music to `volumeFactor` of its volume over `seconds`.
    virtual void ImposeDucking(float volumeFactor, float seconds) = 0;
    // Brings it back to full volume over `seconds`.
    virtual void LiftDucking(float seconds) = 0;
};

class IScenarioEventLogger {
public:
    virtual ~IScenarioEventLogger() = default;
    virtual void LogScenarioStart(const std::string& name) = 0;
    virtual void LogScenarioEnd(const std::string& name, int seconds) = 0;
};

class SilentScenarioMusicPlayer final : public IScenarioMusicPlayer {
public:
    void PlayTowerScene() override {}
    void PlayCatThemeSong(GameBase::CatType) override {}
    void FadeOutAndStopAll() override {}
    void ImposeDucking(float, float) override {}
    void LiftDucking(float) override {}
};

class SilentScenarioEventLogger final : public IScenarioEventLogger {
public:
    void LogScenarioStart(const std::string&) override {}
    void LogScenarioEnd(const std::string&, int) override {}
};

struct ScenarioSeams {
    // The bound service, or the silent one.
    static std::shared_ptr<IScenarioMusicPlayer> Music(Engine::DiContainer* container);
    static std::shared_ptr<IScenarioEventLogger> EventLogger(Engine::DiContainer* container);
};

}  // namespace ScenarioPlayer
