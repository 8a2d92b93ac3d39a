#pragma once
// Authored level sources: one text file per theme under assets-src/levels, named
// "<three-digit theme key>_<ThemeName>.txt".
//
//   # comment
//   palette
//     g 4caf50        one character, an RGB colour in hex (alpha is always opaque)
//   end
//   level 3 "Sunflower"
//     ..g..           rows top to bottom as seen; '.' empty, 'x' empty and
//     .ggg.           crossed out at the start (a hint), any palette character filled
//   easy              optional: the easy picture, a 5x5 drawing of the same subject
//     ...             with its own hints, played while easy mode is on (Normal
//   end               levels larger than 5x5 only)
//
// Pictures are square, 5, 10 or 15 cells a side.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tools::Levels {

struct Rgba {
    std::uint8_t R = 0, G = 0, B = 0, A = 0;
    bool operator==(const Rgba&) const = default;
};

struct Picture {
    int Size = 0;
    // Pixels bottom row first (y = 0 is the bottom row), each row left to right.
    std::vector<Rgba> Pixels;
    // Hint cells (x, y) in the same coordinates, in reading order of the source.
    std::vector<std::pair<int, int>> Hints;
    std::vector<bool> Filled() const;
};

struct LevelSource {
    int Number = 0;       // 1-based within the theme
    std::string Name;     // English name
    Picture Normal;
    std::optional<Picture> Easy;
    int Line = 0;         // where it starts in the source, for messages
};

struct ThemeSource {
    int ThemeKey = 0;
    std::string ThemeName;
    std::vector<LevelSource> Levels;
};

// Parses one theme file. Errors name the file and the line.
struct ParseResult {
    std::optional<ThemeSource> Theme;
    std::string Error;
};
ParseResult ParseThemeSource(const std::string& fileName, const std::string& text);

// Checks every level: sizes, hints on empty cells inside the board, exactly one
// solution that line logic reaches. Returns one message per unfit level. The checks
// across levels and themes are in Catalogue.h.
std::vector<std::string> ValidateTheme(const ThemeSource& theme, bool explain = false);

// PNG bytes of a picture (RGBA, no ancillary chunks: the same input gives the same
// bytes).
std::vector<std::uint8_t> EncodePng(const Picture& picture);
// PNG bytes of any RGBA image given top row first (contact sheets).
std::vector<std::uint8_t> EncodePngRgba(int width, int height, const std::vector<Rgba>& topRowFirst);
// Hint file bytes: (x, y) byte pairs.
std::vector<std::uint8_t> EncodeHints(const Picture& picture);

}  // namespace Tools::Levels
