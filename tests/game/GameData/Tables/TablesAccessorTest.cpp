// The process-wide accessor: one load, started early or on first use, and broken data
// stopping the start.
#include <gtest/gtest.h>

#include "GameData/TableLoader.h"
#include "GameData/Tables.h"
#include "TableTestSupport.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"

using namespace GameData;

namespace {

// SetUp resets only the counter. The registered builder captures the fixture, so it must not run
// once the test that registered it has ended.
class TablesAccessor : public ::testing::Test {
protected:
    void SetUp() override {
        builds = 0;
    }
    // A container at the address whose loads are counted.
    void RegisterCounted(std::shared_ptr<TableContainer> tables) {
        // The lambda holds its own shared_ptr, so the container lives as long as the builder. It
        // returns the same object on each run, which is why the tests can compare addresses.
        Engine::Addressables::RegisterBuilder<TableContainer>(Tables::Address, [this, tables] {
            ++builds;
            return tables;
        });
    }
    int builds = 0;
};

TEST_F(TablesAccessor, InstanceBeforePrewarmLoadsOnceAndALaterPrewarmDoesNothing) {
    auto tables = TableLoader::LoadContainerFromFolder(TableTest::ShippedFolder());
    RegisterCounted(tables);
    EXPECT_FALSE(Tables::IsLoadRequested());
    // With no Prewarm before it, Instance has to finish the load inside the call. Equal addresses
    // show that the built container itself is handed out and not a copy.
    EXPECT_EQ(&Tables::Instance(), tables.get());
    Tables::Prewarm();
    EXPECT_EQ(&Tables::Mission(), &tables->Mission);
    EXPECT_EQ(&Tables::Achievement(), &tables->Achievement);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(Engine::Addressables::PendingCount(), 0u);
}

TEST_F(TablesAccessor, PrewarmStartsTheLoadThatInstanceThenFinishes) {
    auto tables = TableLoader::LoadContainerFromFolder(TableTest::ShippedFolder());
    RegisterCounted(tables);
    Tables::Prewarm();
    // A repeated call must not queue a second load, so the pending count below stays at 1.
    Tables::Prewarm();
    EXPECT_TRUE(Tables::IsLoadRequested());
    EXPECT_EQ(Engine::Addressables::PendingCount(), 1u);
    // Prewarm only queues the work. The builder first runs when a table is asked for, here by
    // TowerFloor.
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(&Tables::TowerFloor(), &tables->TowerFloor);
    EXPECT_EQ(builds, 1);
}

TEST_F(TablesAccessor, LoadsTheShippedTablesFromTheAddressableAssets) {
    // This has to come before the first table access, because that access reads the files.
    Engine::Paths::SetAssetsFolder(std::string(ZEL_SOURCE_DIR) + "/assets");
    EXPECT_EQ(Tables::Mission().Count(), 61);
    EXPECT_EQ(Tables::Interior()[GameBase::CatType::Rock].Count(), 12);
    // The four tables screens hold are addressable too.
    auto diary = Engine::Addressables::LoadAssetAsync<CatDiaryTable>(Tables::CatDiaryTableAddress).WaitForCompletion();
    ASSERT_NE(diary, nullptr);
    EXPECT_EQ(diary->_data.size(), 15u);
    auto gifts = Engine::Addressables::LoadAssetAsync<GiftTable>(Tables::GiftTableAddress).WaitForCompletion();
    ASSERT_NE(gifts, nullptr);
    EXPECT_EQ((*gifts)[GameBase::GiftGrade::S].size(), 3u);
    EXPECT_NE(Engine::Addressables::LoadAssetAsync<TreasureTable>(Tables::TreasureTableAddress).WaitForCompletion(), nullptr);
    EXPECT_NE(Engine::Addressables::LoadAssetAsync<NonogramGalleryThemeList>(Tables::NonogramGalleryThemeListAddress)
                  .WaitForCompletion(),
              nullptr);
}

TEST_F(TablesAccessor, BrokenDataStopsTheStartWithItsMessage) {
    Engine::Addressables::RegisterBuilder<TableContainer>(Tables::Address, []() -> std::shared_ptr<TableContainer> {
        auto files = TableTest::ShippedFiles();
        // Indices count from 0, so entry 3 of the second cat's list is the row the message calls
        // Rock:03.
        files["Interior.json"]["Tables"][1]["Interiors"][3]["Price"] = 256;
        return TableTest::Load(files);
    });
    // The capture must exist before Instance runs, since the error is expected both in the log and
    // in the exception.
    Engine::LogCapture log;
    try {
        Tables::Instance();
        // FAIL records the failure and returns from the test, so the handler below does not
        // swallow it.
        FAIL() << "broken tables became the instance";
    } catch (const TableDataException& e) {
        EXPECT_NE(std::string(e.what()).find("Interior, row Rock:03: field \"Price\" is 256"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(log.Contains("Interior, row Rock:03"));
}

TEST_F(TablesAccessor, TestsInstallTheirOwnTables) {
    auto installed = Tables::LoadForTests(TableTest::ShippedFolder());
    EXPECT_EQ(&Tables::Instance(), installed.get());
    auto made = std::make_shared<TableContainer>();
    // Two default rows are enough: a count of 2 can only come from this container, which proves
    // that Install replaces tables already in place.
    made->Achievement._data.resize(2);
    Tables::Install(made);
    EXPECT_EQ(Tables::Achievement().Count(), 2);
    Tables::Prewarm();  // nothing to load
    EXPECT_EQ(Engine::Addressables::PendingCount(), 0u);
}

}  // namespace
