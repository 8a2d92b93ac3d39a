#include "Localization/LangPackLocator.h"

#include <filesystem>
#include <system_error>

#include "engine/Core/PlayerPrefs.h"

#ifndef ZEL_APP_VERSION
#define ZEL_APP_VERSION "0.0.0"
#endif

namespace Localization {

namespace fs = std::filesystem;

std::string LangPackLocator::ApplicationVersion() { return ZEL_APP_VERSION; }

std::string LangPackLocator::PrefKey() { return "LangPackRoot_" + ApplicationVersion(); }

ResourceProvider LangPackLocator::ResolveLocationForLanguage(GameLanguage language) {
    std::string root;
    if (TryResolveDownloadedLangPackRoot(root)) return ResourceProvider(root, language, false);
    return ResourceProvider(std::string(BuiltInRoot), language, true);
}

bool LangPackLocator::TryResolveDownloadedLangPackRoot(std::string& path) {
    const std::string key = PrefKey();
    std::string stored = Engine::PlayerPrefs::GetString(key);
    if (stored.empty()) return false;
    std::error_code ec;
    if (fs::is_directory(fs::path(stored), ec)) {
        path = std::move(stored);
        return true;
    }
    Engine::PlayerPrefs::DeleteKey(key);
    return false;
}

void LangPackLocator::SetLangPackRoot(const std::string& root) { Engine::PlayerPrefs::SetString(PrefKey(), root); }

void LangPackLocator::DeleteLangPackRoot() {
    const std::string key = PrefKey();
    std::string stored = Engine::PlayerPrefs::GetString(key);
    if (stored.empty()) return;
    Engine::PlayerPrefs::DeleteKey(key);
    std::error_code ec;
    fs::remove_all(fs::path(stored), ec);
}

}  // namespace Localization
