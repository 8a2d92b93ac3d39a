/*
 * Cuts a text file into pieces at the configured delimiter and serves them by index. Both readers
 * strip a byte-order mark and go through Parse; the pieces sit in a shared immutable vector, so
 * copies of an array are cheap.
 */
#include "Localization/TextArray.h"

#include "Core/DebugLogger.h"
#include "Localization/ResourceProvider.h"
#include "engine/Core/Files.h"

namespace Localization {

namespace {
const Core::DebugLogger& Logger() {
    static const Core::DebugLogger logger("TextArray");
    return logger;
}
}  // namespace

TextArray::TextArray(std::vector<std::string> texts)
    : _texts(std::make_shared<const std::vector<std::string>>(std::move(texts))) {}

std::span<const std::string> TextArray::Texts() const {
    // A default-constructed array holds no vector and yields an empty span.
    return _texts ? std::span<const std::string>(*_texts) : std::span<const std::string>();
}

// N delimiters give N + 1 pieces: with delimiter D, "aDbD" gives "a", "b" and "". The delimiter
// must not be empty, or `start` would never advance.
std::vector<std::string> TextArray::Split(std::string_view content) {
    std::vector<std::string> pieces;
    const std::string_view delimiter = LocalizationConfig::TextDelimiter;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = content.find(delimiter, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(content.substr(start));
            return pieces;
        }
        pieces.emplace_back(content.substr(start, at - start));
        start = at + delimiter.size();
    }
}

TextArray TextArray::Parse(std::string_view content) { return TextArray(Split(content)); }

std::string TextArray::operator[](int index) const {
    // The sign is tested before the cast, which would turn -1 into a huge index. A bad index
    // yields visible text such as "ERROR:7" instead of an exception.
    if (index >= 0 && static_cast<std::size_t>(index) < Count()) return (*_texts)[static_cast<std::size_t>(index)];
    Logger().Error("주어진 인덱스에 해당하는 텍스트가 없습니다: " + std::to_string(index));
    return "ERROR:" + std::to_string(index);
}

TextArray TextArray::ReadFromFile(const std::filesystem::path& textPath) {
    auto text = Engine::Files::ReadAllText(textPath);
    // An unreadable file gives no texts, whereas an empty file gives one empty text.
    if (!text) return TextArray(std::vector<std::string>{});
    return Parse(SkipUtf8Bom(*text));
}

TextArray TextArray::ReadFromResources(const std::string& textPath) {
    auto bytes = ResourceProvider::ReadBuiltInResource(textPath);
    if (!bytes) return TextArray(std::vector<std::string>{});
    return Parse(SkipUtf8Bom(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())));
}

}  // namespace Localization
