/*
 * Reads the text form of a theme, checks its levels and turns pictures into bytes.
 * ParseThemeSource walks the lines with a small state machine and gives either a whole theme or
 * one error; ValidateTheme then takes a parsed theme and lists every rule its levels break.
 * EncodePng and EncodeHints each work on a single picture. Pixels are kept bottom row first: the
 * parser flips the rows on the way in and EncodePng flips them back, so the two must change
 * together.
 */
#include "LevelSource.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <sstream>

#include "NonogramSolver.h"

namespace Tools::Levels {

// Only alpha decides; the colour plays no part, so a black cell is as filled as any other. The
// result keeps the order of Pixels.
std::vector<bool> Picture::Filled() const {
    std::vector<bool> out(Pixels.size());
    for (std::size_t i = 0; i < Pixels.size(); ++i) out[i] = Pixels[i].A > 10;
    return out;
}

namespace {

// An all-blank string comes back empty, as both ends meet. The casts matter because std::isspace
// must not be given a negative char.
std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Returns -1 for anything that is not a hex digit; the palette reader relies on this to reject a
// colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Stops at the first fault. Theme is filled in only after the last line has been accepted, so a
// caller never gets part of a file.
ParseResult ParseThemeSource(const std::string& fileName, const std::string& text) {
    ParseResult result;
    ThemeSource theme;
    {
        // "<key>_<Name>.txt"
        std::string base = fileName;
        // Drops the folders, so a path can be passed; messages still show the name as given.
        if (auto slash = base.find_last_of('/'); slash != std::string::npos) base = base.substr(slash + 1);
        // The first underscore ends the key, so a theme name may contain more of them.
        auto us = base.find('_');
        auto dot = base.rfind(".txt");
        // Key and name must both have at least one character: 001_.txt has its dot at 4, right
        // after the underscore at 3, and is refused.
        if (us == std::string::npos || dot == std::string::npos || us == 0 || dot <= us + 1) {
            result.Error = fileName + ": the file name must be <key>_<ThemeName>.txt";
            return result;
        }
        // Checking for digits here, and for the length of three below, means std::stoi cannot
        // throw.
        for (std::size_t i = 0; i < us; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(base[i]))) {
                result.Error = fileName + ": the file name must start with the theme key";
                return result;
            }
        }
        if (us != 3) {
            result.Error = fileName + ": the theme key has three digits (001_Nature.txt)";
            return result;
        }
        theme.ThemeKey = std::stoi(base.substr(0, us));
        if (theme.ThemeKey < 1 || theme.ThemeKey > 132 || theme.ThemeKey == 20) {
            result.Error = fileName + ": no theme has the key " + std::to_string(theme.ThemeKey);
            return result;
        }
        // For 001_Nature.txt the underscore is at 3 and the dot at 10, so this takes 10 - 3 - 1 =
        // 6 characters from position 4.
        theme.ThemeName = base.substr(us + 1, dot - us - 1);
    }

