#include "Localization/TextSetDB.h"

#include "Core/Exceptions.h"

namespace Localization {

TextSetDB::TextSetDB(ResourceProvider provider)
    : _provider(std::move(provider)), _dict(std::make_shared<std::unordered_map<TextSetType, TextSet>>()) {}

const TextSet& TextSetDB::Find(TextSetType textSetType) const {
    if (!_dict) throw Core::InvalidOperationException("TextSetDB has no pack");
    auto it = _dict->find(textSetType);
    if (it != _dict->end()) return it->second;
    TextSet loaded = _provider.LoadTextSet(textSetType);  // throws before anything is cached
    return _dict->emplace(textSetType, std::move(loaded)).first->second;
}

TextSet TextSetDB::Get(TextSetType textSetType) const { return Find(textSetType); }

std::string TextSetDB::Get(TextSetType textSetType, std::uint32_t textKey) const {
    std::string_view text;
    if (Find(textSetType).TryGet(textKey, text)) return std::string(text);
    return TextSetTypeUtils::ToStringFast(textSetType) + ":" + std::to_string(textKey);
}

}  // namespace Localization
