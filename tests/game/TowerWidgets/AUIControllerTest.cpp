// The two small scene components of the HUD: a world-camera canvas that stops taking
// input while the animated-HUD flag is held, and the hold that hides the tower scene
// while a full-screen object is enabled; both do nothing while the tower provides no
// flag.
#include <gtest/gtest.h>

#include <vector>

#include "GameFeature.TowerWidgets/AUIController.h"
#include "GameFeature.TowerWidgets/TowerWidgetsHooks.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Canvas.h"

using namespace GameFeature::TowerWidgets;

namespace {

void Step() { Engine::FrameLoop::Main().Step(1.0 / 60.0); }

TEST(AUIControllerTest, TheCanvasStopsTakingInputWhileTheFlagIsHeld) {
    Engine::ReactiveProperty<bool> flag{true};
    TowerWidgetsHooks::Current().AUIDisableIsOn = [&flag]() -> const Engine::ReadOnlyReactiveProperty<bool>* { return &flag; };
    auto* go = Engine::GameObject::CreateUI("AUI");
    go->AddComponent<Engine::Canvas>();
    auto* group = go->AddComponent<Engine::CanvasGroup>();
    auto* controller = go->AddComponent<AUIController>();
    controller->_canvasGroup = group;
    Step();
    EXPECT_FALSE(group->interactable()) << "the current value on subscription";
    flag.SetValue(false);
    EXPECT_TRUE(group->interactable());
    flag.SetValue(true);
    EXPECT_FALSE(group->interactable());
    Engine::Destroy(go);
    Step();
    flag.SetValue(false);  // nobody listens any more

    // Without a group, or without the flag, nothing happens.
    TowerWidgetsHooks::Current().AUIDisableIsOn = nullptr;
    auto* bare = Engine::GameObject::CreateUI("Bare");
    auto* other = bare->AddComponent<AUIController>();
    Step();
    other->SetImmersiveMode(true);
}

TEST(AUIControllerTest, AFullScreenObjectHidesTheTowerWhileItIsEnabled) {
    std::vector<std::pair<char, const void*>> calls;
    auto& hooks = TowerWidgetsHooks::Current();
    auto* go = Engine::GameObject::CreateUI("FullScreen");
    go->SetActive(false);
    auto* hold = go->AddComponent<TowerSceneVisibilityDeactivateBehaviour>();
    go->SetActive(true);
    EXPECT_TRUE(calls.empty()) << "no flag yet: nothing held";
    go->SetActive(false);
    EXPECT_TRUE(calls.empty()) << "and nothing released";

    hooks.SetTowerSceneDeactivate = [&](const void* key) { calls.emplace_back('+', key); };
    hooks.UnsetTowerSceneDeactivate = [&](const void* key) { calls.emplace_back('-', key); };
    go->SetActive(true);
    go->SetActive(false);
    go->SetActive(true);
    Engine::Destroy(go);
    Step();
    const std::vector<std::pair<char, const void*>> expected = {{'+', hold}, {'-', hold}, {'+', hold}, {'-', hold}};
    EXPECT_EQ(calls, expected) << "each enable holds with itself as the key, each disable releases";
}

}  // namespace
