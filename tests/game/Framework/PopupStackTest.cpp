// Stacking and closing popups: containers, blockers, configurations, sounds, the
// shared background, kept instances and the opener's loading indicator.
#include <string>

#include "FrameworkFixture.h"
#include "FrameworkScene/BackKeyHandler.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "FrameworkScene/TouchBlockPool.h"
#include "GameUIBase/UiKit.h"
#include "engine/Tasks/TaskCompletionSource.h"
#include "engine/UI/Graphic.h"
#include "Core/Exceptions.h"

using namespace Framework;

namespace FrameworkTest {
namespace {

// A plain popup template: a panel in the middle of the screen, with the given config.
Engine::Prefab PlainPopup(const std::string& name, std::optional<PopupConfig> config = {},
                          std::string openSound = {}, std::string closeSound = {}) {
    // The strings and the config are captured by copy because the builder is stored in the prefab
    // and can run after this function has returned.
    return Engine::Prefab::UI(name, [config, openSound, closeSound](Engine::GameObject& root) {
        GameUIBase::UiKit::Stretch(&root);
        auto* panel = GameUIBase::UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, {400, 400});
        GameUIBase::UiKit::Panel(panel, GameUIBase::Palette::Cream());
        // Without a config no provider is added at all, which is how a test asks for the default
        // behaviour. Only the two flags are carried over; the other config values do not reach the
        // popup.
        if (config) {
            auto* p = root.AddComponent<PopupConfigProvider>();
            p->IsTouchBlockVisible = config->IsTouchBlockVisible;
            p->CloseOnBackKey = config->CloseOnBackKey;
        }
        // One sound is enough to add the component; the other then stays an empty string.
        if (!openSound.empty() || !closeSound.empty()) {
            auto* sfx = root.AddComponent<PopupSfxPlayBehaviour>();
            sfx->_open = openSound;
            sfx->_close = closeSound;
        }
    });
}

class PopupStackTest : public FrameworkFixture {
protected:
    Engine::GameObject* Open(const Engine::Prefab& prefab) { return System->PopupOpener->OpenWithPrefab(prefab); }
    // Relies on the container's layout: the popup's parent is its container, and the blocker is
    // the first child there. Call it only while the blocker is present, or the first child is
    // something else.
    Engine::GameObject* Block(Engine::GameObject* popup) { return popup->transform()->parent()->GetChild(0)->gameObject(); }
    // A point on the blocker beside a centred 400 x 400 panel.
    static Engine::Vector2 Beside() { return {100, 100}; }
};

TEST_F(PopupStackTest, TheNewestPopupIsOnTopAndTheBackKeyClosesOnlyIt) {
    auto* first = Open(PlainPopup("First"));
    auto* second = Open(PlainPopup("Second"));
    ASSERT_EQ(Stack().ContainerCount(), 2);
    // Index 0 of the popup root belongs to the shared background, so the containers count from 1
    // and a newer one comes later, which puts it on top.
    EXPECT_EQ(first->transform()->parent()->GetSiblingIndex(), 1) << "after the shared background";
    EXPECT_EQ(second->transform()->parent()->GetSiblingIndex(), 2);
    EXPECT_EQ(first->transform()->parent()->gameObject()->GetName(), "First") << "the container takes the popup's name";
    EXPECT_EQ(Stack().FindOpenedByName("Second"), second);
    EXPECT_TRUE(first->activeInHierarchy());

    // The references are taken before anything closes, because the raw pointers must not be used
    // once their popups are destroyed.
    Engine::Ref<Engine::GameObject> firstRef(first), secondRef(second);
    // Closing happens in two steps: the popup goes with this frame, while its container stays
    // until the blocker has faded out. That is why the container count is read only after 20 more
    // frames.
    PressBack();
    EXPECT_FALSE(secondRef) << "the newer popup is gone at the end of the frame";
    EXPECT_TRUE(firstRef);
    EXPECT_EQ(Stack().FindOpenedByName("Second"), nullptr);
    Frame(20);  // the blocker's fade-out ends, the empty container goes
    EXPECT_EQ(Stack().ContainerCount(), 1);
    // One block is free while the other still serves the first popup. After both have closed the
    // pool still knows just 2 blocks, the largest number that was in use together.
    EXPECT_EQ(TouchBlockPoolManager::Instance().RentableCount(), 1) << "the blocker is parked for reuse";

    PressBack();
    Frame(20);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(Stack().ContainerCount(), 0);
    EXPECT_EQ(TouchBlockPoolManager::Instance().BlockCount(), 2) << "blocks are pooled, not made per popup";
    ExpectNothingHeld("after both closed");
}

TEST_F(PopupStackTest, ConfigurationsDecideWhatTheBlockerAndTheBackKeyDo) {
    // One row per configuration, with what it should do to the blocker's look and to the back key.
    struct Case {
        const char* What;
        std::optional<PopupConfig> Config;
        bool Dimmed;
        bool ClosesOnBack;
    };
    const Case cases[] = {
        {"no provider: dimmed, closes", std::nullopt, true, true},
        {"invisible blocker still takes touches", PopupConfig(false, true, nullptr, 0), false, true},
        {"stays open; swallows the key", PopupConfig(true, false, nullptr, 0), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto* popup = Open(PlainPopup("P", c.Config));
        Engine::Ref<Engine::GameObject> ref(popup);
        // Lets the fade-in of the blocker end, so that the alpha read below is the final one.
        Frame(20);
        auto* image = Block(popup)->GetComponent<Engine::Image>();
        EXPECT_EQ(image->color().a > 0.1f, c.Dimmed);
        // What lies below never hears the key.
        int below = 0;
        // Answers true, so it would take the key and count it if the popup above let it through.
        struct Below : IBackKeyDelegate {
            int* Count;
            bool Invoke() override { return ++*Count, true; }
        } receiver;
        receiver.Count = &below;
        // The manager is given a pointer to a local object, so the receiver has to be removed
        // again before this round ends.
        Manager().Add(&receiver, 100);
        PressBack();
        // The row that stays open must survive the key, the other two must be gone.
        EXPECT_EQ(static_cast<bool>(ref), !c.ClosesOnBack);
        // A popup that survived can be tapped as it is, and since nothing closes it the test
        // destroys its container by hand. One that closed needs a second popup to try the tap on.
        if (ref) {
            Tap(Beside());
            Frame();
            EXPECT_TRUE(ref) << "a tap beside the popup is its back key";
            Engine::DestroyImmediate(ref->transform()->parent()->gameObject());
        } else {
            auto* again = Open(PlainPopup("Q", c.Config));
            Engine::Ref<Engine::GameObject> againRef(again);
            Frame(2);  // past the one-frame touch lock of the opening
            Tap(Beside());
            Frame();
            EXPECT_FALSE(againRef) << "a tap beside the popup closes it";
        }
        // Covers the key press and the tap together: even the popup that refuses to close lets
        // nothing through.
        EXPECT_EQ(below, 0);
        Manager().Remove(&receiver);
        // Gives blockers that are still fading time to end before the next row opens its popup.
        Frame(20);
    }
}

TEST_F(PopupStackTest, OpeningLocksTouchesForOneFrameAndPlaysTheSounds) {
    Frame();  // real time past zero
    auto* popup = Open(PlainPopup("P", std::nullopt, "Sfx_Open", "Sfx_Close"));
    EXPECT_TRUE(TouchLock::IsLocked());
    Frame();
    EXPECT_FALSE(TouchLock::IsLocked());
    // The list grows over the whole test, so the later check expects the open sound again in front
    // of the close sound.
    EXPECT_EQ(Sfx->Played, std::vector<std::string>{"Sfx_Open"});
    PopupExitUtils::ExitNearestPopup(popup);
    Frame();
    EXPECT_EQ(Sfx->Played, (std::vector<std::string>{"Sfx_Open", "Sfx_Close"}));

    // Closing one popup and opening another in the same moment: no close sound.
    auto* a = Open(PlainPopup("A", std::nullopt, "Sfx_Open", "Sfx_Close"));
    // Lets A play its open sound, which is then cleared, so that a single open sound in the last
    // check can only be B's.
    Frame();
    Sfx->Played.clear();
    // Has to come before the exit; A's close sound is silenced while B's open sound still plays.
    PopupSfxPlayBehaviour::SuppressPlayCloseForAMoment();
    PopupExitUtils::ExitNearestPopup(a);
    Open(PlainPopup("B", std::nullopt, "Sfx_Open", "Sfx_Close"));
    Frame();
    EXPECT_EQ(Sfx->Played, std::vector<std::string>{"Sfx_Open"});
}

TEST_F(PopupStackTest, APopupWithoutExitGetsAnImmediateOneAndACustomExitLeavesItToTheCode) {
    auto* popup = Open(PlainPopup("P"));
    // The template carries no exit component, so the opener must have added this one.
    EXPECT_NE(popup->GetComponent<PopupImmediateExit>(), nullptr);

    auto custom = Engine::Prefab::UI("Custom", [](Engine::GameObject& root) { root.AddComponent<PopupCustomExit>(); });
    auto* kept = Open(custom);
    Engine::Ref<Engine::GameObject> keptRef(kept);
    // The handler sits on the container, not on the popup, and is fetched before the exit so that
    // it can be looked up afterwards.
    auto* proxy = kept->transform()->parent()->GetComponent<BackKeyHandlerProxy>();
    // With a custom exit the closing only takes the popup out of the back-key chain and removes
    // its blocker. The object stays, and destroying it is left to the popup's own code.
    PopupExitUtils::ExitNearestPopup(kept);
    Frame(20);
    EXPECT_TRUE(keptRef && keptRef->activeInHierarchy()) << "still shown";
    EXPECT_EQ(Manager().IndexOf(proxy), -1) << "but out of the back-key chain";
    EXPECT_EQ(kept->transform()->parent()->childCount(), 1) << "and its blocker is gone";
}

TEST_F(PopupStackTest, TheSharedBackgroundIsCounted) {
    auto& bg = *System->SharedPopupBgManager;
    EXPECT_EQ(PopupRoot->GetChild(0)->gameObject(), bg.Image()->gameObject());
    // Two sets and one unset leave a count of 1, so the background stays at its full alpha of
    // 0.77.
    bg.Set();
    bg.Set();
    bg.Unset();
    Frame(20);
    EXPECT_TRUE(bg.Image()->gameObject()->activeSelf());
    EXPECT_NEAR(bg.Image()->color().a, 0.77f, 1e-3);
    EXPECT_TRUE(bg.Image()->raycastTarget());
    bg.Unset();
    // Touches are let through at the last unset, while the image is still visible and fading.
    EXPECT_FALSE(bg.Image()->raycastTarget()) << "touches pass at once";
    // Three frames are 0.05 s, short enough to catch the fade halfway; the two checks below make
    // sure that it was.
    Frame(3);
    // Set again during the fade-out: it reverses from the current colour.
    float mid = bg.Image()->color().a;
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 0.77f);
    bg.Set();
    Frame();
    EXPECT_GT(bg.Image()->color().a, mid);
    bg.Unset();
    Frame(20);
    EXPECT_FALSE(bg.Image()->gameObject()->activeSelf());
}

TEST_F(PopupStackTest, KeptInstancesAreReusedWithTheirStateAndNeverStackedTwice) {
    PopupSingletonHandle handle("OkPopup");
    // After this frame the opening below completes within the call.
    Frame();
    auto task = System->PopupOpener->OpenAsync(handle);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    Engine::GameObject* popup = task.Result();
    // The text marks the instance, so that finding it again later proves the state was kept and
    // not built anew.
    popup->GetComponent<OkPopup>()->SetContent("kept text");
    // Asks for the same handle while its popup is open; the container count must stay at 1.
    auto again = System->PopupOpener->OpenAsync(handle);
    EXPECT_EQ(Stack().ContainerCount(), 1) << "an open instance is not stacked twice";
    PressBack();
    Frame(20);
    // Closing a kept instance makes it inactive instead of destroying it, so the raw pointer may
    // be used further on.
    EXPECT_FALSE(popup->activeInHierarchy()) << "back on the stage, asleep";
    EXPECT_FALSE(popup->IsDestroyed());
    auto reopened = System->PopupOpener->OpenAsync(handle);
    EXPECT_EQ(reopened.Result(), popup);
    EXPECT_EQ(popup->GetComponent<OkPopup>()->Content(), "kept text");
    EXPECT_TRUE(popup->activeInHierarchy());
}

TEST_F(PopupStackTest, TheOpenerHoldsTheLoadingIndicatorOnlyWhileALoadIsPending) {
    // A template already loaded opens within the call, without the indicator.
    Engine::TaskCompletionSource<std::shared_ptr<Engine::Prefab>> ready;
    // The result is set before the opener sees the task, so there is nothing to wait for.
    ready.TrySetResult(std::make_shared<Engine::Prefab>(PlainPopup("Ready")));
    auto now = System->PopupOpener->OpenWithPrefabAsync(ready.Task());
    EXPECT_TRUE(now.IsCompletedSuccessfully());
    EXPECT_EQ(System->_loadingIndicator->Count(), 0);

    // By address: the load completes on a later frame; meanwhile input is locked.
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(
        "Later", [] { return std::make_shared<Engine::Prefab>(PlainPopup("Later")); });
    auto first = System->PopupOpener->OpenAsync("Later");
    auto second = System->PopupOpener->OpenAsync("Later");
    EXPECT_FALSE(first.IsCompleted());
    // The holds are counted per request, not per address, and both must be released before input
    // comes back.
    EXPECT_EQ(System->_loadingIndicator->Count(), 2) << "one hold per pending opening";
    EXPECT_TRUE(System->BackKeyLock->IsLocked());
    Frame();
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_NE(first.Result(), second.Result()) << "two requests for one address open two instances";
    EXPECT_EQ(first.Result()->GetName(), "Later");
    EXPECT_EQ(System->_loadingIndicator->Count(), 0);
    EXPECT_FALSE(System->BackKeyLock->IsLocked());
}

TEST_F(PopupStackTest, ASecondProviderForAnAddressIsRefusedAfterItsSetUp) {
    // Counts its set-ups, which is how the test sees whether a refused provider was touched.
    struct Provider : IPopupProvider {
        int SetUps = 0;
        void SetUp(Engine::DiContainer&) override { ++SetUps; }
        Engine::Task<Engine::GameObject*> ProvideAsync(const Engine::InjectArgs&) override {
            Engine::TaskCompletionSource<Engine::GameObject*> s;
            s.TrySetResult(PopupUtils::InstantiatePopupOnStage(PlainPopup("Provided"), nullptr));
            // The result is set before the task is returned, so the task is complete although its
            // source is a local that ends here.
            return s.Task();
        }
    };
    auto a = std::make_shared<Provider>(), b = std::make_shared<Provider>();
    System->PopupOpener->RegisterCustomPopupProvider("Shop", a);
    EXPECT_THROW(System->PopupOpener->RegisterCustomPopupProvider("Shop", b), Core::ArgumentException);
    // The set-up of the second provider ran before the address was found taken, so a set-up can
    // have taken effect even though the registration threw.
    EXPECT_EQ(b->SetUps, 1);
    auto opened = System->PopupOpener->OpenAsync("Shop");
    ASSERT_TRUE(opened.IsCompletedSuccessfully());
    EXPECT_EQ(opened.Result()->GetName(), "Provided");
}

}  // namespace
}  // namespace FrameworkTest
