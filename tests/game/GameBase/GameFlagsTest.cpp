/*
 * Checks the counted flags that hide HUD edges, pause pencil updates and deactivate connected
 * objects, along with the defaults of SaveFlag and the bits of FlagKey. The counted flags share
 * one model: a set raises a counter, an unset lowers it, and the state follows from the count, so
 * each set needs exactly one unset. They differ below zero, where a HUD edge reads as off but the
 * pencil and deactivate flags read as on. The object tests also use the engine's main frame loop,
 * because a destroyed object goes away only when a frame is stepped.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "GameBase/DeactivateFlag.h"
#include "GameBase/FlagKey.h"
#include "GameBase/HUDWidgetHideFlag.h"
#include "GameBase/PencilUpdateFlag.h"
#include "GameBase/SaveFlag.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"

using namespace GameBase;
using Engine::GameObject;

TEST(HUDWidgetHideFlagTest, TwoHoldersOfOneEdge) {
    HUDWidgetHideFlag flag;
    std::vector<bool> seen;
    // Subscribing calls the callback at once with the current value, which is why seen begins with
    // false. The callback writes to a local by reference, so the subscription must not be used
    // once seen is gone.
    auto sub = flag.IsOnTop().Subscribe([&](const bool& v) { seen.push_back(v); });
    flag.SetTop();
    // The count goes from 1 to 2 while the value stays true, so subscribers hear nothing.
    flag.SetTop();
    EXPECT_TRUE(flag.IsOnTop().Value());
    flag.UnsetTop();
    EXPECT_TRUE(flag.IsOnTop().Value());
    flag.UnsetTop();
    EXPECT_FALSE(flag.IsOnTop().Value());
    // The current value at subscription, then one change each way.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(flag.IsOnBottom().Value());
    sub->Dispose();
}

TEST(HUDWidgetHideFlagTest, AnUnmatchedClearHasNoEffectAndSwallowsTheNextSet) {
    HUDWidgetHideFlag flag;
    // The count drops to -1, which still reads as off. It then takes two sets to reach 1 and
    // switch the edge on.
    flag.UnsetTop();
    EXPECT_FALSE(flag.IsOnTop().Value());
    flag.SetTop();  // back to zero
    EXPECT_FALSE(flag.IsOnTop().Value());
    flag.SetTop();
    EXPECT_TRUE(flag.IsOnTop().Value());
}

TEST(HUDWidgetHideFlagTest, AllEdgesInOrderAndEdgesAreIndependent) {
    HUDWidgetHideFlag flag;
    std::vector<char> order;
    // Only a change to true is recorded, so the initial false sent on subscription leaves no
    // entry.
    auto a = flag.IsOnTop().Subscribe([&](const bool& v) { if (v) order.push_back('T'); });
    auto b = flag.IsOnBottom().Subscribe([&](const bool& v) { if (v) order.push_back('B'); });
    auto c = flag.IsOnRight().Subscribe([&](const bool& v) { if (v) order.push_back('R'); });
    auto d = flag.IsOnLeft().Subscribe([&](const bool& v) { if (v) order.push_back('L'); });
    flag.SetLeft();
    // Left is already held, so its count goes from 1 to 2 without a notification. The other edges
    // report in the order top, bottom, right.
    flag.SetAll();
    EXPECT_EQ(order, (std::vector<char>{'L', 'T', 'B', 'R'}));
    flag.UnsetAll();
    EXPECT_FALSE(flag.IsOnTop().Value());
    EXPECT_FALSE(flag.IsOnBottom().Value());
    EXPECT_FALSE(flag.IsOnRight().Value());
    EXPECT_TRUE(flag.IsOnLeft().Value());  // the first SetLeft still holds it
    flag.UnsetLeft();
    EXPECT_FALSE(flag.IsOnLeft().Value());
    for (auto& s : {a, b, c, d}) s->Dispose();
}

TEST(PencilUpdateFlagTest, PausesCountAndScopesReleaseOnce) {
    PencilUpdateFlag flag;
    EXPECT_FALSE(flag.IsPaused());
    PencilUpdatePauseScope first = flag.Pause();
    PencilUpdatePauseScope second = flag.Pause();
    // Two pauses are held, so this lowers the count from 2 to 1 and updates stay paused.
    first.Dispose();
    EXPECT_TRUE(flag.IsPaused());
    first.Dispose();  // a scope releases once
    EXPECT_TRUE(flag.IsPaused());
    // Resume lowers the same counter but no scope learns of it. The count is 0 now, yet second
    // still owns a release.
    flag.Resume();
    EXPECT_FALSE(flag.IsPaused());
    second.Dispose();
    EXPECT_TRUE(flag.IsPaused());  // one pause released twice: below zero reads as paused
}

TEST(PencilUpdateFlagTest, AScopeResumesOnceWhenDestroyedAndMovesOwnership) {
    // A copied scope would release one pause twice, so ownership can only be moved.
    static_assert(!std::is_copy_constructible_v<PencilUpdatePauseScope>);
    static_assert(!std::is_copy_assignable_v<PencilUpdatePauseScope>);
    PencilUpdateFlag flag;
    {
        PencilUpdatePauseScope scope = flag.Pause();
        EXPECT_TRUE(flag.IsPaused());
    }
    EXPECT_FALSE(flag.IsPaused());  // destroyed: resumed

    {
        PencilUpdatePauseScope first = flag.Pause();
        PencilUpdatePauseScope moved = std::move(first);
        first.Dispose();  // moved from: owns nothing
        EXPECT_TRUE(flag.IsPaused());
        moved.Dispose();
        EXPECT_FALSE(flag.IsPaused());
    }
    EXPECT_FALSE(flag.IsPaused());  // a disposed scope does not resume again when destroyed

    // Assigning over a held scope releases the pause it held.
    PencilUpdatePauseScope held = flag.Pause();
    // The right side runs first and raises the count to 2, then the assignment releases the old
    // pause and leaves 1. The flag stays paused throughout.
    held = flag.Pause();
    EXPECT_TRUE(flag.IsPaused());
    // A default scope owns no pause, so assigning it only releases the one that was held.
    held = PencilUpdatePauseScope();
    EXPECT_FALSE(flag.IsPaused());

    // Resume stays for holders that pair it with a scope they took; below zero reads as paused.
    flag.Resume();
    EXPECT_TRUE(flag.IsPaused());
}

TEST(SaveFlagTest, StartsCleanAndFlagBitsAreFixed) {
    const SaveFlag flag;
    EXPECT_EQ(flag.Token, 0);
    EXPECT_FALSE(flag.IsDirty);
    EXPECT_FALSE(flag.IsConflicted);
    // Each key is a single bit, so keys can be combined in one integer. Renumbering one would
    // change the meaning of any combined value already stored.
    EXPECT_EQ(static_cast<int>(FlagKey::NonogramTutorial), 1);
    EXPECT_EQ(static_cast<int>(FlagKey::DevelopersLetterRewardClaimed), 4);
    EXPECT_EQ(static_cast<int>(FlagKey::PencilStoreOpen), 8);
    EXPECT_EQ(static_cast<int>(FlagKey::OtherlandOpen), 16);
    EXPECT_EQ(static_cast<int>(FlagKey::VisitCommunityRewardReceived), 32);
}

class DeactivateFlagTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The main frame loop is one object shared by all tests in the process, so its clocks are
        // reset to keep earlier steps from carrying over.
        Engine::FrameLoop::Main().ResetClocks();
    }
    static void Step() { Engine::FrameLoop::Main().Step(1.0 / 60.0); }
};

TEST_F(DeactivateFlagTest, FirstHolderDeactivatesLastHolderActivates) {
    QuestWidgetDeactivateFlag flag;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    flag.ConnectGameObject(a);
    flag.ConnectGameObject(b);
    EXPECT_TRUE(a->activeSelf());
    flag.Set();
    // The objects are already inactive after the first set, so this only raises the count to 2.
    flag.Set();
    EXPECT_TRUE(flag.IsOn());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    flag.Unset();
    EXPECT_FALSE(a->activeSelf());  // one holder is left
    flag.Unset();
    EXPECT_FALSE(flag.IsOn());
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
}

TEST_F(DeactivateFlagTest, ConnectingWhileOnDeactivatesAtOnce) {
    BubbleDeactivateFlag flag;
    GameObject* early = GameObject::Create("early");
    flag.ConnectGameObject(early);
    flag.Set();
    GameObject* late = GameObject::Create("late");
    // This object missed the switch at Set, so connecting has to apply the current state.
    // Otherwise it would stay active while the flag is on.
    flag.ConnectGameObject(late);
    EXPECT_FALSE(late->activeSelf());
    flag.Unset();
    EXPECT_TRUE(late->activeSelf());
    EXPECT_TRUE(early->activeSelf());
    // Connecting while off activates an inactive object.
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    // Connecting overwrites the object's own state in both directions, so an object that was
    // hidden for another reason becomes visible here.
    flag.ConnectGameObject(hidden);
    EXPECT_TRUE(hidden->activeSelf());
}

TEST_F(DeactivateFlagTest, DestroyedObjectsAreSkipped) {
    QuestWidgetDeactivateFlag flag;
    GameObject* gone = GameObject::Create("gone");
    GameObject* kept = GameObject::Create("kept");
    flag.ConnectGameObject(gone);
    flag.ConnectGameObject(kept);
    Engine::Destroy(gone);
    // Until a frame has passed, gone still exists, and the skipping of dead entries would not be
    // put to the test.
    Step();  // the destroy takes effect at the end of the frame
    flag.Set();
    EXPECT_FALSE(kept->activeSelf());
    flag.Unset();
    EXPECT_TRUE(kept->activeSelf());
    // A new object (possibly at the freed address) is not mistaken for the dead entry.
    GameObject* fresh = GameObject::Create("fresh");
    flag.DisconnectGameObject(fresh);
    flag.Set();
    // This object was never connected, so the set leaves it active, while kept shows that the list
    // still works.
    EXPECT_TRUE(fresh->activeSelf());
    EXPECT_FALSE(kept->activeSelf());
    flag.Unset();
}

TEST_F(DeactivateFlagTest, DisconnectRemovesTheFirstOccurrenceOnly) {
    QuestWidgetDeactivateFlag flag;
    GameObject* o = GameObject::Create("o");
    flag.ConnectGameObject(o);
    // The list keeps duplicates, so each connect needs a disconnect of its own.
    flag.ConnectGameObject(o);
    flag.DisconnectGameObject(o);
    flag.Set();
    EXPECT_FALSE(o->activeSelf());  // still connected once
    flag.Unset();
    flag.DisconnectGameObject(o);
    flag.Set();
    EXPECT_TRUE(o->activeSelf());
    flag.Unset();
}

TEST_F(DeactivateFlagTest, UnmatchedUnsetReadsOnButLeavesObjectsAlone) {
    QuestWidgetDeactivateFlag flag;
    GameObject* o = GameObject::Create("o");
    flag.ConnectGameObject(o);
    // The count falls to -1. IsOn is true for a count other than zero, but objects switch only on
    // the steps between 0 and 1, so this one stays active.
    flag.Unset();
    EXPECT_TRUE(flag.IsOn());
    EXPECT_TRUE(o->activeSelf());
    flag.Set();  // back to zero, no effect
    EXPECT_FALSE(flag.IsOn());
    EXPECT_TRUE(o->activeSelf());
}
