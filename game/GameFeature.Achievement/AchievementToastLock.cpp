/*
 * Polls the hold count between frames; zero at the start means no wait.
 */
#include "GameFeature.Achievement/AchievementToastLock.h"

#include "engine/Tasks/FrameWaits.h"

namespace GameFeature::Achievement {

Engine::Task<void> AchievementToastLock::WaitAsync() {
    while (_count != 0) co_await Engine::NextFrame();
}

}  // namespace GameFeature::Achievement
