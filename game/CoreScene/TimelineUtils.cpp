/*
 * Starts a timeline director and lets a coroutine wait for it to stop, and finds or binds a track
 * by its output name. PlayAsync starts the director first and then returns the wait task. The wait
 * turns the director's stopped event into a flag that is polled, so the director must still be
 * alive when the wait begins.
 */
#include "CoreScene/TimelineUtils.h"

#include <functional>
#include <memory>
#include <string>

#include "Core/Exceptions.h"
#include "engine/Tasks/FrameWaits.h"

namespace Core {

void TimelineUtils::Play(Engine::PlayableDirector& director, double time, bool evaluate) {
    director.SetTime(time);
    if (evaluate) director.Evaluate();
    director.Play();
}

Engine::Task<void> TimelineUtils::PlayAsync(Engine::PlayableDirector& director, double time, bool evaluate) {
    Play(director, time, evaluate);
    return WaitUntilStopAsync(director);
}

Engine::Task<void> TimelineUtils::WaitUntilStopAsync(Engine::PlayableDirector& director) {
    // Listener and predicate each hold a share of this flag, so it stays valid for both even if
    // the director is destroyed during the wait.
    auto stopped = std::make_shared<bool>(false);
    // Taken before suspending, because after the wait the director itself may no longer be touched
    // to ask whether it exists.
    auto life = director.LifeToken();
    Engine::PlayableDirector* target = &director;
    auto id = director.stopped.AddListener([stopped](Engine::PlayableDirector*) { *stopped = true; });
    // Named locals: a temporary callable inside the co_await operand is destroyed twice
    // by g++ 12.
    std::function<bool()> hasStopped = [stopped] { return *stopped; };
    Engine::Task<void> wait = Engine::WaitUntil(std::move(hasStopped));
    co_await wait;
    // A director destroyed while playing stops first (so the wait ends) and is gone now.
    if (!life->destroyed) target->stopped.RemoveListener(id);
}

Engine::TrackAsset* TimelineUtils::GetBinding(const Engine::PlayableDirector& director, std::string_view trackName) {
    if (const auto& asset = director.playableAsset()) {
        for (const auto& output : asset->outputs()) {
            if (output.streamName == trackName) return output.sourceObject;
        }
    }
    throw InvalidOperationException("No timeline output named \"" + std::string(trackName) + "\"");
}

void TimelineUtils::SetBinding(Engine::PlayableDirector& director, std::string_view trackName, Engine::Object* value) {
    // The track found is the key of the binding; an unknown name throws before the director is
    // changed.
    director.SetGenericBinding(GetBinding(director, trackName), value);
}

}  // namespace Core
