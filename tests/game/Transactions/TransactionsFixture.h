/*
 * Builds the surroundings that the transaction tests share. SetUp pins the clock, installs the
 * tables, empties the snapshot folder and hands one record, notifier, session store and save flag
 * to a new transactor, so a test sees the transactor's effects through the same shared objects.
 * TearDown takes the clock away and deletes the folder. A test may call the pair again by hand to
 * start each case from a new record.
 */
#pragma once
// A new player's record with the shipped tables, a fixed wall clock, a snapshot folder
// of the test's own, and a transactor wired to a notifier, a session store and a save
// flag.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "Core/Chrono.h"
#include "Framework/TransactionNotifier.h"
#include "GameBase/SaveFlag.h"
#include "GameData/Tables.h"
#include "GameModels/GameSnapshotIO.h"
#include "GameModels/UserData.h"
#include "GameServices/Transactor.h"
#include "engine/Core/Paths.h"
#include "engine/Core/WallClock.h"

namespace TransactionsTest {

// 2023-07-15 12:00:00 UTC.
inline constexpr double NowUnixSeconds = 1689422400.0;
// The same instant as NowUnixSeconds, counted from Unix second 1612137600: 1689422400 - 1612137600
// = 77284800.
inline constexpr std::uint32_t NowStandard = 1689422400u - 1612137600u;

class RecordFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Clock = std::make_shared<Engine::ManualWallClock>(NowUnixSeconds, 0);
        Engine::WallClock::Set(Clock);
        GameData::Tables::Install(GameData::Tables::LoadForTests(std::string(ZEL_SOURCE_DIR) + "/assets/Addressables/Tables"));
        _cache = std::filesystem::path(ZEL_BINARY_DIR) / "test-cache-tx" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by an earlier run that stopped before TearDown would otherwise still be
        // there.
        std::filesystem::remove_all(_cache);
        Engine::Paths::SetCacheFolder(_cache);

        // Created 1000 seconds before Now(), so the record's start and the test's present differ.
        Data = GameModels::UserData::CreateNewbie(Core::StandardTime(NowStandard - 1000));
        Notifier = std::make_shared<Framework::TransactionNotifier>();
        Session = std::make_shared<GameServices::SessionStore>();
        Flag = std::make_shared<GameBase::SaveFlag>();
        Tx = std::make_shared<GameServices::Transactor>();
        Tx->Construct(Data, Notifier, Session, Flag);
    }
    void TearDown() override {
        Engine::WallClock::Set(nullptr);
        std::filesystem::remove_all(_cache);
    }

    static Core::StandardTime Now() { return Core::StandardTime(NowStandard); }

    std::shared_ptr<Engine::ManualWallClock> Clock;
    std::shared_ptr<GameModels::UserData> Data;
    std::shared_ptr<Framework::TransactionNotifier> Notifier;
    std::shared_ptr<GameServices::SessionStore> Session;
    std::shared_ptr<GameBase::SaveFlag> Flag;
    std::shared_ptr<GameServices::Transactor> Tx;

private:
    std::filesystem::path _cache;
};

}  // namespace TransactionsTest
