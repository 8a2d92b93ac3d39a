// libFuzzer target on the save loader: any byte string goes through UserData::Create,
// the path of a save file, a cloud copy or an archive read from outside. A refusal is
// an exception of the Core family; a crash, a sanitizer report, a leak or any other
// exception is a finding. A buffer that loads must also survive being written and read
// again, and its second writing must equal the first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <span>
#include <vector>

#include "GameData/Tables.h"
#include "GameModels/UserData.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace {
// Keeps the loaders' log lines off the console; emptied after every input.
Engine::LogCapture* Quiet = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static Engine::Runtime runtime;  // the engine world of the whole run
    // The repair pass reads the achievement table: the game's own.
    GameData::Tables::LoadForTests(ZEL_TABLES_DIR);
    static Engine::LogCapture quiet;
    Quiet = &quiet;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (Quiet) Quiet->Clear();
    std::shared_ptr<GameModels::UserData> record;
    try {
        record = GameModels::UserData::Create(std::span<const std::uint8_t>(data, size));
    } catch (const Core::Exception&) {
        return 0;
    }
    const std::vector<std::uint8_t> first = record->Flat();
    const auto again = GameModels::UserData::Create(first);
    if (again->Flat() != first) {
        std::fprintf(stderr, "a loaded save does not write back the same bytes\n");
        std::abort();
    }
    return 0;
}
