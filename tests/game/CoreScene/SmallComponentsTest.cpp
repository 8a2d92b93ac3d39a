/*
 * Checks three small components through their enable and disable callbacks and the first frame.
 * SetUpLater reports to a ComponentInstantiator from Awake and OnDisable, so that values written
 * between Begin and End are in place at its first OnEnable. The other two tests watch a GameObject
 * follow its component's switch, and a rect take its size from the screen.
 */
#include <gtest/gtest.h>

#include "CoreScene/ComponentInstantiator.h"
#include "CoreScene/DeactivateSelfOnDisable.h"
#include "CoreScene/UIFullScreenRect.h"
#include "SceneFixture.h"
#include "engine/Scene/RectTransform.h"

using namespace Engine;

namespace {

class SmallComponentsTest : public CoreSceneTest::SceneFixture {};

// A component that takes part in ComponentInstantiator's set-up.
struct SetUpLater : Component {
    // Static, so that Awake reaches the very instantiator on which the test calls Begin and End.
    static inline Core::ComponentInstantiator Instantiator;
    int Enables = 0;
    int Disables = 0;
    int DisablesDuringSetUp = 0;
    int Value = 0;
    // Starts at -1 to tell "never enabled" apart from an enable that saw the default Value of 0.
    int ValueAtFirstEnable = -1;

protected:
    void Awake() override { Instantiator.AfterAwake(this); }
    void OnEnable() override {
        // Later enables are counted but do not overwrite the value seen at the first one.
        if (Enables++ == 0) ValueAtFirstEnable = Value;
    }
    void OnDisable() override {
        ++Disables;
        if (Instantiator.BeforeOnDisable(this)) ++DisablesDuringSetUp;
    }
};

TEST_F(SmallComponentsTest, InstantiatorKeepsTheComponentDisabledUntilItsSetUpEnds) {
    auto* go = GameObject::Create("Host");
    SetUpLater* c = SetUpLater::Instantiator.Begin<SetUpLater>(*go);
    EXPECT_TRUE(static_cast<bool>(SetUpLater::Instantiator));
    EXPECT_FALSE(c->enabled());
    // Must come before End, which enables the component and so lets OnEnable read it.
    c->Value = 42;
    SetUpLater::Instantiator.End();
    EXPECT_FALSE(static_cast<bool>(SetUpLater::Instantiator));
    EXPECT_TRUE(c->isActiveAndEnabled());
    EXPECT_EQ(c->ValueAtFirstEnable, 42);
    // Outside a set-up the component wakes as usual.
    auto* plain = go->AddComponent<SetUpLater>();
    EXPECT_TRUE(plain->enabled());
}

TEST_F(SmallComponentsTest, DeactivateSelfOnDisableFollowsItsComponent) {
    auto* go = GameObject::Create("Host");
    auto* c = go->AddComponent<Core::DeactivateSelfOnDisable>();
    c->SetEnabled(false);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(SmallComponentsTest, FullScreenRectSizesItselfWhenItStarts) {
    // The shape is 3:4, and at a height of 1920 that gives a width of 1920 * 1536 / 2048 = 1440,
    // the size expected below.
    Screen::SetResolution(1536, 2048);
    auto* root = GameObject::CreateUI("Canvas");
    auto* panel = GameObject::CreateUI("Panel", root->transform());
    // Moved off its parent first, so the last assert shows that the panel is brought back in line
    // on x.
    panel->transform()->SetLocalPosition({30, 40, 0});
    panel->AddComponent<Core::UIFullScreenRect>();
    // Adding the component does not size the rect yet; that takes the first frame.
    EXPECT_NE(panel->rectTransform()->sizeDelta(), (Vector2{1440, 1920}));
    Frame();
    EXPECT_EQ(panel->rectTransform()->sizeDelta(), (Vector2{1440, 1920}));
    EXPECT_EQ(panel->transform()->position().x, root->transform()->position().x);
}

}  // namespace
