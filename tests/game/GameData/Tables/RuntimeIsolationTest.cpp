// The game's own state lives in the engine runtime's slots: a second runtime starts
// without the tables, language, culture and time factors the first one had.
#include <gtest/gtest.h>

#include <memory>

#include "Core/CultureInfo.h"
#include "Core/TimeScale.h"
#include "GameData/Tables.h"
#include "Localization/GameLanguage.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Core/Runtime.h"
#include "engine/Platform/SystemLanguage.h"
#include "support/TestRuntime.h"

namespace {

// Fills the slots of one runtime, lets it end, then looks for leftovers in the next.
TEST(GameRuntimeIsolation, ASecondRuntimeHasNoneOfTheFirstsGameState) {
    // The shared test runtime has to go first, because this test creates runtimes of its own.
    ZelTest::EndTestRuntime();
    // Held outside the block, so the tables outlive the first runtime. That they are no longer
    // installed must then come from the slot being gone, not from the object being destroyed.
    auto tables = std::make_shared<GameData::TableContainer>();
    {
        Engine::Runtime first;
        GameData::Tables::Install(tables);
        Engine::SystemLocale::SetLanguageOverride(Engine::SystemLanguage::German);
        Localization::LanguageProvider::SetLanguage(Localization::GameLanguage::Korean);
        Core::CultureInfo culture;
        culture.ShortDatePattern = "yyyy.MM.dd";
        Core::CultureInfo::SetCurrent(culture);
        Core::TimeScale::SetBase(0.25f);
        // Without proof that the first runtime really held the state, the checks on the second
        // would mean little.
        ASSERT_TRUE(GameData::Tables::IsLoadRequested());
        ASSERT_EQ(&GameData::Tables::Instance(), tables.get());
        ASSERT_EQ(Engine::Time::timeScale(), 0.25f);
    }
    Engine::Runtime second;
    EXPECT_FALSE(GameData::Tables::IsLoadRequested());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(std::string(Localization::LanguageProvider::_prefKey)));
    // A third language, so the answer can come neither from the saved Korean nor from the first
    // runtime's German override.
    Engine::SystemLocale::SetLanguageOverride(Engine::SystemLanguage::French);
    EXPECT_EQ(Localization::LanguageProvider::Language(), Localization::GameLanguage::French);
    EXPECT_NE(Core::CultureInfo::Current().ShortDatePattern, "yyyy.MM.dd");
    EXPECT_EQ(Core::TimeScale::Base(), 1.0f);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

}  // namespace
