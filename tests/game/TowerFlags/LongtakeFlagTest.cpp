// The long-take flag and the visibility flags of the tower: what a long take holds,
// nested long takes giving everything back (the tap mask included) only when the last
// one ends, the lock's single release, and the counted visibility and AUI flags.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Framework/CameraUpdateLock.h"
#include "Framework/InterruptionLock.h"
#include "Framework/QuitPopupLock.h"
#include "FrameworkScene/GlobalTapGestureMask.h"
#include "GameBase/DeactivateFlag.h"
#include "GameBase/HUDWidgetHideFlag.h"
#include "GameUtils/LongtakeFlag.h"
#include "GameUtils/VisibilityFlags.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"

namespace {

using GameUtils::LongtakeFlag;
using GameUtils::LongtakeLock;

// Tests holds on shared state, where the first holder switches it on and only the last one to let
// go switches it off; HideOnInteriorShopFlag is the exception, a plain switch without a count.
// LongtakeParts joins one LongtakeFlag to six real parts, and ExpectHeld compares them all, so a
// part left behind fails. The flag is built from the parts and must stay declared below them.
// Further down come the visibility flags, whose holders are told apart by address, and the scene
// components that hold a flag while enabled.
struct LongtakeParts {
    std::shared_ptr<Framework::GlobalTapGestureMask> mask = std::make_shared<Framework::GlobalTapGestureMask>();
    std::shared_ptr<Framework::InterruptionLock> interruption = std::make_shared<Framework::InterruptionLock>();
    std::shared_ptr<GameBase::HUDWidgetHideFlag> hud = std::make_shared<GameBase::HUDWidgetHideFlag>();
    std::shared_ptr<Framework::QuitPopupLock> quit = std::make_shared<Framework::QuitPopupLock>();
    std::shared_ptr<Framework::CameraScrollLockFlag> scroll = std::make_shared<Framework::CameraScrollLockFlag>();
    std::shared_ptr<GameBase::BubbleDeactivateFlag> bubble = std::make_shared<GameBase::BubbleDeactivateFlag>();
    LongtakeFlag flag{mask, interruption, hud, quit, scroll, bubble};

