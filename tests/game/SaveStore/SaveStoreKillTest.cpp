// The kill test: a child process saves records in a loop and is killed at random
// moments, 200 times; after every kill the store loads a whole record, the newest one
// the child finished or the one it was writing.
#include <gtest/gtest.h>

#include "GameServices/UserDataIO.h"
#include "KillHarness.h"
#include "SaveStoreSupport.h"
#include "engine/Core/Log.h"

using namespace SaveStoreSupport;
using GameServices::UserDataIO;

namespace {
class SaveStoreKillTest : public StoreFixture {};
}  // namespace

TEST_F(SaveStoreKillTest, EveryKillLeavesALoadableRecordOldOrNew) {
    Engine::LogCapture quiet;  // repairs after kills log errors, as they should
    auto first = RecordWithGold(1000);
    UserDataIO::Save(UserDataIO::GetDefaultDataPath(), UserDataIO::GetDefaultArchiveDir(), *first);

    const auto result = KillHarness::Run(ZEL_SAVE_WRITER_CHILD, 200, 20240517u);
    EXPECT_EQ(result.Failure, "");
    EXPECT_EQ(result.Kills, 200);
    EXPECT_GE(result.KillsMidRun, 150) << "most kills land while the child is saving";
}
