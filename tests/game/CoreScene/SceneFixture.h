#pragma once
// Scene tests: every test has a clean scene graph, task loop, tween set, asset registry
// and 1080 x 1920 screen (its own Engine::Runtime), and a helper to run frames.
#include <gtest/gtest.h>

#include "CoreScene/AddressableUtils.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Screen.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/Tasks.h"
#include "engine/Tween/Tweens.h"

namespace CoreSceneTest {

class SceneFixture : public ::testing::Test {
protected:
    static void Frame(int frames = 1, double dt = 1.0 / 60) { Engine::FrameLoop::Main().StepFrames(frames, dt); }
};

}  // namespace CoreSceneTest
