/*
 * Brings a named pack onto the disk and makes it the current one. UpdateAsync vets the name and
 * reuses an intact installed folder; otherwise it starts one worker that runs Install. The
 * worker's outcome travels through a mutex-guarded queue, which a frame loop handler drains, and
 * Finish then joins the thread, clears the busy flag and switches root and cache. Preferences and
 * cache are thus touched outside the worker, which handles only files.
 */
#include "Localization/LanguageDeferredUpdater.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "Core/DebugLogger.h"
#include "Localization/GameLanguage.h"
#include "Localization/LangPackCache.h"
#include "Localization/LangPackLocator.h"
#include "Localization/TextArray.h"
#include "Localization/TextSet.h"
#include "Localization/TextSetType.h"
#include "engine/Core/Files.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Paths.h"
#include "engine/Platform/WebClient.h"
#include "engine/Platform/ZipArchive.h"
#include "engine/Core/Runtime.h"

#ifndef ZEL_LANGPACK_DOMAIN
#define ZEL_LANGPACK_DOMAIN "https://storage.zelmora.invalid/langpacks/"
#endif

namespace Localization {

namespace fs = std::filesystem;

namespace {

const Core::DebugLogger& Logger() {
    static const Core::DebugLogger logger("LanguageDeferredUpdater");
    return logger;
}

struct Outcome {
    bool Ok = false;
    std::string Why;
};

// The state shared with the worker, one per runtime. Set and read on the main thread,
// except the outcome, which the worker hands over under the mutex.
struct State {
    // True from just before the worker starts until Finish. It keeps a second run from writing the
    // same .zip and .tmp files.
    std::atomic<bool> Processing{false};
    std::atomic<bool> ShuttingDown{false};
    std::mutex Mutex;
    // Guarded by Mutex, like the queue.
    std::string Domain = ZEL_LANGPACK_DOMAIN;
    std::thread Worker;
    std::deque<std::function<void()>> MainThreadQueue;
    Engine::FrameLoop::HandlerId Pump = 0;

