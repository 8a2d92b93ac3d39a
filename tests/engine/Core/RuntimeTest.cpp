/*
 * Checks the life of a Runtime, the object behind the engine's static entry points. Consecutive
 * runtimes must share no state, static calls without one must throw NoRuntimeError, and a second
 * one alongside the first is refused. Because of that last rule, tests that build their own
 * runtime end the shared test runtime first. The slot test records teardown in a global journal:
 * all shutdown hooks run first, then the slots are destroyed, both from high rank to low.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Assets/Addressables.h"
#include "engine/Assets/Resources.h"
#include "engine/Assets/TextAsset.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Core/Random.h"
#include "engine/Core/Runtime.h"
#include "engine/DI/ProjectContext.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/Task.h"
#include "engine/Tween/Tweens.h"
#include "support/TestRuntime.h"

using namespace Engine;

namespace {

// Counts the frames alive of the coroutine below.
int g_framesAlive = 0;
// Lives as a local of the coroutine, so the count drops both when the body finishes and when a
// suspended frame is destroyed. A leaked frame would leave it at one.
struct FrameTracker {
    FrameTracker() { ++g_framesAlive; }
    ~FrameTracker() { --g_framesAlive; }
};
// The delay is far longer than the test steps, so the coroutine is still suspended when its
// runtime ends. The flag is held by reference and must outlive the frame.
Task<void> WaitLong(bool& resumed) {
    FrameTracker tracker;
    co_await Delay(1000);
    resumed = true;
}

// Binds nothing; it only gives the first runtime an installer to hold.
class CountingInstaller : public Installer {
public:
    void InstallBindings(DiContainer&) override {}
};

// Everything a game sets up in its runtime, and what a fresh runtime must not have.
TEST(RuntimeTest, TwoRuntimesOneAfterTheOtherShareNothing) {
    ZelTest::EndTestRuntime();
    // These are declared outside the block so they outlive the first runtime: its callbacks refer
    // to the flags, and the checks after the block read them.
    Ref<GameObject> object;
    bool tweenCompleted = false, taskResumed = false;
    std::vector<float> firstDraws;
    {
        Runtime first;
        SceneManager::RegisterScene("Level", [](Scene&) { GameObject::Create("Board"); });
        SceneManager::LoadScene("Level");
        object = SceneManager::GetActiveScene()->GetRootGameObjects()[0];
        float x = 0;
        // Three frames of 0.1 s at half speed give 0.15 s of game time, far short of the 10 s
        // duration, so the tween is still active when the runtime ends. Since x goes out of scope
        // before the runtime does, ending it must drop the tween without calling these functions.
        Tweens::To([&x] { return x; }, [&x](float v) { x = v; }, 1.0f, 10.0f).OnComplete([&] { tweenCompleted = true; });
        WaitLong(taskResumed).Forget();
        Resources::RegisterBuilder<TextAsset>("Built/Note", [] { return std::make_shared<TextAsset>("Note", std::vector<std::uint8_t>{'n'}); });
        Addressables::RegisterBuilder<TextAsset>("Note", [] { return std::make_shared<TextAsset>("Note", std::vector<std::uint8_t>{'n'}); });
        auto pending = Addressables::LoadAssetAsync<TextAsset>("Note");
        PlayerPrefs::SetInt("Volume", 3);
        Paths::SetDataFolder("/tmp/zelmora-first-runtime");
        ProjectContext::AddInstaller(std::make_shared<CountingInstaller>());
        ProjectContext::Container();
        // Moves the shared generator off its default seed, so that the last check on the second
        // runtime means something.
        Random::InitState(99);
        FrameLoop::Main().SetTimeScale(0.5f);
        FrameLoop::Main().StepFrames(3, 0.1);
        for (int i = 0; i < 3; ++i) firstDraws.push_back(Random::Value());

        // Shows that the state really exists before the runtime ends; otherwise the checks on the
        // second runtime would prove nothing.
        ASSERT_EQ(SceneManager::GetActiveScene()->name(), "Level");
        EXPECT_EQ(Tweens::ActiveCount(), 1u);
        EXPECT_EQ(Tasks::PendingWaitCount(), 1u);
        EXPECT_EQ(g_framesAlive, 1);
        EXPECT_EQ(Addressables::PendingCount(), 0u);  // completed in the first frame
        EXPECT_TRUE(ProjectContext::HasInstance());
    }
    // The first runtime's world went without a callback.
    EXPECT_FALSE(object);
    // The tween and the coroutine are dropped, not finished: neither flag is set, though the
    // coroutine's frame is destroyed and its tracker with it.
    EXPECT_FALSE(tweenCompleted);
    EXPECT_FALSE(taskResumed);
    EXPECT_EQ(g_framesAlive, 0);
    EXPECT_EQ(Runtime::TryCurrent(), nullptr);

    Runtime second;
    EXPECT_FALSE(SceneManager::IsRegistered("Level"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Untitled");
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_EQ(Tasks::PendingWaitCount(), 0u);
    {
        // The capture lasts only for this block, around a load that is meant to find nothing.
        LogCapture quiet;
        EXPECT_EQ(Resources::Load<TextAsset>("Built/Note"), nullptr);
    }
    EXPECT_FALSE(Addressables::IsRegistered("Note"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Volume"));
    EXPECT_NE(Paths::DataFolder(), "/tmp/zelmora-first-runtime");
    EXPECT_FALSE(ProjectContext::HasInstance());
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The shared generator starts from its default seed again.
    XoshiroRandom fresh;
    // This must be the first draw in the second runtime, since any earlier one would move the
    // shared generator ahead of the fresh one.
    EXPECT_EQ(Random::Value(), fresh.Value());
}

TEST(RuntimeTest, StaticEntryPointsWithoutARuntimeThrowAClearError) {
    ZelTest::EndTestRuntime();
    // Stops the test if a runtime is still current, as the calls below would then have something
    // to work on.
    ASSERT_EQ(Runtime::TryCurrent(), nullptr);
    EXPECT_THROW(FrameLoop::Main(), NoRuntimeError);
    EXPECT_THROW(Time::time(), NoRuntimeError);
    EXPECT_THROW(SceneManager::GetActiveScene(), NoRuntimeError);
    EXPECT_THROW(GameObject::Create("Lost"), NoRuntimeError);
    EXPECT_THROW(Tweens::ActiveCount(), NoRuntimeError);
    EXPECT_THROW(NextFrame(), NoRuntimeError);
    EXPECT_THROW(Resources::Load<TextAsset>("Any"), NoRuntimeError);
    EXPECT_THROW(Addressables::IsRegistered("Any"), NoRuntimeError);
    EXPECT_THROW(PlayerPrefs::HasKey("Any"), NoRuntimeError);
    EXPECT_THROW(Random::Value(), NoRuntimeError);
    EXPECT_THROW(Paths::DataFolder(), NoRuntimeError);
    EXPECT_THROW(ProjectContext::Container(), NoRuntimeError);
    // Called again because EXPECT_THROW checks the type but not the message. A call that does not
    // throw would already have failed the first check above.
    try {
        FrameLoop::Main();
    } catch (const NoRuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find("no Engine::Runtime is current"), std::string::npos);
    }
    // Logging never fails: without a runtime it goes to the console alone.
    EXPECT_NO_THROW(Log::Info("logged without a runtime"));
}

TEST(RuntimeTest, OnlyOneRuntimeLivesAtATime) {
    Runtime& current = ZelTest::TestRuntime();
    // The constructor itself throws, so no second object comes to exist. The next lines check that
    // the refused attempt leaves the first runtime current and working.
    EXPECT_THROW(Runtime second, std::logic_error);
    EXPECT_EQ(&Runtime::Current(), &current);
    EXPECT_NO_THROW(FrameLoop::Main().Step(0.1));
}

// Slots of a test's own: they note their life in a journal.
std::vector<std::string> g_journal;
// Ranks below the slots without a rank, so it is still there while they are destroyed. It notes
// its hook and its destruction separately to show the two passes.
struct LowSlot {
    static constexpr int RuntimeRank = 10;
    ~LowSlot() { g_journal.push_back("low destroyed"); }
    void OnRuntimeShutdown() { g_journal.push_back("low shutdown"); }
};
// Has neither rank nor hook, so it takes the default rank of 1000 and appears in the journal only
// when destroyed.
struct LateSlot {
    ~LateSlot() { g_journal.push_back("late destroyed"); }
};
// The highest rank here, so both its hook and its destruction come first. Value lets the test tell
// that lookups reach the same object.
struct HighSlot {
    static constexpr int RuntimeRank = 2000;
    int Value = 0;
    ~HighSlot() { g_journal.push_back("high destroyed"); }
    void OnRuntimeShutdown() {
        g_journal.push_back("high shutdown");
        // Everything still exists while the hooks run.
        Runtime::Current().Get<LowSlot>();
        // This is the first request for LateSlot, so it is made during shutdown. That makes it the
        // newest slot at rank 1000, destroyed before GameSlot.
        Runtime::Current().Get<LateSlot>();
    }
};
// Shares the default rank with LateSlot, so only their age decides between them.
struct GameSlot {
    ~GameSlot() { g_journal.push_back("game destroyed"); }
};
// Its rank of 5 makes it outlive LowSlot at 10, so the lookup in its destructor comes too late and
// must throw, not make a new LowSlot. The exception is caught here because one leaving a
// destructor would end the program.
struct UsesLowWhenDestroyed {
    static constexpr int RuntimeRank = 5;
    ~UsesLowWhenDestroyed() {
        try {
            Runtime::Current().Get<LowSlot>();
            g_journal.push_back("low still there");
        } catch (const NoRuntimeError&) {
            g_journal.push_back("low gone");
        }
    }
};

TEST(RuntimeTest, SlotsAreMadeOnceAndTornDownByRankShutdownFirst) {
    ZelTest::EndTestRuntime();
    // The journal is global, so entries from any earlier slots must go before the exact
    // comparison.
    g_journal.clear();
    {
        Runtime runtime;
        // Find only looks and gives null for a slot not yet made, while Get makes it on first use.
        EXPECT_EQ(runtime.Find<HighSlot>(), nullptr);
        runtime.Get<UsesLowWhenDestroyed>();
        runtime.Get<LowSlot>();
        runtime.Get<GameSlot>();
        HighSlot& high = runtime.Get<HighSlot>();
        high.Value = 7;
        // The static route and the object's own lookups must reach one and the same slot, so the 7
        // written through the reference is seen by all.
        EXPECT_EQ(&Runtime::Current().Get<HighSlot>(), &high);
        EXPECT_EQ(runtime.Find<HighSlot>(), &high);
        EXPECT_EQ(Runtime::FindCurrent<HighSlot>()->Value, 7);
    }
    // LateSlot is made after HighSlot yet destroyed after it, so rank counts before age. The order
    // by rank is 2000, 1000, 1000, 10, 5.
    const std::vector<std::string> expected = {
        "high shutdown", "low shutdown",                   // hooks, highest rank first
        "high destroyed", "late destroyed", "game destroyed",  // then the slots; newest first at 1000
        "low destroyed", "low gone",                        // a slot used after it went
    };
    EXPECT_EQ(g_journal, expected);
    // With no runtime current, FindCurrent gives null where the other static calls throw.
    EXPECT_EQ(Runtime::FindCurrent<HighSlot>(), nullptr);
}

}  // namespace
