// Local notifications: the comfortable time of the reminder, what the reminder holds,
// the desktop's record of scheduled notifications and their showing, and the calls
// refused before initialisation.
#include <gtest/gtest.h>

#include "Core/Chrono.h"
#include "GameData/Texts.h"
#include "GameModels/CatRepo.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameServices/GameNotificationUtils.h"
#include "GameServices/MobileNotificationManager.h"
#include "GameServices/MobileNotifierDesktop.h"
#include "PlatformFixture.h"
#include "engine/Platform/LocalNotifications.h"

using namespace GameServices;
using Core::DateTime;
using Core::DateTimeKind;

namespace PlatformTest {
namespace {

// Puts a desktop notification service over the test's own data folder and replaces its way of
// showing a notification with a lambda that records "title|text" in Shown. The tests schedule
// through MobileNotificationManager or GameNotificationUtils, then read the outcome from Service,
// which is the same object those calls reach.
class NotificationsTest : public PlatformFixture {
protected:
    void SetUp() override {
        // The base SetUp comes first because it creates the folder that Root() returns and the
        // clock that At moves.
        PlatformFixture::SetUp();
        Service = std::make_shared<Engine::DesktopNotificationService>(Root() / "data" / "Notifications");
        // The lambda writes into this fixture through its captured pointer, so it may only run
        // while the fixture lives.
        Service->SetShower([this](const Engine::ScheduledNotification& n) {
            Shown.push_back(n.Title + "|" + n.Text);
            return true;
        });
        // Each test calls Initialize itself, so the state before initialisation can be tested too.
        Engine::LocalNotifications::SetService(Service);
    }
    // The wall clock at a local (= UTC here) time of 2026-03-02.
    void At(int hour, int minute) { Clock()->Set(FixedUtcSeconds + ((hour - 15) * 60 + minute) * 60.0); }
    // The input is marked UTC while the reminder comes back as local time. The local zone is UTC
    // here, so the hours of both can be compared directly.
    static DateTime Utc(int day, int hour, int minute) { return DateTime(2026, 3, day, hour, minute, 0, 0, DateTimeKind::Utc); }
    std::shared_ptr<Engine::DesktopNotificationService> Service;
    std::vector<std::string> Shown;
};

TEST_F(NotificationsTest, TheReminderFiresAtAComfortableHour) {
    struct Case {
        int NowHour, NowMinute;
        DateTime Full;
        int Day, Hour, Minute;
    };
    // Two rules act together: at least 90 minutes from now, and an hour from 9 up to 21. With now
    // at 15:00, 15:20 is too near and becomes 16:30. Outside the good hours the hour becomes 9 and
    // the minute stays, so 23:40 gives 9:40 the next day and 7:15 gives 9:15 the same day. The
    // last two rows hold the edge: 21:59 stays, 22:00 moves.
    const Case cases[] = {
        {15, 0, Utc(2, 15, 20), 2, 16, 30},  // full in 20 minutes: at least 1.5 hours away
        {12, 0, Utc(2, 23, 40), 3, 9, 40},   // late at night: the next morning
        {3, 0, Utc(2, 7, 15), 2, 9, 15},     // early: nine o'clock
        {12, 0, Utc(2, 21, 59), 2, 21, 59},  // still a good hour
        {12, 0, Utc(2, 22, 0), 3, 9, 0},
    };
    for (const auto& c : cases) {
        // At counts from the fixed 15:00, so At(12, 0) sets the clock 3 hours, or 10800 seconds,
        // before FixedUtcSeconds.
        At(c.NowHour, c.NowMinute);
        const DateTime t = GameNotificationUtils::GetComfortableTime(c.Full);
        SCOPED_TRACE(std::to_string(c.Hour) + ":" + std::to_string(c.Minute));
        EXPECT_EQ(t.Kind(), DateTimeKind::Local);
        EXPECT_EQ(t.Day(), c.Day);
        EXPECT_EQ(t.Hour(), c.Hour);
        EXPECT_EQ(t.Minute(), c.Minute);
    }
}

TEST_F(NotificationsTest, FullPencilsScheduleNothingAndOtherwiseTheReminderIsRecordedOnTheDefaultChannel) {
    // The channel has to exist before a reminder is scheduled on it, and Initialize is what
    // creates it.
    ASSERT_TRUE(MobileNotificationManager::Initialize());
    ASSERT_TRUE(Service->HasChannel("default"));
    auto user = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
    *user->PencilState = GameModels::PencilState(8, Core::Chrono::Now());
    // Eight pencils count as full, so there is no moment to remind of and the record stays empty.
    GameNotificationUtils::ReservePencilRefillNotification(*user);
    EXPECT_TRUE(Service->Scheduled().empty()) << "the pencils are full";

    *user->PencilState = GameModels::PencilState(7, Core::StandardTime(Core::Chrono::Now().Value() + 600));
    // One pencil is missing and the refill ends at 15:10. That is nearer than 90 minutes, so the
    // reminder goes to 16:30, which is FixedUtcSeconds + 5400.
    GameNotificationUtils::ReservePencilRefillNotification(*user);
    ASSERT_EQ(Service->Scheduled().size(), 1u);
    const auto& n = Service->Scheduled()[0];
    EXPECT_EQ(n.Channel, "default");
    EXPECT_EQ(n.SmallIcon, "icon_0");
    EXPECT_EQ(n.LargeIcon, "icon_1");
    EXPECT_EQ(n.Title, GameData::Texts::Get(Localization::Notification::Pencil_Title));
    // The newbie's only cat is not close enough: the Normal cat sends it.
    EXPECT_EQ(n.Text, GameData::Texts::Get(Localization::TextSetType::Notification, 0));
    // Two missing texts would compare equal above, so this makes sure that a real text was found.
    EXPECT_FALSE(n.Text.empty());
    EXPECT_NEAR(n.FireUnixSeconds, FixedUtcSeconds + 5400, 1) << "10 minutes away moves to 1.5 hours";

    // The record survives the run; focus regained clears it.
    auto reread = std::make_shared<Engine::DesktopNotificationService>(Root() / "data" / "Notifications");
    // The second service shares only the folder with the first, so what it lists must have come
    // from disk.
    ASSERT_EQ(reread->Scheduled().size(), 1u);
    EXPECT_EQ(reread->Scheduled()[0].Title, n.Title);
    GameNotificationUtils::DeleteAllNotifications();
    EXPECT_TRUE(Service->Scheduled().empty());
    // A new service reads the folder again, which shows that the deletion reached the file and not
    // just the memory of Service.
    EXPECT_TRUE(Engine::DesktopNotificationService(Root() / "data" / "Notifications").Scheduled().empty());
}

TEST_F(NotificationsTest, ADueNotificationIsShownOnceWhileTheGameRuns) {
    ASSERT_TRUE(MobileNotificationManager::Initialize());
    // Due at 15:30, half an hour after the fixed clock.
    MobileNotificationManager::Register(DateTime(2026, 3, 2, 15, 30, 0, 0, DateTimeKind::Local), "Pencil", "Title", "Body");
    Service->SetShowEnabled(true);
    Frame(120);
    EXPECT_TRUE(Shown.empty()) << "not due yet";
    // Moves the clock to 15:31 at least, past the due time. The frames after it give the service
    // the chance to notice.
    Clock()->Advance(31 * 60);
    Frame(70);
    EXPECT_EQ(Shown, (std::vector<std::string>{"Title|Body"}));
    EXPECT_TRUE(Service->Scheduled().empty());
    // The shown entry has left the record, so further frames must not show it a second time.
    Frame(120);
    EXPECT_EQ(Shown.size(), 1u);
    // Showing is switched off before the fixture ends, because the recording lambda points into
    // it.
    Service->SetShowEnabled(false);
}

TEST_F(NotificationsTest, CallsBeforeInitialisationAreRefusedAndPermissionIsAskedOncePerRun) {
    Engine::LogCapture log;
    MobileNotificationManager::Register(DateTime(2026, 3, 2, 18, 0, 0, 0, DateTimeKind::Local), "Pencil", "T", "B");
    EXPECT_TRUE(log.Contains("알림을 등록하려했지만 아직 초기화되지 않았습니다."));
    EXPECT_FALSE(MobileNotificationManager::IsAppLaunchedFromNotification());
    EXPECT_TRUE(log.Contains("아직 초기화되지 않았습니다."));
    // An early call gives a finished task and does not use up the one request of the run: the
    // first call after Initialize below is still pending.
    auto early = MobileNotificationManager::TryAuthorize();
    EXPECT_TRUE(early.IsCompleted());
    EXPECT_TRUE(Service->Scheduled().empty());

    ASSERT_TRUE(MobileNotificationManager::Initialize());
    auto* notifier = dynamic_cast<MobileNotifierDesktop*>(&MobileNotificationManager::Notifier());
    ASSERT_NE(notifier, nullptr);
    auto ask = MobileNotificationManager::TryAuthorize();
    // The second call does not wait for the first. It is finished at once while the first still
    // needs frames to get its answer.
    auto again = MobileNotificationManager::TryAuthorize();
    EXPECT_TRUE(again.IsCompleted()) << "one request per run";
    EXPECT_FALSE(ask.IsCompleted());
    Frame(3);
    ASSERT_TRUE(ask.IsCompleted());
    EXPECT_EQ(notifier->Status(), Engine::NotificationPermission::Allowed);
    EXPECT_FALSE(MobileNotificationManager::IsAppLaunchedFromNotification());
}

}  // namespace
}  // namespace PlatformTest
