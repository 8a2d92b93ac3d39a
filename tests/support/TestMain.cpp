// The main() of every test program: GoogleTest with one Engine::Runtime per test.
#include <gtest/gtest.h>
#include "engine/Core/Runtime.h"

#include <cstring>
#include <optional>

#include "support/TestRuntime.h"

#include <string>

namespace {

std::optional<Engine::Runtime>& Current() {
    static std::optional<Engine::Runtime> runtime;
    return runtime;
}

class RuntimePerTest : public ::testing::EmptyTestEventListener {
    // Called before the fixture is made and after it is destroyed.
    void OnTestStart(const ::testing::TestInfo&) override { Current().emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override { Current().reset(); }
};

}  // namespace

namespace ZelTest {

Engine::Runtime& TestRuntime() {
    if (!Current()) return Engine::Runtime::Current();  // throws: none is current
    return *Current();
}

void EndTestRuntime() { Current().reset(); }

Engine::Runtime& RestartTestRuntime() {
    Current().reset();
    return Current().emplace();
}

}  // namespace ZelTest

int main(int argc, char** argv) {
    // The child process of a death test runs one test with the listeners silenced: it
    // gets its runtime here.
    bool deathTestChild = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0) deathTestChild = true;
    ::testing::InitGoogleTest(&argc, argv);
    if (deathTestChild) Current().emplace();
    ::testing::UnitTest::GetInstance()->listeners().Append(new RuntimePerTest);
    return RUN_ALL_TESTS();
}

namespace ZelTest {

std::filesystem::path FreshTestFolder(std::string_view area) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("NoTest");
    auto folder = std::filesystem::path(ZEL_BINARY_DIR) / std::string(area) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace ZelTest
