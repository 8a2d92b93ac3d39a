#pragma once
// The text sets of one pack and language, loaded on first use and kept. A value
// type: copies share the cache, so a set loaded through any copy serves them all.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "Localization/ResourceProvider.h"
#include "Localization/TextKey.h"
#include "Localization/TextSet.h"

namespace Localization {

class TextSetDB {
public:
    // An invalid database (no cache).
    TextSetDB() = default;
    explicit TextSetDB(ResourceProvider provider);

    bool IsValid() const { return _state != nullptr; }
    // The pack's provider; throws when the database is invalid.
    const ResourceProvider& Provider() const;

    // The set, loaded through the provider on first request. A failed load throws
    // the reader's error and caches nothing, so the next request tries again.
    TextSet Get(TextSetType textSetType) const;
    // The text of a key; a miss answers "<set name>:<decimal key>" (not logged).
    std::string Get(TextSetType textSetType, std::uint32_t textKey) const;
    std::string Get(const TextKey& key) const { return Get(key.TextSetType, key.TextSubKey); }
    template <TextKeyEnum E>
    std::string Get(E key) const {
        return Get(SetOf<E>(), ToKey(key));
    }

private:
    const TextSet& Find(TextSetType textSetType) const;

    // Shared by copies: the provider and the loaded sets.
    struct State {
        ResourceProvider Provider;
        std::unordered_map<TextSetType, TextSet> Dict;
    };
    std::shared_ptr<State> _state;
};

}  // namespace Localization