    // When the runtime ends a running download is cut off rather than waited for.
    ~State() {
        // The flag must be set before the join, or the join would wait for the whole download.
        // Joining in the destructor body also keeps the mutex, queue and flag alive for as long as
        // the worker can use them.
        ShuttingDown.store(true);
        if (Worker.joinable()) Worker.join();
    }
};

State& S() { return Engine::Runtime::Current().Get<State>(); }

void PostToMainThread(std::function<void()> fn) {
    std::lock_guard lock(S().Mutex);
    S().MainThreadQueue.push_back(std::move(fn));
    Engine::FrameLoop::Main().WakeFromAnyThread();
}

void DrainMainThreadQueue() {
    std::deque<std::function<void()>> run;
    {
        std::lock_guard lock(S().Mutex);
        // Tasks run after the lock is released, so one may post again or call Domain() without
        // locking the mutex twice. Anything posted meanwhile waits for the next drain.
        run.swap(S().MainThreadQueue);
    }
    for (auto& fn : run) fn();
}

void EnsurePump() {
    // Zero means not registered yet, so repeated updates add the handler once.
    if (S().Pump == 0) S().Pump = Engine::FrameLoop::Main().Add(Engine::FramePhase::Tasks, DrainMainThreadQueue);
}

void RemoveQuietly(const fs::path& p) {
    // The error is dropped on purpose: a path that does not exist is the normal case here.
    std::error_code ec;
    fs::remove_all(p, ec);
}

// Gives roots one spelling, so that UsePack can compare the stored text with a new root directly.
std::string WithSlash(const fs::path& p) {
    std::string s = p.string();
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

// Makes the pack at `folder` the pack root, when it is not already.
void UsePack(const fs::path& folder) {
    const std::string root = WithSlash(folder);
    std::string current;
    // Returning here keeps the loaded sets, and references to them, when nothing would change.
    if (LangPackLocator::TryResolveDownloadedLangPackRoot(current) && current == root) return;
    LangPackLocator::SetLangPackRoot(root);
    LangPackCache::ClearCache();
}

// Steps run on the worker thread: they touch only the pack's files.
Outcome Install(const std::string& url, const fs::path& pack) {
    // The suffix is appended to the text because pack names may contain dots: "1.2" becomes
    // "1.2.zip", where replace_extension would give "1.zip".
    const fs::path zip = pack.string() + ".zip";
    const fs::path temp = pack.string() + ".tmp";
    std::error_code ec;
    fs::create_directories(pack.parent_path(), ec);
    RemoveQuietly(zip);

    Engine::WebRequestOptions options;
    // These bound the connection and a stalled transfer; no limit on the total time is set here,
    // since a large pack may take long on a slow link.
    options.ConnectTimeoutSeconds = 15;
    options.LowSpeedBytesPerSecond = 1;
    options.LowSpeedSeconds = 30;
    // The worker keeps a pointer into State; it stays valid because ~State joins the thread before
    // the flag is destroyed.
    options.Cancel = &S().ShuttingDown;
    const Engine::WebResult download = Engine::WebClient::DownloadToFile(url, zip, options);
    if (!download.Ok) {
        RemoveQuietly(zip);
        return {false, "download of " + url + " failed: " + download.Error};
    }

    // Files left by an interrupted run would otherwise mix with the new ones and could hide a gap
    // from the check below.
    RemoveQuietly(temp);
    const Engine::ZipResult unzip = Engine::ZipArchive::ExtractAll(zip, temp);
    RemoveQuietly(zip);
    if (!unzip.Ok) {
        RemoveQuietly(temp);
        return {false, "archive refused: " + unzip.Error};
    }
    std::string why;
    // Runs the full check, texts counted, while the old pack is still in place, so a bad archive
    // never replaces a good folder.
    if (!LanguageDeferredUpdater::CheckPackStructure(temp, why)) {
        RemoveQuietly(temp);
        return {false, "incomplete pack: " + why};
    }

    // A directory cannot be renamed over a non-empty one, so the old pack has to go first. The
    // temporary folder sits beside the target, which lets the rename move it without copying
    // files.
    fs::remove_all(pack, ec);
    if (ec) {
        RemoveQuietly(temp);
        return {false, "cannot remove the old " + pack.string() + ": " + ec.message()};
    }
    fs::rename(temp, pack, ec);
    if (ec) {
        RemoveQuietly(temp);
        return {false, "cannot move the pack into " + pack.string() + ": " + ec.message()};
    }
    Engine::Files::SyncFolder(pack.parent_path());
    return {true, {}};
}

void Finish(const fs::path& pack, const Outcome& outcome) {
    // Posting the outcome is the worker's last step, so this join is short. It must precede the
    // clearing of the flag, which allows a new worker to be assigned.
    if (S().Worker.joinable()) S().Worker.join();
    S().Processing.store(false);
    if (!outcome.Ok) {
        Logger().Error("language pack " + pack.filename().string() + " not installed; " + outcome.Why);
        return;
    }
    // Unlike UsePack, this clears the cache even when the root text is unchanged, because the
    // files under that root have just been replaced.
    LangPackLocator::SetLangPackRoot(WithSlash(pack));
    LangPackCache::ClearCache();
    Logger().Info("language pack " + pack.filename().string() + " installed");
}

}  // namespace

bool LanguageDeferredUpdater::IsValidPackName(std::string_view packName) {
    if (packName.empty() || packName == "." || packName == "..") return false;
    // The download and the unpacked archive of pack P are P.zip and P.tmp beside it.
    if (packName.ends_with(".zip") || packName.ends_with(".tmp")) return false;
    for (char c : packName) {
        // Explicit ranges keep the answer independent of the locale. Separators and colons fail,
        // so the name cannot lead to another folder.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Stops at the first fault; `why` is written only when the result is false.
bool LanguageDeferredUpdater::CheckPackStructure(const fs::path& folder, std::string& why, bool countTexts) {
    std::error_code ec;
    for (const auto& set : TextSetTypeUtils::All) {
        const fs::path keyFile = folder / "_TextSets" / (std::string(set.Name) + ".bin");
        if (!fs::is_regular_file(keyFile, ec)) {
            why = "missing " + keyFile.lexically_relative(folder).string();
            return false;
        }
        const auto keyBytes = fs::file_size(keyFile, ec);
        if (ec) {
            why = "cannot read " + keyFile.lexically_relative(folder).string();
            return false;
        }
        // A key takes 4 bytes, so a file of 400 bytes holds 100 keys.
        const std::uintmax_t keys = keyBytes / 4;
        if (countTexts) {
            // The lookup finds keys by binary search: they must be in strictly ascending order.
            const auto bytes = Engine::Files::ReadAllBytes(keyFile);
            if (!bytes) {
                why = "cannot read " + keyFile.lexically_relative(folder).string();
                return false;
            }
            const std::vector<std::uint32_t> sorted = TextSet::ConvertBytesToTextKeys(*bytes);
            for (std::size_t i = 1; i < sorted.size(); ++i) {
                // Duplicates fail too: for keys 5, 9, 9 the check stops at position 2. Files with
                // no key or one key pass.
                if (sorted[i] > sorted[i - 1]) continue;
                why = keyFile.lexically_relative(folder).string() + " is not in ascending order: key " +
                      std::to_string(sorted[i]) + " at position " + std::to_string(i) + " follows " +
                      std::to_string(sorted[i - 1]);
                return false;
            }
        }
        for (std::string_view language : GameLanguageUtils::MemberNames) {
            const fs::path textFile = folder / std::string(language) / (std::string(set.Name) + ".txt");
            if (!fs::is_regular_file(textFile, ec)) {
                why = "missing " + textFile.lexically_relative(folder).string();
                return false;
            }
            // The quick check needs only the file's presence and skips reading it.
            if (!countTexts) continue;
            auto text = Engine::Files::ReadAllText(textFile);
            if (!text) {
                why = "cannot read " + textFile.lexically_relative(folder).string();
                return false;
            }
            // Split returns at least one piece, so an empty text file still counts as one text.
            // Surplus texts are accepted; surplus keys are not.
            const std::size_t texts = TextArray::Split(SkipUtf8Bom(*text)).size();
            if (keys > texts) {
                why = textFile.lexically_relative(folder).string() + " has " + std::to_string(texts) +
                      " texts for " + std::to_string(keys) + " keys";
                return false;
            }
        }
    }
    return true;
}

std::string LanguageDeferredUpdater::Domain() {
    std::lock_guard lock(S().Mutex);
    return S().Domain;
}

void LanguageDeferredUpdater::SetDomain(std::string domain) {
    std::lock_guard lock(S().Mutex);
    S().Domain = std::move(domain);
}

bool LanguageDeferredUpdater::IsProcessing() { return S().Processing.load(); }

void LanguageDeferredUpdater::UpdateAsync(const std::string& packName) {
    if (!IsValidPackName(packName)) {
        Logger().Error("refused language pack name \"" + packName + "\"");
        return;
    }
    const fs::path pack = LangPackLocator::PacksFolder() / packName;
    std::error_code ec;
    // symlink_status does not follow links, so a link to a folder is not taken for a folder and is
    // refused below. A missing path passes both tests and leads to the download.
    const fs::file_status status = fs::symlink_status(pack, ec);
    if (fs::exists(status) && !fs::is_directory(status)) {
        // Only this updater puts anything here, and only pack folders: something else
        // (a file, a link) is not removed to make room.
        Logger().Error("refused language pack " + packName + ": " + pack.string() + " exists and is not a pack folder");
        return;
    }
    if (fs::is_directory(status)) {
        // Installed already (perhaps by an earlier version of the app, whose root
        // preference does not carry over): use it when its files are all there.
        // Its texts were counted when it was installed.
        std::string why;
        if (CheckPackStructure(pack, why, false)) {
            UsePack(pack);
            return;
        }
        Logger().Error("installed language pack " + packName + " is damaged (" + why + "); downloading it again");
    }
    // A request made during a download is dropped, not queued. Separate load and store are enough
    // because a single thread runs this code.
    if (S().Processing.load()) return;
    S().Processing.store(true);
    EnsurePump();
    // Assigning to a std::thread that is still joinable terminates the program.
    if (S().Worker.joinable()) S().Worker.join();
    // Built before the thread starts and captured by value, so a later SetDomain does not affect a
    // running download.
    const std::string url = Domain() + packName + ".zip";
    try {
        S().Worker = std::thread([url, pack] {
            Outcome outcome;
            // An exception leaving a thread function would terminate the program; here it becomes
            // a failed outcome that Finish logs.
            try {
                outcome = Install(url, pack);
            } catch (const std::exception& e) {
                outcome = {false, e.what()};
            }
            PostToMainThread([pack, outcome] { Finish(pack, outcome); });
        });
    } catch (const std::system_error& e) {
        // No Finish will come without a worker, so the flag is reset here; otherwise later
        // downloads would be turned away.
        S().Processing.store(false);
        Logger().Error("language pack " + packName + " not installed; no worker thread: " + e.what());
    }
}

}  // namespace Localization
