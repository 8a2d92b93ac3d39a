/*
 * Drives the audio services through the startup hooks: the constructor initializes them, Tick
 * updates the music, and Dispose shuts them down once.
 */
#include "App/AppServiceManager.h"

#include "App/StartupHooks.h"

namespace App {

AppServiceManager::AppServiceManager() {
    const AudioHooks& audio = StartupHooks::Current().Audio;
    StartupHooks::Call(audio.InitializeMusic);
    StartupHooks::Call(audio.InitializeSfx);
    StartupHooks::Call(audio.InitializeMute);
}

void AppServiceManager::Tick() {
    // The hooks are looked up again on each tick, and ticks after Dispose do nothing.
    if (!_disposed) StartupHooks::Call(StartupHooks::Current().Audio.TickMusic);
}

void AppServiceManager::Dispose() {
    if (_disposed) return;
    _disposed = true;
    const AudioHooks& audio = StartupHooks::Current().Audio;
    StartupHooks::Call(audio.DisposeMusic);
    StartupHooks::Call(audio.DisposeSfx);
    StartupHooks::Call(audio.DisposeMute);
}

}  // namespace App
