#pragma once
// Installs a newer language pack published without an app update. The remote
// configuration names the pack; UpdateAsync downloads "<domain><name>.zip" on a
// worker thread, unpacks it into the packs folder ("LangPacks" in the persistent
// data folder, LangPackLocator::PacksFolder), checks it, and then, back on the main
// thread, makes it the pack root and empties the pack cache.
//
// Files in the packs folder for pack P: P (the installed pack), P.zip (the download)
// and P.tmp (the unpacked archive before it replaces P). Leftovers of a failed run
// are removed by the next one. The packs live in a folder of their own so that no
// pack name can reach the game's other files; something at P that is not a folder
// is refused, never removed.
//
// Any failure leaves the current pack in use and is logged. The main thread
// finishes a run in the frame loop's task phase.
#include <filesystem>
#include <string>
#include <string_view>

namespace Localization {

class LanguageDeferredUpdater {
public:
    // Starts an update and returns at once. Nothing is reported to the caller.
    static void UpdateAsync(const std::string& packName);
    // True from the start of a download until the main thread has finished it.
    static bool IsProcessing();

    // The base address of the storage endpoint (a build setting, ending in "/").
    static std::string Domain();
    static void SetDomain(std::string domain);

    // A pack name is one path component: [A-Za-z0-9._-]+, not "." or "..", not
    // ending in ".zip" or ".tmp".
    static bool IsValidPackName(std::string_view packName);
    // Whether a folder holds a whole pack: every set's key file and its text file
    // in every language, and (with countTexts, the check of a new pack) every key
    // file in strictly ascending order and none with more keys than its text file
    // has texts. `why` names the first fault.
    static bool CheckPackStructure(const std::filesystem::path& folder, std::string& why, bool countTexts = true);
};

}  // namespace Localization
