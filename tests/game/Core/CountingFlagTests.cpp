/*
 * Checks flags that stay on while somebody holds them, the scopes that release those holds, and
 * two countdown timers. Semaphore keeps a bare count and GroupFlag a list of keys; both report the
 * call that switches them on and the call that switches them off. Scopes tie Set to construction
 * and Unset to destruction, so the tests move, dispose and erase them to show that each hold is
 * released once. CountingLock and RecordingGroupLock wrap the real flags so that the effect of a
 * scope can be observed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Core/Exceptions.h"
#include "Core/GroupFlag.h"
#include "Core/IGroupLock.h"
#include "Core/ISemaphore.h"
#include "Core/PeriodicTimer.h"
#include "Core/Semaphore.h"
#include "Core/SemaphoreScope.h"
#include "Core/Timer.h"
#include "Core/Toggle.h"

using namespace Core;

namespace {
// A lock that turns an effect on and off at the moments its semaphore reports.
class CountingLock final : public ISemaphore {
public:
    // Starts grows only when the semaphore reports its first holder, so nested holds count as one
    // start.
    bool Set() override {
        bool first = _s.Set();
        if (first) ++Starts;
        return first;
    }
    bool Unset() override {
        bool last = _s.Unset();
        if (last) ++Ends;
        return last;
    }
    bool On() const { return static_cast<bool>(_s); }
    int Starts = 0, Ends = 0;

private:
    Semaphore _s;
};

class RecordingGroupLock final : public IGroupLock {
public:
    void Set(const FlagKey& key) override { Flag.Set(key); }
    void Unset(const FlagKey& key) override { Flag.Unset(key); }
    // Create is required: a default-constructed GroupFlag throws on Set.
    GroupFlag Flag = GroupFlag::Create();
};
}  // namespace

TEST(Semaphore, ReportsFirstAndLastHolderWithoutFloor) {
    // Set returns true only when the count arrives at 1, and Unset only when it arrives at 0.
    // Nothing stops the count from going below zero, and any nonzero count reads as on. The last
    // row runs -1, -2, -1, 0, 1, so only its final Set reports a first holder.
    const struct { std::vector<char> ops; std::vector<bool> results; bool onAfter; int count; } cases[] = {
        {{'s', 's', 'u', 'u'}, {true, false, false, true}, false, 0},
        {{'u'}, {false}, true, -1},
        {{'u', 's'}, {false, false}, false, 0},
        {{'u', 'u', 's', 's', 's'}, {false, false, false, false, true}, true, 1},
    };
    for (const auto& c : cases) {
        Semaphore s;
        std::vector<bool> got;
        for (char op : c.ops) got.push_back(op == 's' ? s.Set() : s.Unset());
        EXPECT_EQ(got, c.results);
        EXPECT_EQ(static_cast<bool>(s), c.onAfter);
        EXPECT_EQ(s.Count(), c.count);
    }
}

TEST(SemaphoreScope, HoldsUntilDestroyedAndClearsOnceWhenMoved) {
    CountingLock lock;
    {
        auto outer = SemaphoreUtils::Lock(lock);
        EXPECT_TRUE(lock.On());
        {
            SemaphoreScope inner(lock);
            // The hold passes to the new scope, and the emptied one must release nothing when the
            // block ends; otherwise the outer hold would be lost with it.
            SemaphoreScope moved(std::move(inner));
            EXPECT_EQ(lock.Starts, 1);
        }
        EXPECT_TRUE(lock.On());
        outer.Dispose();
        EXPECT_FALSE(lock.On());
        outer.Dispose();  // a second dispose does nothing
    }
    EXPECT_FALSE(lock.On());
    EXPECT_EQ(lock.Starts, 1);
    EXPECT_EQ(lock.Ends, 1);

    std::vector<SemaphoreScope> held;
    held.push_back(SemaphoreUtils::Lock(lock));
    held.push_back(SemaphoreUtils::Lock(lock));
    // Erasing the front moves the second scope into the first slot. That assignment drops the
    // first hold, and the moved-from tail is destroyed without releasing anything, so one hold
    // remains.
    held.erase(held.begin());
    EXPECT_TRUE(lock.On());
    held.clear();
    EXPECT_FALSE(lock.On());
    // One end came from disposing outer, the second from clearing the vector.
    EXPECT_EQ(lock.Ends, 2);

    SemaphoreScope a(lock), b(lock);
    a = std::move(b);  // a's own hold is released, b's moves over
    EXPECT_TRUE(lock.On());
}

TEST(GroupFlag, HolderListSemantics) {
    int holderA = 0, holderB = 0;
    GroupFlag f = GroupFlag::Create();
    // A key set twice is held twice and needs two Unsets. Set is true only when the list was
    // empty, Unset only when it removes the last entry.
    EXPECT_TRUE(f.Set(&holderA));
    EXPECT_FALSE(f.Set(&holderA));
    EXPECT_FALSE(f.Unset(&holderA));
    EXPECT_TRUE(f.Unset(&holderA));
    EXPECT_FALSE(f);

    f.Set(&holderA);
    // Unsetting a key that is not held changes nothing and returns false.
    EXPECT_FALSE(f.Unset(&holderB));
    EXPECT_TRUE(f.Contains(&holderA));
    f.Set(&holderB);
    EXPECT_FALSE(f.Unset(&holderA));
    EXPECT_TRUE(f.Unset(&holderB));
    EXPECT_FALSE(f.Unset(&holderB));  // already empty: not a return to empty

    // Keys compare by value: texts and numbers, and a number is not a text.
    EXPECT_TRUE(f.Set("Hud"));
    EXPECT_FALSE(f.Unset(std::string_view("Other")));
    EXPECT_FALSE(f.Contains(7));
    EXPECT_TRUE(f.Unset(std::string("Hud")));
    enum class Side { Top = 7 };
    // The enumerator compares by its number, so it matches 7 but not the text "7".
    f.Set(Side::Top);
    EXPECT_TRUE(f.Contains(7));
    EXPECT_FALSE(f.Contains("7"));
}

TEST(GroupFlag, CopiesShareHoldersAndScopesClear) {
    GroupFlag f = GroupFlag::Create();
    GroupFlag copy = f;
    {
        auto scope = f.Scope("shop");
        EXPECT_TRUE(copy);
        auto moved = std::move(scope);
        EXPECT_EQ(copy.Count(), 1);
    }
    EXPECT_FALSE(copy);

    // Without Create, reading behaves as for an empty flag, but there is no holder list to add to,
    // so Set throws.
    GroupFlag never;
    EXPECT_FALSE(never);
    EXPECT_FALSE(never.Contains(1));
    EXPECT_THROW(never.Set(1), NullReferenceException);
}

TEST(GroupLockScope, SetsAndUnsetsItsKey) {
    RecordingGroupLock lock;
    {
        auto a = GroupLockUtils::Lock(lock, "a");
        auto b = GroupLockUtils::Lock(lock, "b");
        // After the move only c releases key "a", so two keys are held and each is unset once at
        // the end of the block.
        auto c = std::move(a);
        EXPECT_EQ(lock.Flag.Count(), 2);
    }
    EXPECT_FALSE(lock.Flag);
}

TEST(Toggle, ReportsChanges) {
    // On, Off and Update return whether the state changed, not the state itself, which is read
    // through the bool conversion. Switching on a toggle that is already on therefore gives false.
    Toggle t = Toggle::CreateOn();
    EXPECT_FALSE(t.On());
    EXPECT_TRUE(t.Update(false));
    EXPECT_FALSE(t.Update(false));
    EXPECT_FALSE(t);
    EXPECT_TRUE(t.On());
    EXPECT_FALSE(static_cast<bool>(Toggle()));
    EXPECT_FALSE(Toggle::CreateOff().Off());
}

TEST(Timer, FiresOnceOnTheStepThatReachesZero) {
    Timer t(1.0f);
    EXPECT_FALSE(t.Update(0.4f));
    EXPECT_FALSE(t.Update(0.4f));
    // 1.0 minus three steps of 0.4 is -0.2. The overshoot is kept, and later steps leave TimeLeft
    // alone, so the timer fires once.
    EXPECT_TRUE(t.Update(0.4f));
    EXPECT_NEAR(t.TimeLeft, -0.2f, 1e-6f);
    EXPECT_TRUE(t.IsDone());
    EXPECT_FALSE(t.Update(0.4f));
    EXPECT_NEAR(t.TimeLeft, -0.2f, 1e-6f);
    EXPECT_TRUE(Timer::CreateDone().IsDone());
    t.Reset(0.5f);
    EXPECT_FALSE(t.IsDone());
    t.Stop();
    // Stop writes -1. A timer that starts at 0 is already done, so its first step does not fire.
    EXPECT_EQ(t.TimeLeft, -1.0f);
    EXPECT_FALSE(Timer(0).Update(1));
}

TEST(PeriodicTimer, FiresAtMostOncePerStep) {
    PeriodicTimer p(1.0f);
    // A step of 2.5 takes the remaining time to -1.5, and whole periods are added back until it is
    // positive, giving 0.5. The skipped periods merge into a single report.
    EXPECT_TRUE(p.Update(2.5f));
    EXPECT_FLOAT_EQ(p.TimeLeft, 0.5f);
    EXPECT_TRUE(p.Update(0.5f));
    EXPECT_FLOAT_EQ(p.TimeLeft, 1.0f);  // a remainder of exactly 0 gets one more period
    EXPECT_FALSE(p.Update(0.25f));
    EXPECT_FLOAT_EQ(p.TimeLeft, 0.75f);

    // A period of zero or less never fires, and the zero timer's remaining time stays at 0.
    PeriodicTimer zero(0);
    EXPECT_FALSE(zero.Update(5));
    EXPECT_EQ(zero.TimeLeft, 0);
    PeriodicTimer negative(-1);
    EXPECT_FALSE(negative.Update(5));

    PeriodicTimer huge(0.001f);
    // Floats near 1e9 lie 64 apart, so adding 0.001 repeatedly would never change the value.
    // Catching up therefore cannot rely on adding one period at a time.
    EXPECT_TRUE(huge.Update(1e9f));  // no endless loop
    EXPECT_GT(huge.TimeLeft, 0);
}
