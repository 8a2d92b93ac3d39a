#pragma once
// One loaded text set: keys in ascending unsigned order and the text of each key at
// the same index. A value type; copies share the arrays, which never change after
// loading.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Localization/TextKeys.h"

namespace Localization {

class TextSet {
public:
    // An invalid set (no texts).
    TextSet() = default;
    TextSet(std::vector<std::uint32_t> textKeys, std::vector<std::string> texts);

    std::span<const std::uint32_t> TextKeys() const;
    std::span<const std::string> Texts() const;
    bool IsInvalid() const { return _texts == nullptr; }

    // Binary search of the key. A key whose index has no text (a key file longer
    // than its text file) counts as absent.
    bool TryGet(std::uint32_t key, std::string_view& text) const;
    template <TextKeyEnum E>
    bool TryGet(E key, std::string_view& text) const {
        return TryGet(ToKey(key), text);
    }
    bool Contains(std::uint32_t key) const;

    // The text of the key; a miss is logged and answers the key in decimal digits.
    std::string operator[](std::uint32_t key) const;
    template <TextKeyEnum E>
    std::string operator[](E key) const {
        return (*this)[ToKey(key)];
    }

    // Key file decoding: length / 4 little-endian unsigned 32-bit keys; 1 to 3
    // trailing bytes are ignored.
    static std::vector<std::uint32_t> ConvertBytesToTextKeys(std::span<const std::uint8_t> bytes);

    // Stand-alone loaders of one set from a key file and a text file, on disk or
    // among the built-in resources. An absent text file gives the empty set.
    static TextSet ReadFromFile(const std::filesystem::path& textKeyPath, const std::filesystem::path& textPath);
    static TextSet ReadFromResources(const std::string& textKeyPath, const std::string& textPath);

private:
    // Index of the key's text, or -1.
    std::ptrdiff_t IndexOf(std::uint32_t key) const;

    std::shared_ptr<const std::vector<std::uint32_t>> _textKeys;
    std::shared_ptr<const std::vector<std::string>> _texts;
};

// Typed shortcuts that read key enum members from an already loaded set (through
// the set's indexer: a miss is logged and answers the key's digits).
class TextKeyUtils {
public:
    template <TextKeyEnum E>
    static std::string Get(const TextSet& textSet, E key) {
        return textSet[ToKey(key)];
    }
};

}  // namespace Localization
