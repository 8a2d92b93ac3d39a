#include "FrameworkScene/PopupSfxPlayBehaviour.h"

#include "FrameworkScene/SfxPlayer.h"
#include "engine/Core/FrameLoop.h"

namespace Framework {

double PopupSfxPlayBehaviour::_openSuppressTime = 0;
double PopupSfxPlayBehaviour::_closeSuppressTime = 0;

void PopupSfxPlayBehaviour::SuppressPlayOpenForTime(float seconds) {
    _openSuppressTime = Engine::Time::realtimeSinceStartup() + seconds;
}
void PopupSfxPlayBehaviour::SuppressPlayCloseForTime(float seconds) {
    _closeSuppressTime = Engine::Time::realtimeSinceStartup() + seconds;
}
void PopupSfxPlayBehaviour::ResetForTests() { _openSuppressTime = _closeSuppressTime = 0; }

void PopupSfxPlayBehaviour::OnEnable() {
    if (_openSuppressTime < Engine::Time::realtimeSinceStartup() && !_open.empty()) SfxPlayer::SafePlay(_open);
}

void PopupSfxPlayBehaviour::OnDisable() {
    if (_closeSuppressTime < Engine::Time::realtimeSinceStartup() && !_close.empty()) SfxPlayer::SafePlay(_close);
}

}  // namespace Framework
