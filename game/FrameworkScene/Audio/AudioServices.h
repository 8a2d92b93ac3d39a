#pragma once
// The order in which the application's service manager makes, ticks and drops the
// sound services: the music player, the effect player, then the mute manager (made and
// disposed in that order); Tick carries the music's ducking and fades into its source
// once a frame.
//
// OpenDevice picks the backend: SDL2_mixer on SDL's audio device (headless runs and
// tests use the "dummy" driver), or the silent backend when no device opens, so the
// game runs silently and every call still behaves.
namespace Framework {

class AudioServices {
public:
    // True when a real device (SDL2_mixer) is in use.
    static bool OpenDevice(bool headless);
    static void Initialize();
    static void Tick();
    static void Dispose();
};

}  // namespace Framework
