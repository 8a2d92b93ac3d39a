// Activities: no touch and no back key while the template loads; one instance per start.
#include "FrameworkFixture.h"
#include "FrameworkScene/ActivityStarter.h"
#include "FrameworkScene/LockBehaviours.h"
#include "GameUIBase/UiKit.h"

using namespace Framework;

namespace FrameworkTest {
namespace {

// Starts an activity from a prefab builder and follows the two input locks frame by frame, then
// switches a set of lock components on and off with their object. Both tests read the shared
// System locks, so each has to end with its own holds released.
class ActivityStarterTest : public FrameworkFixture {};

TEST_F(ActivityStarterTest, InputIsLockedWhileTheTemplateLoadsAndInstancesTakeItsName) {
    auto* root = GameUIBase::UiKit::Box("ActivityRoot", PopupRoot, {0.5f, 0.5f}, {}, {1080, 1920});
    ActivityStarter starter(Container, root->rectTransform(), *System->InputLock);
    // Registered before the load below, which finds the prefab by this name.
    Engine::Addressables::RegisterBuilder<Engine::Prefab>("ChoreGameActivity", [] {
        return std::make_shared<Engine::Prefab>(
            Engine::Prefab::UI("ChoreGameActivity", [](Engine::GameObject& r) { GameUIBase::UiKit::Stretch(&r); }));
    });
    // Both locks are held as soon as the call returns, before any frame, so no input slips in
    // while the template loads.
    auto started = starter.StartAsync(ActivityStarter::LoadAsync("ChoreGameActivity"));
    EXPECT_TRUE(System->BackKeyLock->IsLocked());
    EXPECT_TRUE(TouchLock::IsLocked());
    Frame();
    ASSERT_TRUE(started.IsCompletedSuccessfully());
    EXPECT_FALSE(System->BackKeyLock->IsLocked()) << "the back key comes back in the frame the activity starts";
    EXPECT_TRUE(TouchLock::IsLocked()) << "touches one frame later";
    Frame();
    EXPECT_FALSE(TouchLock::IsLocked());

    // Starts a second instance of the same name directly, without StartAsync; the lookup below
    // must still give the first.
    auto* second = starter.Start(*Engine::Addressables::LoadAssetAsync<Engine::Prefab>("ChoreGameActivity").WaitForCompletion());
    (void)second;
    EXPECT_EQ(starter.FindByName("ChoreGameActivity"), started.Result()) << "the first in child order";
}

TEST_F(ActivityStarterTest, LockBehavioursHoldWhileEnabled) {
    auto* go = Engine::GameObject::Create("Sequence");
    // The object stays inactive while the components are added, because they take their locks on
    // being enabled and need _system by then.
    go->SetActive(false);
    go->AddComponent<InterruptionLockBehaviour>()->_system = System;
    go->AddComponent<GlobalTapGestureLockBehaviour>()->_system = System;
    go->AddComponent<BackKeyLockBehaviour>()->_system = System;
    // A hold from elsewhere. It makes the count 2 when the component adds its own, and must
    // survive the component's release.
    auto other = System->InterruptionLock->Lock();
    go->SetActive(true);
    EXPECT_EQ(System->InterruptionLock->Count(), 2);
    EXPECT_TRUE(System->GlobalTapGestureLock->IsLocked());
    EXPECT_TRUE(System->BackKeyLock->IsLocked());
    go->SetActive(false);
    EXPECT_EQ(System->InterruptionLock->Count(), 1) << "the other hold stays";
    EXPECT_FALSE(System->GlobalTapGestureLock->IsLocked());
    EXPECT_FALSE(System->BackKeyLock->IsLocked());
}

}  // namespace
}  // namespace FrameworkTest
