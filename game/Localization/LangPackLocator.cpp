/*
 * Decides where a pack is read from and manages the preference behind that choice. Resolving a
 * language tries the stored root first and falls back to the built-in one, and a stale preference
 * is dropped on the way.
 */
#include "Localization/LangPackLocator.h"

#include <filesystem>
#include <system_error>

#include "Core/DebugLogger.h"
#include "engine/Core/Paths.h"
#include "engine/Core/PlayerPrefs.h"

#ifndef ZEL_APP_VERSION
#define ZEL_APP_VERSION "0.0.0"
#endif

namespace Localization {

namespace fs = std::filesystem;

std::string LangPackLocator::ApplicationVersion() { return ZEL_APP_VERSION; }

std::string LangPackLocator::PrefKey() { return "LangPackRoot_" + ApplicationVersion(); }

fs::path LangPackLocator::PacksFolder() { return Engine::Paths::DataFolder() / "LangPacks"; }

ResourceProvider LangPackLocator::ResolveLocationForLanguage(GameLanguage language) {
    std::string root;
    if (TryResolveDownloadedLangPackRoot(root)) return ResourceProvider(root, language, false);
    return ResourceProvider(std::string(BuiltInRoot), language, true);
}

// `path` is written only on success; on false the caller's string is untouched.
bool LangPackLocator::TryResolveDownloadedLangPackRoot(std::string& path) {
    const std::string key = PrefKey();
    std::string stored = Engine::PlayerPrefs::GetString(key);
    if (stored.empty()) return false;
    std::error_code ec;
    // The error_code overload does not throw: a folder that cannot be examined counts as gone.
    if (fs::is_directory(fs::path(stored), ec)) {
        path = std::move(stored);
        return true;
    }
    Engine::PlayerPrefs::DeleteKey(key);
    return false;
}

// Changes the preference only. A cached instance keeps its old root until LangPackCache is
// cleared.
void LangPackLocator::SetLangPackRoot(const std::string& root) { Engine::PlayerPrefs::SetString(PrefKey(), root); }

void LangPackLocator::DeleteLangPackRoot() {
    const std::string key = PrefKey();
    std::string stored = Engine::PlayerPrefs::GetString(key);
    if (stored.empty()) return;
    Engine::PlayerPrefs::DeleteKey(key);
    // Links resolved, the folder must lie strictly inside the packs folder.
    std::error_code ec;
    // weakly_canonical accepts a path whose tail does not exist. After an error the later steps
    // yield empty paths, which the test below refuses.
    const fs::path packs = fs::weakly_canonical(PacksFolder(), ec);
    const fs::path target = ec ? fs::path() : fs::weakly_canonical(fs::path(stored), ec);
    const fs::path inside = ec ? fs::path() : target.lexically_relative(packs);
    // With packs at /d/LangPacks, /d/LangPacks/a gives "a" and passes, /d/save gives "../save" and
    // is refused, and the packs folder itself gives "." and is refused.
    const bool isInside = !packs.empty() && fs::path(stored).is_absolute() && !inside.empty() && inside != "." &&
                          *inside.begin() != "..";
    if (!isInside) {
        static const Core::DebugLogger logger("LangPackLocator");
        logger.Error("not deleting \"" + stored + "\": it is not a folder in " + PacksFolder().string());
        return;
    }
    fs::remove_all(target, ec);
}

}  // namespace Localization
