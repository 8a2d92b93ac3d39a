#include "Localization/LangPackCache.h"

#include "Localization/LangPackLocator.h"

namespace Localization {

namespace {
LangPackCacheInstance g_instance;
}

LangPackCacheInstance::LangPackCacheInstance(GameLanguage language)
    : Language(language),
      Provider(LangPackLocator::ResolveLocationForLanguage(language)),
      TextSetDB(Provider) {}

LangPackCacheInstance& LangPackCache::Current() {
    if (!g_instance.IsValid()) g_instance = LangPackCacheInstance(LanguageProvider::Language());
    return g_instance;
}

GameLanguage LangPackCache::Language() { return Current().Language; }
ResourceProvider LangPackCache::Provider() { return Current().Provider; }
const TextSetDB& LangPackCache::TextSetDB() { return Current().TextSetDB; }

void LangPackCache::ClearCache(GameLanguage language) { g_instance = LangPackCacheInstance(language); }
void LangPackCache::ClearCache() { g_instance = LangPackCacheInstance(); }

}  // namespace Localization
