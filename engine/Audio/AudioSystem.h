#pragma once
// The audio system of the current Engine::Runtime: the backend sounds go to, and the per-frame step
// that moves every playing source along (first in the Input phase, on unscaled time).
// The backend is the silent one until UseSdlMixer or SetBackend says otherwise, so tests
// need no device. Main thread only.
#include <memory>

#include "engine/Audio/AudioBackend.h"

namespace Engine {

class AudioSource;
class FrameLoop;

class AudioSystem {
public:
    static IAudioBackend& Backend();
    // False with no current runtime, and once the runtime's audio has gone.
    static bool Available();
    // The silent backend when it is the current one, else null (tests).
    static SilentAudioBackend* Silent();
    // Every source is stopped first: voices belong to the backend that started them.
    static void SetBackend(std::unique_ptr<IAudioBackend> backend);
    // Opens SDL2_mixer; keeps the current backend and returns false when it cannot. Sources
    // playing on the old backend play on, on the device, from where they have got to.
    static bool UseSdlMixer();
    // Hooks the step into a frame loop (the main loop is hooked on the first play).
    static void Install(FrameLoop& loop);
    // Moves every playing source on by dt seconds (what the frame step does).
    static void Step(double dt);
    static int PlayingSourceCount();

private:
    friend class AudioSource;
    friend class AudioListener;
    static void Track(AudioSource* source);
    static void Untrack(AudioSource* source);
    static void ListenerChanged();
};

}  // namespace Engine
