/*
 * Decodes a set's key file and text file into two parallel arrays and answers lookups by binary
 * search. The loaders read both files, turn the key bytes into numbers, split the text into lines
 * and hand both to the constructor. Every lookup then goes through IndexOf, which relies on the
 * keys being in ascending order.
 */
#include "Localization/TextSet.h"

#include <algorithm>

#include "Core/DebugLogger.h"
#include "Localization/ResourceProvider.h"
#include "engine/Core/Files.h"

namespace Localization {

namespace {
const Core::DebugLogger& Logger() {
    static const Core::DebugLogger logger("TextSet");
    return logger;
}
}  // namespace

// Neither the order nor the lengths are checked here. Unsorted keys would make the binary search
// miss keys that are present; differing lengths are handled in IndexOf.
TextSet::TextSet(std::vector<std::uint32_t> textKeys, std::vector<std::string> texts)
    : _textKeys(std::make_shared<const std::vector<std::uint32_t>>(std::move(textKeys))),
      _texts(std::make_shared<const std::vector<std::string>>(std::move(texts))) {}

std::span<const std::uint32_t> TextSet::TextKeys() const {
    return _textKeys ? std::span<const std::uint32_t>(*_textKeys) : std::span<const std::uint32_t>();
}

std::span<const std::string> TextSet::Texts() const {
    return _texts ? std::span<const std::string>(*_texts) : std::span<const std::string>();
}

std::ptrdiff_t TextSet::IndexOf(std::uint32_t key) const {
    if (!_textKeys || !_texts) return -1;
    const auto& keys = *_textKeys;
    auto it = std::lower_bound(keys.begin(), keys.end(), key);
    // lower_bound stops at the first key not below the one sought: with keys 10, 20, 30 a search
    // for 25 lands on 30, and this comparison turns that into a miss.
    if (it == keys.end() || *it != key) return -1;
    const auto index = it - keys.begin();
    // A key file longer than its text file: the key has no text.
    if (static_cast<std::size_t>(index) >= _texts->size()) return -1;
    return index;
}

bool TextSet::TryGet(std::uint32_t key, std::string_view& text) const {
    const auto index = IndexOf(key);
    if (index < 0) {
        text = {};
        return false;
    }
    // The view points into the shared array, so it is valid only while some copy of this set is
    // alive.
    text = (*_texts)[static_cast<std::size_t>(index)];
    return true;
}

bool TextSet::Contains(std::uint32_t key) const { return IndexOf(key) >= 0; }

std::string TextSet::operator[](std::uint32_t key) const {
    std::string_view text;
    if (TryGet(key, text)) return std::string(text);
    Logger().Error("주어진 키를 찾을 수 없습니다: " + std::to_string(key));
    return std::to_string(key);
}

std::vector<std::uint32_t> TextSet::ConvertBytesToTextKeys(std::span<const std::uint8_t> bytes) {
    // The division drops an incomplete last key: 10 bytes give 2 keys.
    std::vector<std::uint32_t> keys(bytes.size() / 4);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::uint8_t* p = bytes.data() + 4 * i;
        // Assembled byte by byte, so the result depends on neither the machine's byte order nor
        // alignment: bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
        keys[i] = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                  (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    return keys;
}

TextSet TextSet::ReadFromFile(const std::filesystem::path& textKeyPath, const std::filesystem::path& textPath) {
    auto text = Engine::Files::ReadAllText(textPath);
    // This set holds empty arrays rather than null ones, so IsInvalid answers false although every
    // lookup misses.
    if (!text) return TextSet({}, {});
    auto keyBytes = Engine::Files::ReadAllBytes(textKeyPath);
    if (!keyBytes) throw LangPackReadError("cannot read " + textKeyPath.string());
    // The byte order mark has to go before the split, or it would become part of the first text.
    return TextSet(ConvertBytesToTextKeys(*keyBytes), TextArray::Split(SkipUtf8Bom(*text)));
}

TextSet TextSet::ReadFromResources(const std::string& textKeyPath, const std::string& textPath) {
    auto text = ResourceProvider::ReadBuiltInResource(textPath);
    if (!text) return TextSet({}, {});
    auto keyBytes = ResourceProvider::ReadBuiltInResource(textKeyPath);
    if (!keyBytes) throw LangPackReadError("missing built-in resource " + textKeyPath);
    const std::string_view view(reinterpret_cast<const char*>(text->data()), text->size());
    // Deliberately keyed by the key file's length, not one key per line: lines past it have no key.
    return TextSet(ConvertBytesToTextKeys(*keyBytes), TextArray::Split(SkipUtf8Bom(view)));
}

}  // namespace Localization
