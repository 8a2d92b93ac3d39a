#pragma once
// The game's private temporary folder, "Zelmora_Temp" in the engine's temporary cache
// folder, and fresh file names inside it: eight characters from A-Z and 0-9, no
// extension. The folder left by an earlier run is removed, with everything in it, at
// the first Get of this run (not at launch): the folder is set up once per
// Engine::Runtime. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "Core/DebugLogger.h"

namespace Engine {
class IRandomSource;
}

namespace Framework {

class TempPath {
public:
    static inline const Core::DebugLogger Logger{"TempPath"};
    static constexpr int TempFileNameLength = 8;

    // A path inside the temporary folder at which no file exists yet. A name that is
    // taken is drawn once more; a second taken name is deleted and used.
    static std::string Get();
    // The folder, without a trailing separator (sets it up on first use).
    static const std::string& Root();

    // The names come from a generator seeded from the operating system, so two runs
    // (or two processes) do not draw the same names. Tests may replace it; null
    // restores a freshly seeded one.
    static void SetRandomSourceForTests(std::shared_ptr<Engine::IRandomSource> source);

private:
    static void SetUp();
};

}  // namespace Framework
