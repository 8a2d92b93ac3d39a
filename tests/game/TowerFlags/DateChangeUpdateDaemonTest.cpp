// The day-change daemon on a manual wall clock: the update on start (yesterday, days
// ago, today, a clock moved back), midnight while the game runs, time zone offsets,
// the return to the foreground, and a destroyed daemon's loop recording nothing.
#include <gtest/gtest.h>

#include <memory>

#include "Core/GameDate.h"
#include "GameUtils/DateChangeUpdateDaemon.h"
#include "engine/Core/Application.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/GameObject.h"
#include "support/TestRuntime.h"
#include "game/Transactions/TransactionsFixture.h"

namespace {

using Core::GameDate;
using GameUtils::DateChangeUpdateDaemon;

// Unix seconds of a UTC moment.
double Utc(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    const Core::DateTime t(year, month, day, hour, minute, second, 0, Core::DateTimeKind::Utc);
    return static_cast<double>(t.Ticks() - Core::DateTime::UnixEpochTicks) / Core::DateTime::TicksPerSecond;
}

class DateChangeUpdateDaemonTest : public TransactionsTest::RecordFixture {
protected:
    // Sets the clock (UTC) and the zone before anything reads the local offset.
    void SetClock(double utcSeconds, int offsetSeconds = 0) {
        Clock->Set(utcSeconds);
        Clock->SetStandardOffset(offsetSeconds);
    }
    void Record(GameDate last, int days) {
        Data->Statistics->LastPlayDate = last;
        Data->Statistics->ConsecutivePlayDays = static_cast<std::uint16_t>(days);
    }
    DateChangeUpdateDaemon* StartDaemon() {
        Engine::GameObject* object = Engine::GameObject::Create("Daemons");
        object->SetActive(false);
        auto* daemon = object->AddComponent<DateChangeUpdateDaemon>();
        daemon->_userData = Data;
        daemon->_transactor = Tx;
        object->SetActive(true);
        Advance(1.5);  // the start-up second
        return daemon;
    }
    // Real time passes: the wall clock and the frame loop together, a frame per step.
    void Advance(double seconds, double step = 0.5) {
        for (double done = 0; done < seconds; done += step) {
            Clock->Advance(step);
            Engine::FrameLoop::Main().Step(step);
        }
    }
    void Expect(GameDate last, int days) const {
        EXPECT_EQ(Data->Statistics->LastPlayDate.ToString(), last.ToString());
        EXPECT_EQ(Data->Statistics->ConsecutivePlayDays, days);
    }
};

TEST_F(DateChangeUpdateDaemonTest, UpdatesOnStartFromTheRecordedDate) {
    const struct {
        const char* name;
        GameDate last;
        GameDate expectedLast;
        int expectedDays;
    } cases[] = {
        {"yesterday: one more day", GameDate(3, 7, 14), GameDate(3, 7, 15), 6},
        {"two days ago: reset", GameDate(3, 7, 13), GameDate(3, 7, 15), 1},
        {"last year: reset", GameDate(2, 12, 31), GameDate(3, 7, 15), 1},
        {"today: nothing", GameDate(3, 7, 15), GameDate(3, 7, 15), 5},
        {"later than today (clock went back): nothing", GameDate(3, 7, 20), GameDate(3, 7, 20), 5},
        {"never played: today, reset", GameDate(0, 0, 0), GameDate(3, 7, 15), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SetClock(Utc(2023, 7, 15, 12));
        Record(c.last, 5);
        Flag->IsDirty = false;
        StartDaemon();
        Expect(c.expectedLast, c.expectedDays);
        EXPECT_EQ(Flag->IsDirty, !(c.expectedLast == c.last));
    }
}

TEST_F(DateChangeUpdateDaemonTest, NothingIsRecordedBeforeTheFirstSecond) {
    SetClock(Utc(2023, 7, 15, 12));
    Record(GameDate(3, 7, 14), 2);
    Engine::GameObject* object = Engine::GameObject::Create("Daemons");
    object->SetActive(false);
    auto* daemon = object->AddComponent<DateChangeUpdateDaemon>();
    daemon->_userData = Data;
    daemon->_transactor = Tx;
    object->SetActive(true);
    Advance(0.5);
    Expect(GameDate(3, 7, 14), 2);
    EXPECT_FALSE(daemon->IsInitialized());
    Engine::DestroyImmediate(object);
    Advance(2);
    Expect(GameDate(3, 7, 14), 2);  // destroyed in its first second: never runs
}

TEST_F(DateChangeUpdateDaemonTest, MidnightWhileRunningAddsADayOnTheLocalBoundary) {
    const struct {
        const char* name;
        int offsetSeconds;
        double startUtc;     // local 23:58 on the 15th in the zone
        double midnightUtc;  // local midnight of the 16th
    } zones[] = {
        {"UTC", 0, Utc(2023, 7, 15, 23, 58), Utc(2023, 7, 16, 0)},
        {"UTC+9", 9 * 3600, Utc(2023, 7, 15, 14, 58), Utc(2023, 7, 15, 15)},
        {"UTC-5", -5 * 3600, Utc(2023, 7, 16, 4, 58), Utc(2023, 7, 16, 5)},
        {"UTC+5:45", 5 * 3600 + 45 * 60, Utc(2023, 7, 15, 18, 13), Utc(2023, 7, 15, 18, 15)},
    };
    for (const auto& z : zones) {
        SCOPED_TRACE(z.name);
        // The zone is read once a launch, before the record is made: each zone is a
        // fresh launch whose clock is in that zone from the start.
        TearDown();
        ZelTest::RestartTestRuntime();
        Engine::WallClock::Set(std::make_shared<Engine::ManualWallClock>(z.startUtc, z.offsetSeconds));
        ASSERT_EQ(Core::Chrono::LocalToUtcTicks(), std::int64_t{z.offsetSeconds} * Core::DateTime::TicksPerSecond);
        SetUp();
        SetClock(z.startUtc, z.offsetSeconds);
        Record(GameDate(3, 7, 15), 3);
        StartDaemon();
        Expect(GameDate(3, 7, 15), 3);
        // Up to a few seconds before midnight: still the 15th.
        Advance(z.midnightUtc - z.startUtc - 1.5 - 5, 1.0);
        Expect(GameDate(3, 7, 15), 3);
        Advance(10, 1.0);
        Expect(GameDate(3, 7, 16), 4);
        // The next midnight follows a day later, not earlier.
        Advance(23 * 3600, 60);
        Expect(GameDate(3, 7, 16), 4);
        Advance(3600, 60);
        Expect(GameDate(3, 7, 17), 5);
    }
}

TEST_F(DateChangeUpdateDaemonTest, AClockMovedBackWaitsForTheMidnightAfterTheRecordedDate) {
    SetClock(Utc(2023, 7, 15, 12));
    Record(GameDate(3, 7, 16), 4);  // played "tomorrow", then the clock went back
    StartDaemon();
    Advance(13 * 3600, 60);  // past the 15th's midnight: the 16th is no new day
    Expect(GameDate(3, 7, 16), 4);
    Advance(24 * 3600, 60);  // past the 16th's midnight
    Expect(GameDate(3, 7, 17), 5);

    // Moving the clock back while the loop waits: the loop follows the clock.
    Clock->Set(Utc(2023, 7, 17, 6));
    Advance(120, 60);
    Expect(GameDate(3, 7, 17), 5);
    Advance(18 * 3600, 60);
    Expect(GameDate(3, 7, 18), 6);
}

TEST_F(DateChangeUpdateDaemonTest, ReturningToTheForegroundRestartsTheLoopOnce) {
    SetClock(Utc(2023, 7, 15, 12));
    Record(GameDate(3, 7, 15), 3);
    DateChangeUpdateDaemon* daemon = StartDaemon();
    const int token = daemon->LoopToken();

    // Away for three days (the loop did not run meanwhile), then back.
    Clock->Set(Utc(2023, 7, 18, 9));
    Engine::Application::NotifyFocusChanged(false);
    Engine::Application::NotifyFocusChanged(true);
    EXPECT_EQ(daemon->LoopToken(), token + 1);
    Advance(1);
    Expect(GameDate(3, 7, 18), 1);
    // The old loop wakes and stops without recording; only one loop counts midnight.
    Advance(15 * 3600, 60);
    Expect(GameDate(3, 7, 19), 2);
}

TEST_F(DateChangeUpdateDaemonTest, WaitsForAnOpenTransactionAndStopsWhenDestroyed) {
    SetClock(Utc(2023, 7, 15, 23, 59));
    Record(GameDate(3, 7, 15), 3);
    DateChangeUpdateDaemon* daemon = StartDaemon();
    ASSERT_TRUE(Tx->Begin(Framework::TransactionType::MissionStart));
    Advance(120, 1);
    Expect(GameDate(3, 7, 15), 3);  // midnight passed inside the transaction
    Tx->End();
    Advance(1);
    Expect(GameDate(3, 7, 16), 4);

    Engine::DestroyImmediate(daemon->gameObject());
    Advance(2 * 24 * 3600, 60);
    Expect(GameDate(3, 7, 16), 4);
}

}  // namespace
