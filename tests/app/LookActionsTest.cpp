// The developer actions for looking at screens headless: a press clicks a button by name
// (a hidden one is shown first) or, without one, taps an active object that takes taps.
#include <gtest/gtest.h>

#include "FrameworkScene/TapHandler.h"
#include "Look/LookActions.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Selectable.h"

namespace {

TEST(LookActionsTest, PressClicksAButtonOrTapsAnObjectByName) {
    // A button under a hidden parent: shown, then clicked.
    auto* panel = Engine::GameObject::CreateUI("Panel");
    auto* buttonGo = Engine::GameObject::CreateUI("AcceptButton", panel->transform());
    auto* button = buttonGo->AddComponent<Engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    panel->SetActive(false);
    EXPECT_TRUE(App::LookActions::Press("AcceptButton"));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(buttonGo->activeInHierarchy());

    // An object that takes taps (a cat's bubble), only while the player can see it.
    auto* bubble = Engine::GameObject::Create("BubblePrefab");
    auto* tap = bubble->AddComponent<Framework::TapHandler>();
    Engine::GameObject* tapped = nullptr;
    tap->OnTap.AddListener([&](Engine::GameObject* go) { tapped = go; });
    EXPECT_TRUE(App::LookActions::Press("BubblePrefab"));
    EXPECT_EQ(tapped, bubble);
    tapped = nullptr;
    bubble->SetActive(false);
    EXPECT_FALSE(App::LookActions::Press("BubblePrefab"));
    EXPECT_EQ(tapped, nullptr);

    EXPECT_FALSE(App::LookActions::Press("NoSuchButton"));
    EXPECT_EQ(clicks, 1);
}

TEST(LookActionsTest, NothingToOpenOrSolveOutsideAScene) {
    EXPECT_FALSE(App::LookActions::OpenPopup("NewCatPopup"));
    App::LookActions::SolveStep();  // no level open: nothing happens
    App::LookActions::SolveStep();
}

}  // namespace
