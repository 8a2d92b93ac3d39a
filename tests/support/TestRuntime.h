#pragma once
// Every test runs in an Engine::Runtime of its own: the test main (TestMain.cpp, linked
// into every test program by zel_test) makes one before the test's fixture is made and
// destroys it after the fixture is gone, so nothing a test leaves behind reaches the
// next one and no test has anything to reset.
//
//     TEST(Scenes, LoadsTheRegisteredScene) {
//         Engine::SceneManager::RegisterScene("A", ...);   // in this test's runtime
//     }
//
// Tests about runtimes themselves end the test's runtime first and make their own:
//
//     ZelTest::EndTestRuntime();
//     { Engine::Runtime first; ... }
//     { Engine::Runtime second; ... }
//
// Suite-level set-up (SetUpTestSuite) runs outside any runtime: it may prepare plain
// data, not engine state.
#include <filesystem>
#include <string_view>

#include "engine/Core/Runtime.h"

namespace ZelTest {

// The running test's runtime; throws Engine::NoRuntimeError after EndTestRuntime.
Engine::Runtime& TestRuntime();
// Destroys the running test's runtime now (nothing is current afterwards).
void EndTestRuntime();
// Destroys the running test's runtime and makes a fresh one: what a test of "the next
// launch" or of a table of independent cases uses. Whatever the test set up in the old
// runtime (folders, clocks, preference stores...) must be set up again.
Engine::Runtime& RestartTestRuntime();

// A folder of the running test's own in the build folder: <build>/<area>/<suite>.<test>,
// emptied (made when missing) before it is handed out.
std::filesystem::path FreshTestFolder(std::string_view area);

}  // namespace ZelTest
