#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Core/Application.h"
#include "engine/Core/Log.h"
#include "support/TestRuntime.h"

using Engine::Application;

namespace {

class ApplicationTest : public ::testing::Test {};

TEST_F(ApplicationTest, QuitTellsListenersInOrderBeforeTheRequestShowsAndOnlyOnce) {
    std::vector<std::string> seen;
    Application::AddQuittingListener([&] { seen.push_back(Application::IsQuitRequested() ? "a-late" : "a"); });
    auto removed = Application::AddQuittingListener([&] { seen.push_back("removed"); });
    Application::AddQuittingListener([&] { throw std::runtime_error("listener fails"); });
    Application::AddQuittingListener([&] {
        seen.push_back("c");
        Application::Quit();  // a nested request changes nothing
    });
    Application::RemoveQuittingListener(removed);
    EXPECT_FALSE(Application::IsQuitRequested());
    Engine::LogCapture capture;
    Application::Quit();
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "c"}));
}

TEST_F(ApplicationTest, CloseRequestQuitsByDefaultOrGoesToTheHandler) {
    Application::NotifyCloseRequested();
    EXPECT_TRUE(Application::IsQuitRequested());

    ZelTest::RestartTestRuntime();  // the next run
    int asked = 0;
    Application::SetCloseRequestHandler([&] { ++asked; });
    Application::NotifyCloseRequested();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(Application::IsQuitRequested());

    // A handler that fails still lets the window close.
    Application::SetCloseRequestHandler([] { throw std::runtime_error("broken handler"); });
    Engine::LogCapture capture;
    Application::NotifyCloseRequested();
    EXPECT_TRUE(Application::IsQuitRequested());
}

}  // namespace

namespace {

// Focus and pause listeners hear changes only, in the order added, and a throwing one
// does not keep the others from hearing; a removed one hears nothing more.
TEST_F(ApplicationTest, FocusAndPauseListenersHearEachChangeOnce) {
    EXPECT_TRUE(Application::HasFocus());
    EXPECT_FALSE(Application::IsPaused());
    std::vector<std::string> seen;
    auto focusA = Application::AddFocusListener([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
    Application::AddFocusListener([&](bool) { throw std::runtime_error("listener fails"); });
    Application::AddFocusListener([&](bool f) { seen.push_back(f ? "focus2" : "blur2"); });
    Application::AddPauseListener([&](bool p) { seen.push_back(p ? "pause" : "resume"); });
    Engine::LogCapture capture;
    Application::NotifyFocusChanged(true);  // no change: nobody is told
    Application::NotifyFocusChanged(false);
    Application::NotifyFocusChanged(false);
    Application::NotifyPauseChanged(true);
    Application::NotifyPauseChanged(true);
    EXPECT_FALSE(Application::HasFocus());
    EXPECT_TRUE(Application::IsPaused());
    Application::RemoveStateListener(focusA);
    Application::NotifyFocusChanged(true);
    Application::NotifyPauseChanged(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"blur", "blur2", "pause", "focus2", "resume"}));
    ZelTest::RestartTestRuntime();  // the next launch starts focused and running
    EXPECT_TRUE(Application::HasFocus());
    EXPECT_FALSE(Application::IsPaused());
}

}  // namespace
