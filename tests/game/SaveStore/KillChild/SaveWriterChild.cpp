// The writer of the kill test: loads the record from the data folder and saves it
// again and again, each time with one more gold, through the save store. After each
// save returns it writes the gold it saved (4 bytes) to stdout, so the test knows the
// newest record that must survive a kill.
//   SaveWriterChild <data folder> <cache folder>
// Exit codes: 3 no record to load, 4 a save failed.
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <memory>

#include "GameData/TableContainer.h"
#include "GameData/Tables.h"
#include "GameServices/UserDataIO.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Runtime.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    Engine::Runtime runtime;  // the engine world of this writer
    Engine::Log::SetConsoleEnabled(false);
    Engine::Paths::SetDataFolder(argv[1]);
    Engine::Paths::SetCacheFolder(argv[2]);
    // The repair pass after a load reads the achievement table.
    auto tables = std::make_shared<GameData::TableContainer>();
    for (int k = 0; k < 8; ++k) {
        GameData::AchievementInfo row;
        row.Key = static_cast<GameBase::AchievementKey>(k);
        row.Is5 = k == 1 || k == 3 || k == 7;
        tables->Achievement._data.push_back(row);
    }
    GameData::Tables::Install(tables);

    using GameServices::UserDataIO;
    std::shared_ptr<GameModels::UserData> record;
    if (!UserDataIO::TryLoad(UserDataIO::GetDefaultDataPath(), UserDataIO::GetDefaultArchiveDir(), record)) return 3;
    std::uint32_t gold = static_cast<std::uint32_t>(record->Wallet->Gold().Raw());
    try {
        for (;;) {
            ++gold;
            record->Wallet->SetGold(GameBase::Gold(static_cast<int>(gold)));
            UserDataIO::Save(UserDataIO::GetDefaultDataPath(), UserDataIO::GetDefaultArchiveDir(), *record);
            if (::write(1, &gold, sizeof gold) != static_cast<ssize_t>(sizeof gold)) return 5;
        }
    } catch (const std::exception&) {
        return 4;
    }
}
