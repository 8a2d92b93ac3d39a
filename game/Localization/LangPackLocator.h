#pragma once
// Chooses the root of the language pack: a downloaded pack folder named by the
// preference "LangPackRoot_" + application version when that folder exists, else
// the built-in pack "LangPack/" among the built-in resources. The version in the key
// means that after an app update the new built-in pack is used until a pack is
// installed for that version.
#include <filesystem>
#include <string>
#include <string_view>

#include "Localization/GameLanguage.h"
#include "Localization/ResourceProvider.h"

namespace Localization {

class LangPackLocator {
public:
    static constexpr std::string_view BuiltInRoot = "LangPack/";

    // The application's version text ("0.1.0").
    static std::string ApplicationVersion();
    // "LangPackRoot_" + ApplicationVersion().
    static std::string PrefKey();
    // The folder downloaded packs are installed in: "LangPacks" in the data folder.
    static std::filesystem::path PacksFolder();

    static ResourceProvider ResolveLocationForLanguage(GameLanguage language);
    // True with the stored root when it names an existing folder; a stored root
    // whose folder is gone is deleted from the preferences.
    static bool TryResolveDownloadedLangPackRoot(std::string& path);
    static void SetLangPackRoot(const std::string& root);
    // Deletes the preference and then the folder it names, but only a folder inside
    // PacksFolder(): whatever else the stored text names (the data folder, a save
    // file, a path leading out through a link) is left alone, and that is logged.
    static void DeleteLangPackRoot();
};

}  // namespace Localization
