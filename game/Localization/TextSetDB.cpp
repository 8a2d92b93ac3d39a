/*
 * Loads text sets on demand through the provider and keeps them in a state shared by all copies;
 * both Get overloads go through Find, which either returns the cached set or loads it.
 */
#include "Localization/TextSetDB.h"

#include "Core/Exceptions.h"

namespace Localization {

TextSetDB::TextSetDB(ResourceProvider provider) : _state(std::make_shared<State>(State{std::move(provider), {}})) {}

const ResourceProvider& TextSetDB::Provider() const {
    if (!_state) throw Core::InvalidOperationException("TextSetDB has no pack");
    return _state->Provider;
}

const TextSet& TextSetDB::Find(TextSetType textSetType) const {
    if (!_state) throw Core::InvalidOperationException("TextSetDB has no pack");
    auto& dict = _state->Dict;
    auto it = dict.find(textSetType);
    if (it != dict.end()) return it->second;
    TextSet loaded = _state->Provider.LoadTextSet(textSetType);  // throws before anything is cached
    // References to unordered_map values survive rehashing, so the returned reference stays valid
    // when further sets are added.
    return dict.emplace(textSetType, std::move(loaded)).first->second;
}

// Copies only the set's shared pointers, not its texts.
TextSet TextSetDB::Get(TextSetType textSetType) const { return Find(textSetType); }

std::string TextSetDB::Get(TextSetType textSetType, std::uint32_t textKey) const {
    std::string_view text;
    if (Find(textSetType).TryGet(textKey, text)) return std::string(text);
    return TextSetTypeUtils::ToStringFast(textSetType) + ":" + std::to_string(textKey);
}

}  // namespace Localization