    // Shared by all levels of the file. Colours are looked up when a grid ends, and a palette
    // cannot open inside a level, so a colour must be defined before the level that uses it.
    std::map<char, Rgba> palette;
    enum class Mode { Top, Palette, Grid } mode = Mode::Top;
    std::vector<std::string> rows;
    // Points into theme.Levels, whose elements can move when a level is added. It is therefore set
    // again after each push_back and cleared at 'end'.
    LevelSource* level = nullptr;
    bool gridIsEasy = false;
    bool sawEasy = false;  // the line that ends the grid being read is "easy"
    int lineNo = 0;
    // Reports the line being read. For faults found by flushGrid that is the closing 'easy' or
    // 'end' line, which is why those messages name the level and sometimes the row.
    auto fail = [&](const std::string& why) {
        result.Error = fileName + ":" + std::to_string(lineNo) + ": " + why;
        return result;
    };
    // Turns the rows read so far into the current level's normal or easy picture.
    auto flushGrid = [&]() -> std::string {
        if (!level) return {};
        // The number of rows sets the size, and every row must then have that many characters. An
        // empty string returned from here means success.
        const int n = static_cast<int>(rows.size());
        if (n == 0 && !gridIsEasy && sawEasy)
            return "level " + std::to_string(level->Number) + " has an easy picture but no normal picture";
        if (n == 0) return "level " + std::to_string(level->Number) + " has an empty picture";
        Picture pic;
        pic.Size = n;
        pic.Pixels.resize(static_cast<std::size_t>(n) * n);
        for (int r = 0; r < n; ++r) {
            if (static_cast<int>(rows[r].size()) != n)
                return "level " + std::to_string(level->Number) + ": the picture is not square (row " + std::to_string(r + 1) +
                       " has " + std::to_string(rows[r].size()) + " cells, the picture " + std::to_string(n) + " rows)";
            const int y = n - 1 - r;  // the first row written is the top of the picture
            for (int x = 0; x < n; ++x) {
                char c = rows[r][x];
                Rgba px{};
                // A hint leaves its cell unfilled and is stored with the flipped y, so it matches
                // the pixel coordinates.
                if (c == 'x') pic.Hints.emplace_back(x, y);
                else if (c != '.') {
                    auto it = palette.find(c);
                    if (it == palette.end())
                        return "level " + std::to_string(level->Number) + ": '" + std::string(1, c) + "' is not in the palette";
                    px = it->second;
                }
                pic.Pixels[static_cast<std::size_t>(y) * n + x] = px;
            }
        }
        if (gridIsEasy) level->Easy = std::move(pic);
        else level->Normal = std::move(pic);
        // The easy grid of the same level is collected in the same list and must start from
        // nothing.
        rows.clear();
        return {};
    };

    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = Trim(raw);
        // This comes before the mode is looked at, so '#' opens a comment inside blocks too and
        // cannot start a picture row or a palette line.
        if (line.empty() || line[0] == '#') continue;
        if (mode == Mode::Palette) {
            if (line == "end") { mode = Mode::Top; continue; }
            std::istringstream ls(line);
            std::string ch, hex;
            ls >> ch >> hex;
            // '.' and 'x' already mean an empty cell and a hint in a grid, so they cannot be given
            // a colour.
            if (ch.size() != 1 || ch == "." || ch == "x" || hex.size() != 6) return fail("a palette line is a character and an RGB colour such as 4caf50");
            Rgba c{0, 0, 0, 255};
            std::array<int, 6> d{};
            for (int i = 0; i < 6; ++i) {
                d[i] = HexDigit(hex[i]);
                if (d[i] < 0) return fail("bad colour " + hex);
            }
            // Two hex digits make one channel: 4c gives 4 * 16 + 12 = 76.
            c.R = static_cast<std::uint8_t>(d[0] * 16 + d[1]);
            c.G = static_cast<std::uint8_t>(d[2] * 16 + d[3]);
            c.B = static_cast<std::uint8_t>(d[4] * 16 + d[5]);
            // A later line for the same character replaces the earlier colour for the levels that
            // follow.
            palette[ch[0]] = c;
            continue;
        }
        if (line == "palette") {
            if (mode == Mode::Grid) return fail("a palette cannot start inside a level");
            mode = Mode::Palette;
            continue;
        }
        if (line.rfind("level ", 0) == 0) {
            if (mode == Mode::Grid) return fail("the previous level has no 'end'");
            std::istringstream ls(line.substr(6));
            int number = 0;
            ls >> number;
            std::string rest;
            std::getline(ls, rest);
            rest = Trim(rest);
            // A number that cannot be read leaves 0 or less, or a value with no quoted name after
            // it. The length test makes sure the two quotes are separate characters. An empty name
            // passes here and is reported by ValidateTheme.
            if (number <= 0 || rest.size() < 2 || rest.front() != '"' || rest.back() != '"')
                return fail("a level line is: level <number> \"<English name>\"");
            theme.Levels.push_back(LevelSource{number, rest.substr(1, rest.size() - 2), {}, std::nullopt, lineNo});
            level = &theme.Levels.back();
            gridIsEasy = false;
            mode = Mode::Grid;
            continue;
        }
        if (mode == Mode::Grid) {
            if (line == "easy" || line == "end") {
                // Must be set before flushGrid runs, which reads it to choose its message for an
                // empty picture.
                sawEasy = line == "easy";
                if (auto e = flushGrid(); !e.empty()) return fail(e);
                if (line == "easy") {
                    if (gridIsEasy) return fail("a level has one easy variant at most");
                    // Switched only after the flush, so the rows before 'easy' are stored as the
                    // normal picture and those after it as the easy one.
                    gridIsEasy = true;
                } else {
                    mode = Mode::Top;
                    level = nullptr;
                }
                continue;
            }
            for (char c : line) {
                // Trim has removed the blanks at the ends, so one found here stands between cells
                // and would count towards the row's length.
                if (std::isspace(static_cast<unsigned char>(c))) return fail("a picture row has no blanks inside");
            }
            rows.push_back(line);
            continue;
        }
        return fail("unexpected line: " + line);
    }
    // Catches a palette or a level still open when the text runs out.
    if (mode != Mode::Top) return fail("the file ends inside a block");
    result.Theme = std::move(theme);
    return result;
}

