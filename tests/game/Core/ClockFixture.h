#pragma once
// Installs a manual wall clock for each test (Chrono reads its offset once per runtime).
#include <gtest/gtest.h>

#include <memory>

#include "Core/Chrono.h"
#include "Core/CultureInfo.h"
#include "Core/DateTimeFormatter.h"
#include "engine/Core/WallClock.h"

namespace CoreTest {

// 2023-07-15 12:00:00 UTC in Unix seconds.
inline constexpr double July15Noon = 1689422400.0;

class ClockFixture : public ::testing::Test {
protected:
    void SetUp() override { UseClock(July15Noon, 0); }
    void TearDown() override {
        Engine::WallClock::Set(nullptr);
        Core::DateTimeFormatter::SetYearFirstLanguageQuery(nullptr);
        Core::CultureInfo::ResetCurrent();
    }
    void UseClock(double utcSeconds, int standardOffset, int daylightExtra = 0) {
        Clock = std::make_shared<Engine::ManualWallClock>(utcSeconds, standardOffset);
        Clock->SetDaylightExtra(daylightExtra);
        Engine::WallClock::Set(Clock);
    }
    std::shared_ptr<Engine::ManualWallClock> Clock;
};

}  // namespace CoreTest
