/*
 * Holds one pack instance per runtime and builds it lazily. The accessors go through Current(),
 * which replaces an invalid instance with one for the stored language, so emptying the slot is
 * enough to make the next access resolve the root again.
 */
#include "Localization/LangPackCache.h"
#include "engine/Core/Runtime.h"

#include "Localization/LangPackLocator.h"

namespace Localization {

namespace {
// The language pack in use in the current runtime.
struct CacheSlot {
    LangPackCacheInstance Instance;
};
LangPackCacheInstance& Instance() { return Engine::Runtime::Current().Get<CacheSlot>().Instance; }
}  // namespace

// Members initialise in declaration order, so Provider is resolved before TextSetDB is built from
// it; keep that order in the struct.
LangPackCacheInstance::LangPackCacheInstance(GameLanguage language)
    : Language(language),
      Provider(LangPackLocator::ResolveLocationForLanguage(language)),
      TextSetDB(Provider) {}

LangPackCacheInstance& LangPackCache::Current() {
    LangPackCacheInstance& instance = Instance();
    if (!instance.IsValid()) instance = LangPackCacheInstance(LanguageProvider::Language());
    return instance;
}

GameLanguage LangPackCache::Language() { return Current().Language; }
ResourceProvider LangPackCache::Provider() { return Current().Provider; }
const TextSetDB& LangPackCache::TextSetDB() { return Current().TextSetDB; }

void LangPackCache::ClearCache(GameLanguage language) { Instance() = LangPackCacheInstance(language); }
void LangPackCache::ClearCache() { Instance() = LangPackCacheInstance(); }

}  // namespace Localization