// Goes on after a problem, so one run lists the faults of all levels. The explain flag is only
// handed on to CheckPicture.
std::vector<std::string> ValidateTheme(const ThemeSource& theme, bool explain) {
    std::vector<std::string> problems;
    std::map<int, int> seen;
    for (const auto& lv : theme.Levels) {
        std::string id = theme.ThemeName + "_" + (lv.Number < 10 ? "0" : "") + std::to_string(lv.Number) + " \"" + lv.Name + "\"";
        // The first use of a number reads 0 and passes; each further use is reported.
        if (seen[lv.Number]++) problems.push_back(id + ": level number used twice");
        if (lv.Number > 99) problems.push_back(id + ": level numbers have two digits");
        // The name goes into a tab-separated text table as it is.
        if (lv.Name.empty() || lv.Name.find_first_of("\t\\") != std::string::npos)
            problems.push_back(id + ": a level name is not empty and has no tab or backslash");
        auto check = [&](const Picture& p, const char* which) {
            // Order matters here: an unsupported size or a blank picture returns at once, so the
            // solver check and the hint test run only on boards with a size of 5, 10 or 15 and at
            // least one filled cell.
            if (p.Size != 5 && p.Size != 10 && p.Size != 15) {
                problems.push_back(id + " (" + which + "): size " + std::to_string(p.Size) + " (only 5, 10 and 15 are made)");
                return;
            }
            auto filled = p.Filled();
            if (std::find(filled.begin(), filled.end(), true) == filled.end()) {
                problems.push_back(id + " (" + which + "): no cell is filled (the level would be won before a move)");
                return;
            }
            if (auto why = CheckPicture(filled, p.Size, explain); !why.empty()) problems.push_back(id + " (" + which + "): " + why);
            for (auto [x, y] : p.Hints) {
                // The range tests come first, so the cell is looked up only for a hint on the
                // board.
                if (x < 0 || y < 0 || x >= p.Size || y >= p.Size || filled[static_cast<std::size_t>(y) * p.Size + x])
                    problems.push_back(id + " (" + which + "): a hint lies outside the board or on a filled cell");
            }
        };
        check(lv.Normal, "normal");
        // The easy picture's own rules (5x5, Normal levels only) are catalogue checks.
        if (lv.Easy) check(*lv.Easy, "easy");
    }
    return problems;
}

namespace {

// Writes the most significant byte first, as PNG requires: 258 becomes 0, 0, 1, 2.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// Appends one PNG chunk: length, type, data, checksum. The type must have four characters.
void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers type and data but not the
    // length, which itself counts the data alone.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

// The pixels must come top row first and number width * height. Each row gets a filter byte in
// front, so a 5x5 picture makes 5 * (5 * 4 + 1) = 105 bytes before compression.
std::vector<std::uint8_t> EncodePngRgba(int width, int height, const std::vector<Rgba>& topRowFirst) {
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height) * (width * 4 + 1));
    for (int r = 0; r < height; ++r) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < width; ++x) {
            const Rgba& c = topRowFirst[static_cast<std::size_t>(r) * width + x];
            raw.insert(raw.end(), {c.R, c.G, c.B, c.A});
        }
    }
    // Starts as the worst-case size for the buffer. compress2 then overwrites it with the length
    // really used, and the resize cuts off the rest.
    uLongf bound = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> z(bound);
    compress2(z.data(), &bound, raw.data(), static_cast<uLong>(raw.size()), 9);
    z.resize(bound);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    PutU32(ihdr, static_cast<std::uint32_t>(width));
    PutU32(ihdr, static_cast<std::uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    // PNG wants the header chunk first and the end chunk, which carries no data, last.
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> EncodePng(const Picture& p) {
    // PNG rows run top to bottom; our pixels are stored bottom row first.
    const int n = p.Size;
    std::vector<Rgba> rows(p.Pixels.size());
    for (int r = 0; r < n; ++r) {
        // Output row 0 reads stored row n - 1, the top of the picture; at size 5 that is row 4.
        for (int x = 0; x < n; ++x) rows[static_cast<std::size_t>(r) * n + x] = p.Pixels[static_cast<std::size_t>(n - 1 - r) * n + x];
    }
    return EncodePngRgba(n, n, rows);
}

// Two bytes a hint, x and then y, with y counted from the bottom as in Pixels. There is no header
// or count, so the number of hints is half the length, and a picture without hints gives no bytes.
std::vector<std::uint8_t> EncodeHints(const Picture& p) {
    std::vector<std::uint8_t> out;
    for (auto [x, y] : p.Hints) {
        out.push_back(static_cast<std::uint8_t>(x));
        out.push_back(static_cast<std::uint8_t>(y));
    }
    return out;
}

}  // namespace Tools::Levels
