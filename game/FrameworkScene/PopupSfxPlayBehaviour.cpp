/*
 * Plays a sound on enable and disable unless the real-time clock is still before a deadline shared
 * by all popups of the runtime.
 */
#include "FrameworkScene/PopupSfxPlayBehaviour.h"

#include "FrameworkScene/SfxPlayer.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"

namespace Framework {

namespace {
// The suppression of the current runtime: until when (real time) no sound plays.
struct Suppression {
    // A deadline of 0 is past once the clock runs, so sounds play by default.
    double OpenUntil = 0;
    double CloseUntil = 0;
};
Suppression& S() { return Engine::Runtime::Current().Get<Suppression>(); }
}  // namespace

void PopupSfxPlayBehaviour::SuppressPlayOpenForTime(float seconds) {
    // Replaces the earlier deadline, even a later one: 2 s requested at 10.0 gives 12.0, then 0.2
    // s at 10.5 gives 10.7.
    S().OpenUntil = Engine::Time::realtimeSinceStartup() + seconds;
}
void PopupSfxPlayBehaviour::SuppressPlayCloseForTime(float seconds) {
    S().CloseUntil = Engine::Time::realtimeSinceStartup() + seconds;
}

void PopupSfxPlayBehaviour::OnEnable() {
    if (S().OpenUntil < Engine::Time::realtimeSinceStartup() && !_open.empty()) SfxPlayer::SafePlay(_open);
}

void PopupSfxPlayBehaviour::OnDisable() {
    if (S().CloseUntil < Engine::Time::realtimeSinceStartup() && !_close.empty()) SfxPlayer::SafePlay(_close);
}

}  // namespace Framework
