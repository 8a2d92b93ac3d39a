#pragma once
// Owns the audio services of the run: makes the music player, the sound-effect player
// and the mute manager at launch (in that order), updates the music player every frame
// and disposes them at the end of the run in the same order. The services themselves
// are reached through the audio hooks (App/StartupHooks.h).
#include "Core/DebugLogger.h"
#include "engine/DI/Lifecycle.h"

namespace App {

class AppServiceManager final : public Engine::ITickable, public Engine::IDisposable {
public:
    static inline const Core::DebugLogger Logger{"AppServiceManager"};

    AppServiceManager();
    void Tick() override;
    void Dispose() override;

private:
    bool _disposed = false;
};

}  // namespace App
