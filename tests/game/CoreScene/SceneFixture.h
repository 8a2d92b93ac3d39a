#pragma once
// A clean scene graph, task loop, tween set, asset registry and 1080 x 1920 screen
// for each test, and a helper to run frames.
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
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Frame(int frames = 1, double dt = 1.0 / 60) { Engine::FrameLoop::Main().StepFrames(frames, dt); }

private:
    static void Reset() {
        Engine::Tweens::ResetForTests();
        Core::AddressableUtils::Loader<Engine::Prefab>::ResetForTests();
        Engine::Addressables::ResetForTests();
        Engine::SceneManager::ResetForTests();
        Engine::Tasks::ResetForTests();
        Engine::Screen::SetResolution(1080, 1920);
    }
};

}  // namespace CoreSceneTest
