/*
 * Turns set, text and story names into paths below one root and reads them from built-in resources
 * or from disk. The constructor fixes the three directory prefixes, the Load methods build a path
 * from them, and ReadBytes alone chooses the source. Names that come from data are checked before
 * a path is built, and a failed read ends in LangPackReadError.
 */
#include "Localization/ResourceProvider.h"

#include <system_error>

#include "Core/DebugLogger.h"
#include "engine/Core/Files.h"
#include "engine/Assets/Resources.h"

namespace Localization {

namespace fs = std::filesystem;

namespace {

const Core::DebugLogger& Logger() {
    static const Core::DebugLogger logger("ResourceProvider");
    return logger;
}

// File names come from data (story names): they may name a subfolder but must not
// climb out of the pack.
bool IsPackRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

void CheckName(std::string_view name) {
    if (!IsPackRelativeName(name)) throw LangPackReadError("refused pack file name \"" + std::string(name) + "\"");
}

}  // namespace

// The result is a view into the caller's buffer, which must outlive it. The casts matter because
// plain char may be signed, and 0xEF would then compare as a negative number.
std::string_view SkipUtf8Bom(std::string_view text) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    return text;
}

std::string ResourceProvider::Path::Build(std::string_view name) const {
    std::string path;
    path.reserve(_prefix.size() + name.size() + _extension.size());
    path += _prefix;
    path += name;
    path += _extension;
    return path;
}

ResourceProvider::ResourceProvider(std::string root, GameLanguage language, bool inResources)
    : _root(std::move(root)), _language(language), _inResources(inResources) {
    // Must come before the prefixes are built, since they append straight to the root: "LangPack"
    // with set name X gives "LangPack/_TextSets/X.bin".
    if (_root.empty() || _root.back() != '/') _root += '/';
    _pathTextArray = Path(_root + std::string(GameLanguageUtils::ToStringFast(language)) + "/", ".txt");
    _pathTextSet = Path(_root + "_TextSets/", ".bin");
    _pathScenarioCommand = Path(_root + "_Scenarios/", ".txt");
}

std::optional<std::vector<std::uint8_t>> ResourceProvider::ReadBuiltInResource(std::string_view relativePath) {
    // Checked here as well because callers such as TextArray::ReadFromResources come in without
    // CheckName. A refused path looks the same as an absent resource.
    if (!IsPackRelativeName(relativePath)) return std::nullopt;
    return Engine::Resources::ReadBytes(relativePath);
}

std::vector<std::uint8_t> ResourceProvider::ReadBytes(const std::string& path) const {
    if (_inResources) {
        auto bytes = ReadBuiltInResource(path);
        if (!bytes) throw LangPackReadError("missing built-in resource " + path);
        // The move takes the vector out of the optional; returning *bytes alone would copy it.
        return std::move(*bytes);
    }
    auto bytes = Engine::Files::ReadAllBytes(fs::path(path));
    if (!bytes) throw LangPackReadError("cannot read " + path);
    return std::move(*bytes);
}

std::string ResourceProvider::ReadText(const std::string& path) const {
    auto bytes = ReadBytes(path);
    std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Copies the text out before `bytes`, which the view points into, is destroyed.
    return std::string(SkipUtf8Bom(view));
}

std::string ResourceProvider::TextSetPath(TextSetType textSetType) const {
    return _pathTextSet.Build(TextSetTypeUtils::ToStringFast(textSetType));
}

std::string ResourceProvider::TextArrayPath(std::string_view fileName) const { return _pathTextArray.Build(fileName); }

// Set names come from the enum, not from data, so they skip CheckName. A surplus of keys is logged
// rather than thrown, which keeps the rest of the set usable.
TextSet ResourceProvider::LoadTextSet(TextSetType textSetType) const {
    const std::string name = TextSetTypeUtils::ToStringFast(textSetType);
    auto keys = TextSet::ConvertBytesToTextKeys(ReadBytes(_pathTextSet.Build(name)));
    auto texts = TextArray::Split(ReadText(_pathTextArray.Build(name)));
    if (keys.size() > texts.size())
        Logger().Error("text set " + name + " of " + _root + " has " + std::to_string(keys.size()) + " keys but " +
                       std::to_string(texts.size()) + " texts; the keys past the texts are missing");
    return TextSet(std::move(keys), std::move(texts));
}

TextArray ResourceProvider::LoadTextArray(std::string_view fileName) const {
    CheckName(fileName);
    return TextArray::Parse(ReadText(_pathTextArray.Build(fileName)));
}

// Scripts are shared by all languages, so this path has no language folder.
std::string ResourceProvider::LoadScenarioCommands(std::string_view storyName) const {
    CheckName(storyName);
    return ReadText(_pathScenarioCommand.Build(storyName));
}

}  // namespace Localization
