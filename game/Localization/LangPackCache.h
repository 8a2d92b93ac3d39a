#pragma once
// The language pack of the current language, through which every text lookup goes.
// Built on first use for the stored language; rebuilt at once on a language change,
// emptied when a new pack is installed (rebuilt on next use, re-resolving the root).
#include "Localization/GameLanguage.h"
#include "Localization/ResourceProvider.h"
#include "Localization/TextSetDB.h"

namespace Localization {

struct LangPackCacheInstance {
    GameLanguage Language = GameLanguageUtils::Invalid;
    ResourceProvider Provider;
    Localization::TextSetDB TextSetDB;

    LangPackCacheInstance() = default;
    explicit LangPackCacheInstance(GameLanguage language);
    bool IsValid() const { return TextSetDB.IsValid(); }
};

class LangPackCache {
public:
    static GameLanguage Language();
    static ResourceProvider Provider();
    // The current pack's sets. The reference lasts until the next ClearCache; a copy
    // shares the loaded sets and keeps them alive.
    static const Localization::TextSetDB& TextSetDB();

    // Replaces the instance at once with one for `language`.
    static void ClearCache(GameLanguage language);
    // Empties the instance; the next access rebuilds it for the stored language.
    static void ClearCache();

private:
    static LangPackCacheInstance& Current();
};

}  // namespace Localization
