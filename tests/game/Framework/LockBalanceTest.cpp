// Every flow that holds a lock gives it back on every path: a table throws, cancels or
// drops the awaited work at each await of each such flow and checks every count.
#include <functional>
#include <stdexcept>
#include <string>

#include "FrameworkFixture.h"
#include "FrameworkScene/ActivityStarter.h"
#include "FrameworkScene/PointerGuideFactory.h"
#include "GameUIBase/UiKit.h"
#include "engine/Tasks/TaskCompletionSource.h"

using namespace Framework;

namespace FrameworkTest {
namespace {

// Drop is unlike the other three: it completes nothing and destroys the source while a flow still
// waits on it, and that flow has to come to an end all the same.
enum class Outcome { Fail, Cancel, Drop, Succeed };

const char* Name(Outcome o) {
    switch (o) {
        case Outcome::Fail: return "the awaited work fails";
        case Outcome::Cancel: return "the awaited work is cancelled";
        case Outcome::Drop: return "the awaited work is dropped (its waiting flow destroyed)";
        case Outcome::Succeed: return "the awaited work succeeds";
    }
    // Reached only by a value outside the enum, since the switch returns for each named one.
    return "?";
}

// The name matters more than the content here, because the clean-up after each round finds what a
// flow made by its name.
Engine::Prefab SmallPrefab(const std::string& name) {
    return Engine::Prefab::UI(name, [](Engine::GameObject& root) { GameUIBase::UiKit::Stretch(&root); });
}

// Ends a pending source as the outcome says.
template <class T>
void End(std::optional<Engine::TaskCompletionSource<T>>& source, Outcome outcome, T value) {
    // The optional comes in by reference so that Drop can destroy the source itself; the other
    // three need it to be filled. The value is used on success alone, though the caller has
    // already built it whatever the outcome.
    switch (outcome) {
        case Outcome::Fail: source->TrySetException(std::runtime_error("load failed")); break;
        case Outcome::Cancel: source->TrySetCanceled(); break;
        case Outcome::Drop: source.reset(); break;
        case Outcome::Succeed: source->TrySetResult(value); break;
    }
}

class LockBalanceTest : public FrameworkFixture {
protected:
    // One row of the table. One of the two starters is set and the other left empty; the test
    // picks its branch by asking whether StartWithPrefab is set.
    struct Flow {
        const char* What;
        // Starts the flow awaiting `pending`; returns its task.
        std::function<Engine::Task<void>(LockBalanceTest&, Engine::Task<std::shared_ptr<Engine::Prefab>>)> StartWithPrefab;
        std::function<Engine::Task<void>(LockBalanceTest&, Engine::Task<Engine::GameObject*>)> StartWithInstance;
        // What the flow holds while it waits.
        bool HoldsInput;
    };
};

TEST_F(LockBalanceTest, FlowsGiveBackWhatTheyHoldOnEveryPath) {
    Engine::Transform* activityRoot = GameUIBase::UiKit::Box("ActivityRoot", PopupRoot, {0.5f, 0.5f}, {}, {1080, 1920})->transform();
    // Declared outside the loops because the first row's lambda holds it by reference.
    ActivityStarter starter(Container, static_cast<Engine::RectTransform*>(activityRoot), *System->InputLock);
    // Awaits a task and discards its result, so that tasks of different types fit the one
    // signature of the table; a failure still passes out through the co_await. The lambda captures
    // nothing and takes the task by value, so the coroutine frame holds all it needs.
    auto asVoid = [](auto task) -> Engine::Task<void> { (void)co_await task; };

    const Flow flows[] = {
        {"the activity starter's awaited start",
         [&](LockBalanceTest&, auto load) { return asVoid(starter.StartAsync(std::move(load))); }, nullptr, true},
        {"a popup opened from a pending template",
         [&](LockBalanceTest& t, auto load) { return asVoid(t.System->PopupOpener->OpenWithPrefabAsync(std::move(load))); },
         nullptr, true},
        {"a popup opened from a pending instance", nullptr,
         [&](LockBalanceTest& t, auto resolve) { return asVoid(t.System->PopupOpener->OpenWithInstanceAsync(std::move(resolve))); },
         true},
        {"work wrapped in the loading indicator",
         [&](LockBalanceTest& t, auto load) { return asVoid(LoadingIndicatorUtils::WithLoadingIndicator(std::move(load), *t.System->_loadingIndicator)); },
         nullptr, true},
    };
    for (const Flow& flow : flows) {
        // Four flows by four outcomes make 16 rounds on one fixture, so a hold left over from one
        // round would also upset the next.
        for (Outcome outcome : {Outcome::Fail, Outcome::Cancel, Outcome::Drop, Outcome::Succeed}) {
            SCOPED_TRACE(std::string(flow.What) + ": " + Name(outcome));
            Engine::LogCapture quiet;
            // Declared outside the branches because it must outlive the source, which is local to
            // a branch and gone before the checks below.
            Engine::Task<void> task;
            if (flow.StartWithPrefab) {
                std::optional<Engine::TaskCompletionSource<std::shared_ptr<Engine::Prefab>>> source;
                source.emplace();
                task = flow.StartWithPrefab(*this, source->Task());
                // Checked while the work is still pending: a flow that never took the lock would
                // otherwise pass the later check that nothing is held.
                EXPECT_EQ(System->BackKeyLock->IsLocked(), flow.HoldsInput) << "held while waiting";
                EXPECT_TRUE(TouchLock::IsLocked());
                End(source, outcome, std::make_shared<Engine::Prefab>(SmallPrefab("Made")));
            } else {
                std::optional<Engine::TaskCompletionSource<Engine::GameObject*>> source;
                source.emplace();
                task = flow.StartWithInstance(*this, source->Task());
                EXPECT_EQ(System->BackKeyLock->IsLocked(), flow.HoldsInput);
                // The popup is instantiated only after the lock check, and it reaches the flow
                // only when the outcome is Succeed.
                End(source, outcome, PopupUtils::InstantiatePopupOnStage(SmallPrefab("Made"), nullptr));
            }
            Frame(3);  // past the one-frame touch lock of a start
            // Holds for Drop as well: there IsCompleted is true and IsCompletedSuccessfully false,
            // so a destroyed source ends its flow instead of leaving it pending for good.
            EXPECT_TRUE(task.IsCompleted());
            EXPECT_EQ(task.IsCompletedSuccessfully(), outcome == Outcome::Succeed);
            (void)task.Exception();
            ExpectNothingHeld("after the flow ended");
            EXPECT_EQ(Engine::Input::GetKey(Engine::KeyCode::Escape), false);
            // Clean the stage of what the flow made.
            while (Engine::GameObject* open = Stack().FindOpenedByName("Made")) Engine::DestroyImmediate(open->transform()->parent()->gameObject());
            while (Engine::Transform* a = activityRoot->Find("Made")) Engine::DestroyImmediate(a->gameObject());
        }
    }
}

// Two waits with opposite rules: the input lock is held while the template loads, but not while a
// story keeps the guide back.
TEST_F(LockBalanceTest, APointerGuideWhoseTemplateFailsOrWaitsGivesTheInputLockBack) {
    // With the address gone the load fails, yet not within the call, which leaves a moment to see
    // the lock held.
    Engine::Addressables::Unregister("PointerGuideLayer");
    Engine::LogCapture quiet;
    auto failed = System->PointerGuideFactory->CreateAsync({0, 0}, [] {});
    EXPECT_TRUE(System->BackKeyLock->IsLocked()) << "held while the template loads";
    Frame(2);
    EXPECT_TRUE(failed.IsFaulted());
    ExpectNothingHeld("after a failed template load");

    // Loaded, but a story runs: the guide waits without holding input.
    GameUIBase::FrameworkTemplates::Register(System);
    // A factory of its own, built on the system's locks, so whatever it holds shows up in the same
    // checks as before.
    PointerGuideFactory factory(*System->InputLock, *System->InterruptionLock);
    auto story = System->InterruptionLock->Lock();
    bool tapped = false;
    auto guide = factory.CreateAsync({0, 0}, [&] { tapped = true; });
    Frame(3);
    EXPECT_FALSE(guide.IsCompleted()) << "never shown during a story";
    EXPECT_FALSE(System->BackKeyLock->IsLocked());
    story.Dispose();
    Frame(2);
    // An assertion that stops the test, because the lines below use the result.
    ASSERT_TRUE(guide.IsCompletedSuccessfully());
    PointerGuideLayer* layer = guide.Result();
    // Clicked twice before a frame passes, so the second click meets a layer that has already been
    // tapped and must do no harm.
    layer->HandleOnClick();
    layer->HandleOnClick();
    EXPECT_TRUE(tapped);
    // Taken while the layer still exists, since the raw pointer cannot tell that its object is
    // gone. The 45 frames at 60 a second are 0.75 s, past the 0.6 s the layer may stay.
    Engine::Ref<PointerGuideLayer> ref(layer);
    Frame(45);
    EXPECT_FALSE(ref) << "gone 0.6 s after the tap";
    ExpectNothingHeld("after the guide");
}

TEST_F(LockBalanceTest, ReinstallingTheLoadingIndicatorWhileHeldNeverLeavesInputLocked) {
    auto& indicator = *System->_loadingIndicator;
    auto outer = indicator.Scope();
    auto inner = indicator.Scope();
    EXPECT_TRUE(System->BackKeyLock->IsLocked());
    // Installing again frees both locks at once, although neither of the two holds has been
    // disposed.
    indicator.Install();  // a new installation while two holds are out
    EXPECT_FALSE(System->BackKeyLock->IsLocked());
    EXPECT_FALSE(TouchLock::IsLocked());
    inner.Dispose();
    outer.Dispose();
    ExpectNothingHeld("the stale holds change nothing");
    {
        // Shows that the stale releases were not counted. Had they been, two of them would take a
        // new count from 0 to -2, and this hold would bring it to -1 instead of 1.
        auto fresh = indicator.Scope();
        EXPECT_TRUE(System->BackKeyLock->IsLocked()) << "the new installation works";
    }
    ExpectNothingHeld("after the new hold");
}

TEST_F(LockBalanceTest, TheLoadingOverlayWaitsThenFadesInAndHidesAtOnce) {
    auto& indicator = *System->_loadingIndicator;
    Frame();  // the overlay template loads
    {
        auto hold = indicator.Scope();
        Frame(12);  // 0.2 s
        EXPECT_EQ(LoadingIndicatorProvider::Alpha(), 0.0f) << "transparent for 0.3 s";
        {
            // Taken and released 0.2 s into the outer hold. It must neither hide the overlay nor
            // restart the delay: 30 frames later, 0.7 s after the outer hold began, the overlay is
            // fully opaque.
            auto nested = indicator.Scope();
        }
        EXPECT_TRUE(LoadingIndicatorProvider::GetInstance()->activeSelf()) << "an inner release changes nothing";
        Frame(30);
        EXPECT_NEAR(LoadingIndicatorProvider::Alpha(), 1.0f, 1e-3);
    }
    // No frame passes after the hold ends, so hiding has no fade. The instance is only made
    // inactive and stays available.
    EXPECT_FALSE(LoadingIndicatorProvider::GetInstance()->activeSelf());
    {
        auto again = indicator.Scope();
        // At 0.1 s an overlay that kept its old alpha or its elapsed delay would already show.
        Frame(6);
        EXPECT_EQ(LoadingIndicatorProvider::Alpha(), 0.0f) << "the full delay again";
    }
    // A stale token shows and hides nothing.
    int stale = LoadingIndicatorProvider::InvalidateHandle() - 1;
    LoadingIndicatorProvider::Show(stale);
    EXPECT_FALSE(LoadingIndicatorProvider::GetInstance()->activeSelf());
}

TEST_F(LockBalanceTest, InputAndTouchLocksCountWithoutOwners) {
    // Two sets and one unset leave a count of 1, so both locks stay closed; the second unset
    // brings it to 0 and opens them together.
    System->InputLock->Set();
    System->InputLock->Set();
    System->InputLock->Unset();
    EXPECT_TRUE(TouchLock::IsLocked());
    EXPECT_TRUE(System->BackKeyLock->IsLocked());
    System->InputLock->Unset();
    EXPECT_FALSE(TouchLock::IsLocked());
    EXPECT_FALSE(System->BackKeyLock->IsLocked());

    Engine::GameObject* layer = TouchLock::TouchBlockLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetName(), "TouchBlock (Global)");
    EXPECT_FALSE(layer->activeSelf());
    {
        auto hold = TouchLock::Lock();
        // This lock ends by itself after one frame and takes away only its own hold, not the one
        // in scope.
        TouchLock::SingleFrameLock();
        Frame();
        EXPECT_TRUE(TouchLock::IsLocked()) << "the other hold keeps it";
        EXPECT_EQ(TouchLock::TouchBlockLayer(), layer) << "one layer for the whole run";
        EXPECT_EQ(Engine::TouchManager::Instance().Layers().front(), layer->GetComponent<Engine::ITouchLayer>())
            << "in front of every other layer";
    }
    EXPECT_FALSE(TouchLock::IsLocked());

    auto& interruption = *System->InterruptionLock;
    EXPECT_TRUE(interruption.WaitAsync().IsCompleted()) << "a free lock completes without a frame";
    auto story = interruption.Lock();
    // Taken while the story holds the lock, this wait looks at it once per frame: disposing the
    // story does not complete it, the next frame does.
    auto wait = interruption.WaitAsync();
    Frame(2);
    story.Dispose();
    EXPECT_FALSE(wait.IsCompleted());
    Frame();
    EXPECT_TRUE(wait.IsCompleted());
}

}  // namespace
}  // namespace FrameworkTest
