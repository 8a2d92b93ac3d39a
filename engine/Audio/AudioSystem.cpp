#include "engine/Audio/AudioSystem.h"

#include <algorithm>
#include <vector>

#include "engine/Audio/AudioListener.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace {
// The audio of one runtime. Sources are components, so the scenes (torn down first when
// the runtime ends) have stopped them all before this goes.
struct AudioState {
    static constexpr int RuntimeRank = 500;
    std::unique_ptr<IAudioBackend> Backend = std::make_unique<SilentAudioBackend>();
    std::vector<AudioSource*> Playing;
    float ListenerVolume = 1;
    bool ListenerPaused = false;
    bool MainInstalled = false;
};
AudioState& State() { return Runtime::Current().Get<AudioState>(); }
void EnsureMainInstalled() {
    if (State().MainInstalled) return;
    State().MainInstalled = true;
    AudioSystem::Install(FrameLoop::Main());
}
void StopAll() {
    auto copy = State().Playing;
    for (AudioSource* s : copy) s->Stop();
}
}  // namespace

bool AudioSystem::Available() {
    Runtime* r = Runtime::TryCurrent();
    return r && (r->Find<AudioState>() || !r->TearingDown());
}

IAudioBackend& AudioSystem::Backend() { return *State().Backend; }

SilentAudioBackend* AudioSystem::Silent() { return dynamic_cast<SilentAudioBackend*>(State().Backend.get()); }

void AudioSystem::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    if (!backend) return;
    StopAll();
    State().Backend = std::move(backend);
    State().Backend->SetAllPaused(State().ListenerPaused);
}

bool AudioSystem::UseSdlMixer() {
    auto sdl = SdlMixerAudioBackend::Open();
    if (!sdl) return false;
    // The device may open after the first sounds were asked for (the window comes first):
    // what plays goes on, on the device, from where it has got to.
    const auto playing = State().Playing;
    for (AudioSource* s : playing) s->ForgetVoices();
    State().Backend = std::move(sdl);
    State().Backend->SetAllPaused(State().ListenerPaused);
    for (AudioSource* s : playing) s->ResumeVoice();
    return true;
}

void AudioSystem::Install(FrameLoop& loop) {
    if (&loop == &FrameLoop::Main()) State().MainInstalled = true;
    loop.Add(FramePhase::Input, [&loop] { Step(loop.Clock().UnscaledDeltaTime); }, -1000);
}

void AudioSystem::Step(double dt) {
    if (State().ListenerPaused) dt = 0;
    auto copy = State().Playing;
    for (AudioSource* s : copy) {
        // A source stopped by an earlier one's step has left the list.
        if (std::find(State().Playing.begin(), State().Playing.end(), s) != State().Playing.end()) s->Tick(dt);
    }
}

int AudioSystem::PlayingSourceCount() { return static_cast<int>(State().Playing.size()); }

void AudioSystem::Track(AudioSource* source) {
    EnsureMainInstalled();
    State().Playing.push_back(source);
}

void AudioSystem::Untrack(AudioSource* source) {
    if (AudioState* s = Runtime::FindCurrent<AudioState>()) std::erase(s->Playing, source);
}

void AudioSystem::ListenerChanged() {
    for (AudioSource* s : State().Playing) s->ApplyGains();
}

float AudioListener::volume() { return State().ListenerVolume; }
void AudioListener::SetVolume(float v) {
    State().ListenerVolume = std::clamp(v, 0.0f, 1.0f);
    AudioSystem::ListenerChanged();
}
bool AudioListener::pause() { return State().ListenerPaused; }
void AudioListener::SetPause(bool paused) {
    if (State().ListenerPaused == paused) return;
    State().ListenerPaused = paused;
    State().Backend->SetAllPaused(paused);
}

}  // namespace Engine