    // Whether every part is held (true) or every part is free (false); mixed states fail.
    void ExpectHeld(bool held) const {
        // The tap mask is compared by value and the locks by exact count. A count of 1 is expected
        // under nested long takes too: the flag takes each part once, for its first holder, and
        // not again for later ones.
        EXPECT_EQ(mask->Value(), held ? 1024 : 3872);
        EXPECT_EQ(interruption->Count(), held ? 1 : 0);
        EXPECT_EQ(hud->IsOnTop().Value(), held);
        EXPECT_EQ(hud->IsOnBottom().Value(), held);
        EXPECT_EQ(hud->IsOnRight().Value(), held);
        EXPECT_EQ(hud->IsOnLeft().Value(), held);
        EXPECT_EQ(quit->Count(), held ? 1 : 0);
        EXPECT_EQ(scroll->Count(), held ? 1 : 0);
        EXPECT_EQ(bubble->IsOn(), held);
    }
};

TEST(LongtakeFlagTest, SetHoldsEveryPartAndUnsetGivesThemBack) {
    LongtakeParts parts;
    parts.ExpectHeld(false);
    parts.flag.Set();
    parts.ExpectHeld(true);
    parts.flag.Unset();
    parts.ExpectHeld(false);
}

TEST(LongtakeFlagTest, NestedLongTakesRestoreTheTapMaskOnlyWhenTheLastEnds) {
    LongtakeParts parts;
    {
        // The locks release at the end of their scopes, so the holder count runs 1, 2, 1, 0. Only
        // the first and the last of these changes may touch the parts.
        LongtakeLock outer = parts.flag.Lock();
        {
            LongtakeLock inner = parts.flag.Lock();
            parts.ExpectHeld(true);
        }
        // The outer long take still runs: taps still reach the AUI layer only.
        parts.ExpectHeld(true);
        EXPECT_EQ(parts.flag.HolderCount(), 1);
    }
    parts.ExpectHeld(false);
}

TEST(LongtakeFlagTest, LeavesOtherTapMaskNarrowingsAlone) {
    LongtakeParts parts;
    // The mask runs 512, 1024, 512, 3872. 512 and 1024 share no bit, so the newer narrowing stands
    // in for the older one and is not combined with it. Ending the long take may remove only its
    // own narrowing.
    auto chore = parts.mask->Narrow(static_cast<Core::LayerMask>(512));
    {
        LongtakeLock lock = parts.flag.Lock();
        EXPECT_EQ(parts.mask->Value(), 1024);
    }
    // The chore game's narrowing is in force again, not the default mask.
    EXPECT_EQ(parts.mask->Value(), 512);
    chore.Dispose();
    EXPECT_EQ(parts.mask->Value(), 3872);
}

TEST(LongtakeFlagTest, LockReleasesOnceAndMovesItsHold) {
    LongtakeParts parts;
    // Starts without a hold and is declared outside the inner scope, so that it outlives the lock
    // it takes the hold from.
    LongtakeLock moved;
    {
        LongtakeLock lock = LongtakeLock::Create(parts.flag);
        moved = std::move(lock);
        EXPECT_FALSE(lock.IsHeld());
        lock.Dispose();  // the moved-from lock gives nothing back
        parts.ExpectHeld(true);
    }
    parts.ExpectHeld(true);
    moved.Dispose();
    // A second Dispose must do nothing; counted twice, it could give back a hold that belongs to
    // someone else.
    moved.Dispose();
    parts.ExpectHeld(false);
    EXPECT_EQ(parts.flag.HolderCount(), 0);
}

TEST(LongtakeFlagTest, UnmatchedUnsetChangesNothing) {
    LongtakeParts parts;
    // Must be ignored at zero. If the count went to -1, the Set below would only bring it back to
    // 0 and hold nothing.
    parts.flag.Unset();
    parts.ExpectHeld(false);
    parts.flag.Set();
    parts.ExpectHeld(true);  // the unmatched Unset did not leave a debt
    parts.flag.Unset();
    parts.ExpectHeld(false);
}

TEST(LongtakeFlagTest, AbsentPartsAreSkippedAndTheContainerSuppliesThePresentOnes) {
    // With no part at all, Set and Unset have nothing to act on and only have to get through
    // without touching a null pointer.
    LongtakeFlag bare{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    bare.Set();
    bare.Unset();

    auto container = std::make_shared<Engine::DiContainer>();
    auto mask = std::make_shared<Framework::GlobalTapGestureMask>();
    auto interruption = std::make_shared<Framework::InterruptionLock>();
    container->BindInstance(mask);
    container->BindInstance(interruption);
    // Only the mask and the interruption lock are bound. The flag must still resolve with the
    // other four parts absent, and hold the two it was given.
    container->BindInterfacesTo<LongtakeFlag, GameUtils::ILongtakeFlag>();
    auto flag = container->Resolve<GameUtils::ILongtakeFlag>();
    {
        LongtakeLock lock = flag->Lock();
        EXPECT_EQ(mask->Value(), 1024);
        EXPECT_EQ(interruption->Count(), 1);
    }
    EXPECT_EQ(mask->Value(), 3872);
    EXPECT_EQ(interruption->Count(), 0);
}

struct VisibilityFixture : ::testing::Test {
    Engine::GameObject* root = Engine::GameObject::Create("Tower");
    Engine::GameObject* visible = Engine::GameObject::Create("Floors");
    Engine::GameObject* invisible = Engine::GameObject::Create("Cover");
    GameUtils::TowerSceneVisibilityList* list = nullptr;

    void SetUp() override {
        list = root->AddComponent<GameUtils::TowerSceneVisibilityList>();
        list->_visibles = {visible};
        list->_invisibles = {invisible};
        // The cover starts hidden, which is the state at rest: visibles on and invisibles off. A
        // deactivation swaps the two.
        invisible->SetActive(false);
    }
    // This and Shown are not opposites: each asks both objects to agree, so a half-finished swap
    // fails either check.
    bool SwappedOut() const { return !visible->activeSelf() && invisible->activeSelf(); }
    bool Shown() const { return visible->activeSelf() && !invisible->activeSelf(); }
};

TEST_F(VisibilityFixture, EachSetAddsAnEntryOfItsKeyAndEachUnsetRemovesOne) {
    GameUtils::TowerSceneVisibilityFlag flag{list};
    // Only the addresses serve as keys, so the values do not matter and two locals are two
    // holders.
    int levelKey = 0, otherKey = 0;
    flag.UnsetDeactivate(&levelKey);  // holds nothing: no change
    EXPECT_TRUE(Shown());
    flag.SetDeactivate(&levelKey);
    // The same key again adds a second entry. Of the three calls below, otherKey removes nothing,
    // the first levelKey leaves one entry and the last leaves none, which brings the floors back.
    flag.SetDeactivate(&levelKey);
    EXPECT_TRUE(SwappedOut());
    flag.UnsetDeactivate(&otherKey);
    flag.UnsetDeactivate(&levelKey);
    EXPECT_TRUE(SwappedOut());
    flag.UnsetDeactivate(&levelKey);
    EXPECT_TRUE(Shown());
}

TEST_F(VisibilityFixture, DestroyedObjectsAreSkippedAndADisposedOrListlessFlagIsInert) {
    GameUtils::TowerSceneVisibilityFlag flag{list};
    int key = 0;
    flag.SetDeactivate(&key);
    // The list still refers to the destroyed cover, and the Unset that follows has to pass over it
    // and still bring back the floors.
    Engine::DestroyImmediate(invisible);
    flag.UnsetDeactivate(&key);
    EXPECT_TRUE(visible->activeSelf());

    flag.Dispose();
    // After Dispose a new hold must not reach the list, or the floors would be switched off with
    // no one left to bring them back.
    flag.SetDeactivate(&key);
    EXPECT_TRUE(visible->activeSelf());

    GameUtils::TowerSceneVisibilityFlag listless{nullptr};
    // Without a list the hold is not even recorded, so the flag does not report a state that
    // nothing shows.
    listless.SetDeactivate(&key);
    EXPECT_FALSE(listless.IsDeactivated());
}

TEST(AUIDisableFlagTest, OnWhileAnyKeyHoldsIt) {
    GameUtils::AUIDisableFlag flag;
    std::vector<bool> seen;
    auto subscription = flag.IsOn().Subscribe([&](bool on) { seen.push_back(on); });
    int a = 0, b = 0;
    flag.Set(&a);
    flag.Set(&b);
    flag.Unset(&a);
    EXPECT_TRUE(flag.IsOn().Value());
    flag.Unset(&b);
    EXPECT_FALSE(flag.IsOn().Value());
    ASSERT_FALSE(seen.empty());
    // The first value seen is the one current at subscription, the last the one after the final
    // release. How many notices come between is left open.
    EXPECT_FALSE(seen.front());
    EXPECT_FALSE(seen.back());
}

TEST(HideOnInteriorShopFlagTest, TheLastSetOrUnsetWins) {
    GameUtils::HideOnInteriorShopFlag flag;
    // Two Sets and one Unset end in off; a counted flag would still be on here.
    flag.Set();
    flag.Set();
    flag.Unset();
    EXPECT_FALSE(flag.IsOn().Value());
    flag.Set();
    EXPECT_TRUE(flag.IsOn().Value());
}

}  // namespace

// The flag-holding scene components: hold while enabled, give back once when disabled
// or destroyed.
#include "GameUtils/FlagBehaviours.h"
#include "engine/Core/FrameLoop.h"

namespace {

TEST(FlagBehavioursTest, LongtakeAndAuiBehavioursHoldWhileEnabled) {
    LongtakeParts parts;
    // The flag is a member of parts on the stack, so the shared pointer gets a deleter that does
    // nothing; the usual one would delete memory it does not own.
    auto longtake = std::shared_ptr<GameUtils::ILongtakeFlag>(&parts.flag, [](auto*) {});
    auto aui = std::make_shared<GameUtils::AUIDisableFlag>();

    Engine::GameObject* object = Engine::GameObject::Create("Sequence");
    // Inactive until the flags are assigned, because the components take their hold at the moment
    // they are enabled.
    object->SetActive(false);
    auto* longtakeBehaviour = object->AddComponent<GameUtils::LongtakeFlagBehaviour>();
    longtakeBehaviour->_longtakeFlag = longtake;
    auto* auiBehaviour = object->AddComponent<GameUtils::AUIDisableBehaviour>();
    auiBehaviour->_flag = aui;
    // A second component on another object holds the AUI flag under its own key.
    Engine::GameObject* other = Engine::GameObject::Create("Popup");
    other->SetActive(false);
    other->AddComponent<GameUtils::AUIDisableBehaviour>()->_flag = aui;
    other->SetActive(true);

    object->SetActive(true);
    parts.ExpectHeld(true);
    EXPECT_TRUE(aui->IsOn().Value());
    object->SetActive(false);
    parts.ExpectHeld(false);
    EXPECT_TRUE(aui->IsOn().Value());  // the other component still holds it
    // Destroying the object gives back the last AUI hold without a SetActive(false) before it.
    Engine::DestroyImmediate(other);
    EXPECT_FALSE(aui->IsOn().Value());

    object->SetActive(true);
    Engine::DestroyImmediate(object);  // destruction disables: the hold is given back
    parts.ExpectHeld(false);
}

TEST(FlagBehavioursTest, HudHideBehaviourHoldsOnlyItsBits) {
    auto hud = std::make_shared<GameBase::HUDWidgetHideFlag>();
    Engine::GameObject* object = Engine::GameObject::Create("Popup");
    object->SetActive(false);
    auto* behaviour = object->AddComponent<GameUtils::HUDWidgetHideBehaviour>();
    behaviour->_flag = hud;
    behaviour->_hideFlags = static_cast<GameUtils::HUDWidgetHideBehaviour::HideFlag>(1 | 8);  // Top and Left
    object->SetActive(true);
    EXPECT_TRUE(hud->IsOnTop().Value());
    EXPECT_FALSE(hud->IsOnBottom().Value());
    EXPECT_FALSE(hud->IsOnRight().Value());
    EXPECT_TRUE(hud->IsOnLeft().Value());
    // Changing the field while held cannot unbalance the counts.
    behaviour->_hideFlags = GameUtils::HUDWidgetHideBehaviour::HideFlag::All;
    // The components of the hold are those noted on enabling, Top and Left, though the field now
    // says All. Giving back by the field would take Bottom from 0 to -1, and the single SetBottom
    // below would then not turn it on.
    object->SetActive(false);
    EXPECT_FALSE(hud->IsOnTop().Value());
    EXPECT_FALSE(hud->IsOnLeft().Value());
    hud->SetBottom();
    EXPECT_TRUE(hud->IsOnBottom().Value());  // Bottom was never cleared below zero
}

TEST(FlagBehavioursTest, DeactivateBehavioursAndAMissingFlag) {
    auto bubble = std::make_shared<GameBase::BubbleDeactivateFlag>();
    auto quest = std::make_shared<GameBase::QuestWidgetDeactivateFlag>();
    Engine::GameObject* object = Engine::GameObject::Create("Story");
    object->SetActive(false);
    object->AddComponent<GameUtils::BubbleDeactivateBehaviour>()->_flag = bubble;
    object->AddComponent<GameUtils::QuestWidgetDeactivateBehaviour>()->_flag = quest;
    object->AddComponent<GameUtils::LongtakeFlagBehaviour>();  // no flag: nothing to hold
    // All three components are enabled together here; the one without a flag must not keep the
    // other two from taking their holds.
    object->SetActive(true);
    EXPECT_TRUE(bubble->IsOn());
    EXPECT_TRUE(quest->IsOn());
    object->SetActive(false);
    EXPECT_FALSE(bubble->IsOn());
    EXPECT_FALSE(quest->IsOn());
}

TEST(FlagBehavioursTest, HideOnInteriorShopFollowsTheFlagFromItsStart) {
    auto flag = std::make_shared<GameUtils::HideOnInteriorShopFlag>();
    // Set before the component exists, so no change is left to be notified of: the component has
    // to read the current value itself.
    flag->Set();
    Engine::GameObject* object = Engine::GameObject::Create("Lobby");
    object->AddComponent<GameUtils::HideOnInteriorShopBehaviour>()->_flag = flag;
    // One frame lets the component start, as the object has been active since its creation.
    Engine::FrameLoop::Main().Step(1.0 / 60);
    EXPECT_FALSE(object->activeSelf());  // the current value applied at once
    flag->Unset();
    // The object is inactive when Unset is called, so the subscription must live until destruction
    // and not end on disabling; otherwise nothing could show the object again.
    EXPECT_TRUE(object->activeSelf());
    Engine::DestroyImmediate(object);
    flag->Set();  // no subscription left on the destroyed object
}

}  // namespace
