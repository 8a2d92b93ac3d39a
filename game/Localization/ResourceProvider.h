#pragma once
// Where the texts and scripts of one language pack and one language are read: the
// built-in pack among the built-in resources, or a downloaded pack folder on disk.
//
// Pack layout below the root:
//   _TextSets/<set>.bin      keys of a set (all languages)
//   <language>/<name>.txt    texts of a set or story in one language
//   _Scenarios/<story>.txt   script of a story (all languages)
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Exceptions.h"
#include "Localization/GameLanguage.h"
#include "Localization/TextArray.h"
#include "Localization/TextSet.h"
#include "Localization/TextSetType.h"

namespace Localization {

// A pack file that is missing or cannot be read.
class LangPackReadError : public Core::Exception {
public:
    explicit LangPackReadError(const std::string& message) : Core::Exception(message) {}
};

class ResourceProvider {
public:
    // A path builder: directory prefix, then a file name, then the extension.
    class Path {
    public:
        Path() = default;
        Path(std::string prefix, std::string extension)
            : _prefix(std::move(prefix)), _extension(std::move(extension)) {}
        std::string Build(std::string_view name) const;
        const std::string& Prefix() const { return _prefix; }

    private:
        std::string _prefix;
        std::string _extension;
    };

    ResourceProvider() = default;
    // A root without a trailing "/" gets one.
    ResourceProvider(std::string root, GameLanguage language, bool inResources);

    const std::string& Root() const { return _root; }
    GameLanguage Language() const { return _language; }
    bool InResources() const { return _inResources; }

    // The bytes or the UTF-8 text (a leading byte-order mark skipped) of a pack
    // file; throws LangPackReadError when it is missing or unreadable.
    std::vector<std::uint8_t> ReadBytes(const std::string& path) const;
    std::string ReadText(const std::string& path) const;

    TextSet LoadTextSet(TextSetType textSetType) const;
    TextArray LoadTextArray(std::string_view fileName) const;
    std::string LoadScenarioCommands(std::string_view storyName) const;

    // Paths of one set's files (relative to the built-in resources, or on disk).
    std::string TextSetPath(TextSetType textSetType) const;
    std::string TextArrayPath(std::string_view fileName) const;

    // The bytes of a built-in resource (path with its extension); nullopt when absent.
    static std::optional<std::vector<std::uint8_t>> ReadBuiltInResource(std::string_view relativePath);

private:
    std::string _root;
    GameLanguage _language = GameLanguage::English;
    bool _inResources = true;
    Path _pathTextArray;
    Path _pathTextSet;
    Path _pathScenarioCommand;
};

// Strips a leading UTF-8 byte-order mark.
std::string_view SkipUtf8Bom(std::string_view text);

}  // namespace Localization
