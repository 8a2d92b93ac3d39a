#pragma once
// Installs a newer language pack published without an app update. The remote
// configuration names the pack; UpdateAsync downloads "<domain><name>.zip" on a
// worker thread, unpacks it into the persistent data folder, checks it, and then,
// back on the main thread, makes it the pack root and empties the pack cache.
//
// Files in the data folder for pack P: P (the installed pack), P.zip (the download)
// and P.tmp (the unpacked archive before it replaces P). Leftovers of a failed run
// are removed by the next one.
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

    // A pack name is one path component: [A-Za-z0-9._-]+, not "." or "..".
    static bool IsValidPackName(std::string_view packName);
    // Whether a folder holds a whole pack: every set's key file and its text file
    // in every language, and (with countTexts) no key file with more keys than its
    // text file has texts. `why` names the first fault.
    static bool CheckPackStructure(const std::filesystem::path& folder, std::string& why, bool countTexts = true);
};

}  // namespace Localization
