// The analytics and crash-reporting start-up: ids held back until it succeeds, the
// hashed device id, a failed dependency check, and which log lines become crash
// reports (also from another thread) while reporting is switched on.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "Framework/MarketUtils.h"
#include "GameServices/AnalyticsUtils.h"
#include "GameServicesScene/PlatformServicesInstaller.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "PlatformFixture.h"
#include "engine/Core/Application.h"
#include "engine/Core/Log.h"
#include "engine/Platform/AnalyticsServices.h"
#include "engine/Platform/LocalNotifications.h"

using namespace GameServices;

namespace PlatformTest {
namespace {

// The start-up tests call AnalyticsUtils and then read back events.jsonl and crashes.jsonl, so
// they check what was written and in which order, not which calls were made.
class AnalyticsStartupTest : public PlatformFixture {
protected:
    // Pumps two frames because the start-up finishes over the main loop, not inside the call.
    // Completed does not mean successful: the failed dependency check passes here too, and
    // IsInitialized tells the two apart. A failing ASSERT returns from this helper only.
    void Start() {
        auto start = AnalyticsUtils::InitializeAsync();
        Frame(2);
        ASSERT_TRUE(start.IsCompleted());
    }
    // Custom-key and user-id records share crashes.jsonl with the reports, so only records with a
    // nonFatal field are taken, in file order.
    std::vector<std::string> NonFatals() const {
        std::vector<std::string> out;
        for (const auto& r : Records("crashes.jsonl"))
            if (r.contains("nonFatal")) out.push_back(r["nonFatal"]);
        return out;
    }
};

TEST_F(AnalyticsStartupTest, IdsWaitForTheStartUpAndOnlyTheLastOneIsApplied) {
    AnalyticsUtils::SetUserId(11);
    AnalyticsUtils::SetUserId(22);
    AnalyticsUtils::SetSocialId("local-player");
    // Ids are given as numbers but held as text, and 22 has replaced 11 because only one user id
    // is kept.
    EXPECT_EQ(AnalyticsUtils::ReservedUserId(), "22");
    EXPECT_TRUE(Records("events.jsonl").empty()) << "nothing reaches the services before the start-up";
    Start();
    EXPECT_TRUE(AnalyticsUtils::IsInitialized());
    // The held id is emptied once it has been handed over.
    EXPECT_FALSE(AnalyticsUtils::ReservedUserId());
    const std::string hashed = Framework::TestDeviceId::Get();
    const auto events = Records("events.jsonl");
    // An ASSERT, because the lines below index the records. If 11 had been sent as well there
    // would be four.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], (nlohmann::json{{"userProperty", "DeviceId"}, {"value", hashed}}));
    EXPECT_EQ(events[1], (nlohmann::json{{"userId", "22"}}));
    EXPECT_EQ(events[2], (nlohmann::json{{"userProperty", "SocialId"}, {"value", "local-player"}}));
    const auto crashes = Records("crashes.jsonl");
    ASSERT_EQ(crashes.size(), 3u);
    EXPECT_EQ(crashes[0], (nlohmann::json{{"customKey", "DeviceId"}, {"value", hashed}}));
    EXPECT_EQ(crashes[1], (nlohmann::json{{"userId", "22"}}));
    // The raw machine id never appears.
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream f(path);
        std::string raw;
        if (f && std::getline(f, raw) && !raw.empty()) {
            // Searches the unparsed lines, so the raw id would be found in any field or key.
            for (const auto& file : {"events.jsonl", "crashes.jsonl"})
                for (const auto& line : Engine::JsonLinesFile::ReadLines(AnalyticsFolder() / file))
                    EXPECT_EQ(line.find(raw), std::string::npos);
        }
    }
    // After the start-up ids go out at once.
    AnalyticsUtils::SetUserId(33);
    // Earlier records stay in the file, so the new id is the last one.
    EXPECT_EQ(Records("events.jsonl").back(), (nlohmann::json{{"userId", "33"}}));
}

TEST_F(AnalyticsStartupTest, AFailedDependencyCheckIsLoggedOnceAndKeepsEverythingBack) {
    auto service = std::make_shared<Engine::JsonLinesAnalyticsService>(AnalyticsFolder());
    // Both the status and the service have to be in place before Start, which runs the check.
    service->SetDependencyStatus(Engine::AnalyticsDependencyStatus::UnavailableMissing);
    Engine::AnalyticsServices::SetAnalytics(service);
    AnalyticsUtils::SetUserId(5);
    // Created before Start so that it catches the line logged during the start-up.
    Engine::LogCapture log;
    Start();
    EXPECT_FALSE(AnalyticsUtils::IsInitialized());
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_EQ(AnalyticsUtils::ReservedUserId(), "5");
    EXPECT_FALSE(CrashReportErrorLogger::IsEnabled());
    // Reports are written by the main loop, so without these frames an empty list would prove
    // nothing.
    Frame(2);
    EXPECT_TRUE(NonFatals().empty()) << "the start-up's own error is not reported: logging is off";
}

TEST_F(AnalyticsStartupTest, OnlyErrorLinesBecomeCrashReportsWhileSwitchedOn) {
    Start();
    ASSERT_TRUE(CrashReportErrorLogger::IsEnabled());
    Engine::Log::Error("[Save] 쓰기에 실패했습니다.");
    Engine::Log::Warning("a warning");
    Engine::Log::Info("a line");
    // Of the seven lines logged here two become reports. This one is left out although it is an
    // exception, and the next two are left out because of their text although they are at error
    // level.
    Engine::Log::Exception(std::runtime_error("logged exception"));
    Engine::Log::Error("[EGL] context lost");
    Engine::Log::Error("Releasing render texture 3");
    std::thread other([] { Engine::Log::Error("from a worker"); });
    // Joining before the frame makes sure the worker's line is already waiting, and puts it after
    // the main thread's line in the expected order.
    other.join();
    EXPECT_TRUE(NonFatals().empty()) << "reports are written by the main loop";
    Frame();
    EXPECT_EQ(NonFatals(), (std::vector<std::string>{"[Save] 쓰기에 실패했습니다.", "from a worker"}));

    // The tower's focus handler: background switches reporting off, foreground on.
    auto user = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
    GameServicesScene::PlatformServicesInstaller::OnTowerFocusChanged(false, *user);
    Engine::Log::Error("while in the background");
    // Gives a wrongly queued report the chance to be written, so the count of 2 shows that the
    // background line was dropped and not just delayed.
    Frame();
    EXPECT_EQ(NonFatals().size(), 2u);
    GameServicesScene::PlatformServicesInstaller::OnTowerFocusChanged(true, *user);
    Engine::Log::Error("back in front");
    Frame();
    EXPECT_EQ(NonFatals().back(), "back in front");
    // Quitting switches it off.
    Engine::Application::Quit();
    EXPECT_FALSE(CrashReportErrorLogger::IsEnabled());
}

TEST_F(AnalyticsStartupTest, LosingFocusInTheTowerSchedulesTheReminderAndRegainingItClearsIt) {
    auto service = std::make_shared<Engine::DesktopNotificationService>(Root() / "data" / "Notifications");
    Engine::LocalNotifications::SetService(service);
    // The service is set first so that the preparation and the focus handler work on the one
    // inspected below.
    GameServicesScene::PlatformServicesInstaller::PrepareNotifications();
    auto user = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
    *user->PencilState = GameModels::PencilState(3, Core::StandardTime(100u));
    GameServicesScene::PlatformServicesInstaller::OnTowerFocusChanged(false, *user);
    EXPECT_EQ(service->Scheduled().size(), 1u);
    GameServicesScene::PlatformServicesInstaller::OnTowerFocusChanged(true, *user);
    EXPECT_TRUE(service->Scheduled().empty());
}

}  // namespace
}  // namespace PlatformTest
