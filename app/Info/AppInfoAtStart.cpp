// Linked into the test and benchmark programs, whose main() is not the game's: gives
// the engine zelmora's name and asset folders before main() runs.
#include "Info/ZelmoraAppInfo.h"

namespace {
const bool g_given = (Engine::AppInfo::Set(Zelmora::MakeAppInfo()), true);
}  // namespace
