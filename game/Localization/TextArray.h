#pragma once
// The lines of one text file, indexed from 0 (the texts of a story). Lines are
// separated by CR LF only; a lone LF stays inside its line, and empty lines count.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Localization {

struct LocalizationConfig {
    // Separates the texts of every text file.
    static constexpr std::string_view TextDelimiter = "\r\n";
};

class TextArray {
public:
    // An invalid array.
    TextArray() = default;
    explicit TextArray(std::vector<std::string> texts);

    bool IsValid() const { return _texts != nullptr; }
    std::size_t Count() const { return _texts ? _texts->size() : 0; }
    std::span<const std::string> Texts() const;

    // Splits at every CR LF, keeping empty pieces.
    static TextArray Parse(std::string_view content);
    // Splits content into its texts (the pieces Parse keeps).
    static std::vector<std::string> Split(std::string_view content);

    // The text at `index`; past the end it is logged and answers "ERROR:" and the index.
    std::string operator[](int index) const;

    // A file on disk or a built-in text resource; absent gives an empty array.
    static TextArray ReadFromFile(const std::filesystem::path& textPath);
    static TextArray ReadFromResources(const std::string& textPath);

private:
    std::shared_ptr<const std::vector<std::string>> _texts;
};

}  // namespace Localization
