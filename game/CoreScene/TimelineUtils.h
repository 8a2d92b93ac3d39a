#pragma once
// Playing timeline directors from straight-line asynchronous flows.
#include <string_view>

#include "engine/Animation/PlayableDirector.h"
#include "engine/Tasks/Task.h"

namespace Core {

class TimelineUtils {
public:
    // Sets the director's time; when evaluate is set, applies the timeline once at that
    // time so its state shows before the first frame; then plays.
    static void Play(Engine::PlayableDirector& director, double time = 0, bool evaluate = false);
    // Play, then WaitUntilStopAsync.
    static Engine::Task<void> PlayAsync(Engine::PlayableDirector& director, double time = 0, bool evaluate = false);
    // Completes at the first check, once per frame, after the director raised its
    // stopped event; a director already stopped when the wait begins is not noticed.
    // No time-out: a looping or held timeline keeps the wait.
    static Engine::Task<void> WaitUntilStopAsync(Engine::PlayableDirector& director);
    // The track of the first output of the director's timeline whose stream name is
    // trackName. Throws InvalidOperationException when there is none (or no timeline).
    static Engine::TrackAsset* GetBinding(const Engine::PlayableDirector& director, std::string_view trackName);
    // Binds value to that track on the director.
    static void SetBinding(Engine::PlayableDirector& director, std::string_view trackName, Engine::Object* value);
};

}  // namespace Core
