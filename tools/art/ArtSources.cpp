/*
 * Turns templated SVG art into packed texture atlases. Style::Load reads the named values and
 * LoadAtlasPlan checks a folder's manifest; BuildAtlas takes both results and runs each sprite
 * through Substitute, CheckSvg and Rasterize before packing. CheckSvg must come before Rasterize
 * because the viewBox size it returns decides the pixel size to draw. Atlas::Json and EncodePng
 * then turn the finished atlas into text and bytes for the caller to store. The functions keep no
 * state between calls, and faults in the sources leave as ArtError exceptions, so a caller gets a
 * complete result or none.
 */
#include "ArtSources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace Tools::Art {

namespace {

// Binary mode keeps the bytes as they are on disk, so positions and line counts in later error
// messages match the source.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw ArtError(p.string() + ": cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The ArtError that ReadText throws for an unreadable file is not a JSON exception, so it passes
// through the catch unchanged.
nlohmann::json ReadJson(const fs::path& p) {
    try {
        return nlohmann::json::parse(ReadText(p));
    } catch (const nlohmann::json::exception& e) {
        throw ArtError(p.string() + ": not valid JSON: " + e.what());
    }
}

// Accepts #RRGGBB, with alpha set to 255, or #RRGGBBAA. The length test comes first, so the fixed
// indexes below stay inside the string. "#4A3B47" gives 74, 59, 71, 255.
std::optional<Rgba> ParseHex(const std::string& s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    auto byte = [&](size_t i) -> int {
        auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // A bad digit comes back as -1, which no valid pair can produce (they give 0 to 255). That
        // is why the parts stay int until they have been checked.
        int h = digit(s[i]), l = digit(s[i + 1]);
        return h < 0 || l < 0 ? -1 : h * 16 + l;
    };
    Rgba c;
    int v[4] = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 255};
    for (int x : v)
        if (x < 0) return std::nullopt;
    c.r = static_cast<std::uint8_t>(v[0]);
    c.g = static_cast<std::uint8_t>(v[1]);
    c.b = static_cast<std::uint8_t>(v[2]);
    c.a = static_cast<std::uint8_t>(v[3]);
    return c;
}

// Moves each colour channel from a towards b by the fraction t and keeps a's alpha. The int
// parameters let y - x go negative when b is darker. With t from 0 to 1 the result stays within a
// byte: 155 towards 255 at 0.30 gives 185.
Rgba Mix(Rgba a, Rgba b, double t) {
    auto m = [t](int x, int y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), a.a};
}

// Default stream formatting drops trailing zeros and keeps six significant digits, so 48.0 is
// written "48" and 1.5 stays "1.5" in the SVG.
std::string FormatNumber(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

// Writes the high four bits and then the low four of each channel: 74 is 4 and 10, so "4A". Alpha
// is left out of the result.
std::string ToHex(Rgba c) {
    static const char* digits = "0123456789ABCDEF";
    std::string s = "#";
    for (int v : {c.r, c.g, c.b}) {
        s += digits[v >> 4];
        s += digits[v & 15];
    }
    return s;
}

Style Style::Load(const fs::path& file) {
    nlohmann::json j = ReadJson(file);
    Style style;
    // contains() is also false when the document is not an object, so a top-level array ends here
    // with this message.
    if (!j.contains("colors") || !j["colors"].is_object()) throw ArtError(file.string() + ": no \"colors\" object");
    for (auto& [name, value] : j["colors"].items()) {
        auto c = value.is_string() ? ParseHex(value.get<std::string>()) : std::nullopt;
        if (!c) throw ArtError(file.string() + ": colour \"" + name + "\" is not #RRGGBB");
        style.Colors[name] = *c;
    }
    // Nested objects of numbers become dotted names: {"r": {"panel": 48}} is "r.panel".
    for (auto& [group, values] : j.items()) {
        // The colours were handled above, and their strings would fail the number checks below.
        if (group == "colors") continue;
        // A number at the top level keeps its bare name: {"gap": 4} is looked up as "gap", without
        // a dot.
        if (values.is_number()) {
            style.Numbers[group] = values.get<double>();
            continue;
        }
        if (!values.is_object()) throw ArtError(file.string() + ": \"" + group + "\" is neither a number nor an object");
        for (auto& [name, v] : values.items()) {
            if (!v.is_number()) throw ArtError(file.string() + ": \"" + group + "." + name + "\" is not a number");
            style.Numbers[group + "." + name] = v.get<double>();
        }
    }
    // A palette colour called "outline" replaces the built-in dark tone, so "-" shades follow the
    // palette. Without one the default stays.
    if (auto it = style.Colors.find("outline"); it != style.Colors.end()) style.ShadeDark = it->second;
    return style;
}

// The whole name is tried as a number first, so a number wins over a colour of the same name.
// After that, trailing marks are cut off and the rest must be a colour; "sage--" looks up "sage"
// and then applies two marks.
std::optional<std::string> Style::Resolve(const std::string& name) const {
    if (auto it = Numbers.find(name); it != Numbers.end()) return FormatNumber(it->second);
    size_t end = name.find_last_not_of("+-");
    // An empty name, or one made of marks alone, has no base colour to look up.
    if (end == std::string::npos) return std::nullopt;
    auto it = Colors.find(name.substr(0, end + 1));
    if (it == Colors.end()) return std::nullopt;
    Rgba c = it->second;
    // Marks apply from left to right, each to the rounded result of the one before, so "+-" and
    // "-+" can differ. With a dark tone of 74, a channel of 174 becomes 160 after one "-" and 148
    // after two.
    for (size_t i = end + 1; i < name.size(); ++i)
        c = name[i] == '+' ? Mix(c, Rgba{255, 255, 255, 255}, 0.30) : Mix(c, ShadeDark, 0.14);
    return ToHex(c);
}

// Works in one pass: plain text is copied up to each "{{", then the value is appended and the
// search goes on behind "}}". Inserted values are not searched again. In "a{{sage}}b" open is 1
// and close is 7, so the name is the 4 characters from 3 and copying resumes at 9.
std::string Substitute(const std::string& text, const Style& style, const std::string& file) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    auto lineOf = [&](size_t at) { return std::to_string(1 + std::count(text.begin(), text.begin() + at, '\n')); };
    while (true) {
        size_t open = text.find("{{", pos);
        if (open == std::string::npos) {
            out.append(text, pos, std::string::npos);
            break;
        }
        out.append(text, pos, open - pos);
        size_t close = text.find("}}", open + 2);
        size_t newline = text.find('\n', open);
        // A placeholder must close on its own line, so a forgotten "}}" is reported where it
        // happened and does not pair with a later one. On the last line newline is npos, the
        // largest size_t, and the comparison lets the placeholder through.
        if (close == std::string::npos || close > newline)
            throw ArtError(file + ":" + lineOf(open) + ": \"{{\" without \"}}\"");
        // The name is taken exactly as written, spaces included, so "{{ sage }}" does not find
        // "sage".
        std::string name = text.substr(open + 2, close - open - 2);
        auto value = style.Resolve(name);
        if (!value) throw ArtError(file + ":" + lineOf(open) + ": no style value \"" + name + "\"");
        out += *value;
        pos = close + 2;
    }
    return out;
}

// Scans forward from one "<" to the next and keeps the names of open elements on a stack; i is
// where the next search starts. Text inside an element is passed over. The first fault throws with
// its line number, and the size returned comes from the root's viewBox.
SvgInfo CheckSvg(const std::string& svg, const std::string& file) {
    // Elements the check lets through. Adding a name here only makes sense if the SVG loader can
    // draw it or may ignore it, as with title and desc.
    static const std::set<std::string> drawn = {"svg",  "g",        "path",    "rect",           "circle",
                                                "ellipse", "line",  "polyline", "polygon",       "defs",
                                                "linearGradient", "radialGradient", "stop", "title", "desc"};
    std::vector<std::string> open;
    SvgInfo info;
    bool sawRoot = false, sawViewBox = false;
    size_t i = 0;
    auto line = [&](size_t at) { return std::to_string(1 + std::count(svg.begin(), svg.begin() + at, '\n')); };
    auto fail = [&](size_t at, const std::string& why) -> ArtError {
        return ArtError(file + ":" + line(at) + ": " + why);
    };
    while (i < svg.size()) {
        size_t lt = svg.find('<', i);
        // No tag is left. If elements are still open, the loop just ends and the check after it
        // names the unclosed one.
        if (lt == std::string::npos) {
            if (svg.find_first_not_of(" \t\r\n", i) != std::string::npos && open.empty())
                throw fail(i, "text after the root element");
            break;
        }
        // With nothing but white space before the tag, the search stops at lt itself and the
        // comparison is false. A UTF-8 byte order mark counts as text here and is refused.
        if (open.empty() && svg.find_first_not_of(" \t\r\n", i) < lt) throw fail(i, "text outside the root element");
        // This test has to come before the one for "<!", since a comment starts with the same two
        // characters. Searching from lt + 4 keeps the opening dashes from counting as part of the
        // end mark.
        if (svg.compare(lt, 4, "<!--") == 0) {
            size_t end = svg.find("-->", lt + 4);
            if (end == std::string::npos) throw fail(lt, "unclosed comment");
            i = end + 3;
            continue;
        }
        if (svg.compare(lt, 2, "<?") == 0) {
            size_t end = svg.find("?>", lt + 2);
            if (end == std::string::npos) throw fail(lt, "unclosed declaration");
            i = end + 2;
            continue;
        }
        if (svg.compare(lt, 2, "<!") == 0) throw fail(lt, "document types and CDATA are not used in art sources");
        bool closing = lt + 1 < svg.size() && svg[lt + 1] == '/';
        size_t p = lt + (closing ? 2 : 1);
        size_t nameEnd = p;
        // isalnum is undefined for negative values other than EOF, so the cast is needed for bytes
        // above 127 where char is signed.
        while (nameEnd < svg.size() && (std::isalnum(static_cast<unsigned char>(svg[nameEnd])) || svg[nameEnd] == ':' ||
                                        svg[nameEnd] == '-' || svg[nameEnd] == '_'))
            ++nameEnd;
        std::string name = svg.substr(p, nameEnd - p);
        if (name.empty()) throw fail(lt, "a \"<\" that starts no element");
        if (closing) {
            size_t gt = svg.find_first_not_of(" \t\r\n", nameEnd);
            if (gt == std::string::npos || svg[gt] != '>') throw fail(lt, "malformed closing tag </" + name + ">");
            // A closing tag must match the innermost open element: "<g><path></g>" fails because
            // "path" is on top of the stack.
            if (open.empty() || open.back() != name)
                throw fail(lt, "</" + name + "> closes " + (open.empty() ? "nothing" : "<" + open.back() + ">"));
            open.pop_back();
            i = gt + 1;
            // Once the root is closed only white space may follow; even a comment there is
            // refused.
            if (open.empty()) {
                if (svg.find_first_not_of(" \t\r\n", i) != std::string::npos) throw fail(i, "content after </svg>");
                break;
            }
            continue;
        }
        if (open.empty()) {
            if (sawRoot) throw fail(lt, "a second root element");
            if (name != "svg") throw fail(lt, "the root element is <" + name + ">, not <svg>");
            sawRoot = true;
        }
        // Checked after the root test, so a file with the wrong root element is told about the
        // root and not about an undrawn element.
        if (!drawn.count(name)) throw fail(lt, "<" + name + "> is not drawn by the SVG loader");
        // Attributes: name="value" or name='value'.
        size_t q = nameEnd;
        bool selfClosing = false;
        std::set<std::string> seen;
        // Each round reads one name, "=" and quoted value, and leaves q behind the closing quote.
        // The loop ends at ">" or "/>", with q behind that as well, which becomes the next scan
        // position.
        while (true) {
            q = svg.find_first_not_of(" \t\r\n", q);
            if (q == std::string::npos) throw fail(lt, "unclosed tag <" + name + ">");
            if (svg[q] == '>') {
                ++q;
                break;
            }
            if (svg.compare(q, 2, "/>") == 0) {
                selfClosing = true;
                q += 2;
                break;
            }
            size_t an = q;
            while (q < svg.size() && svg[q] != '=' && svg[q] != '>' && svg[q] != '/' &&
                   !std::isspace(static_cast<unsigned char>(svg[q])))
                ++q;
            std::string attr = svg.substr(an, q - an);
            // The name is empty when the character at q is "=" or a "/" that is not followed by
            // ">".
            if (attr.empty() || attr.find('<') != std::string::npos) throw fail(q, "malformed attribute in <" + name + ">");
            q = svg.find_first_not_of(" \t\r\n", q);
            if (q == std::string::npos || svg[q] != '=') throw fail(an, "attribute " + attr + " has no value");
            q = svg.find_first_not_of(" \t\r\n", q + 1);
            if (q == std::string::npos || (svg[q] != '"' && svg[q] != '\'')) throw fail(an, "attribute " + attr + " is not quoted");
            // The value ends at the same kind of quote that opened it, so the other kind may
            // appear inside.
            char quote = svg[q];
            size_t ve = svg.find(quote, q + 1);
            if (ve == std::string::npos) throw fail(an, "attribute " + attr + " is not closed");
            std::string value = svg.substr(q + 1, ve - q - 1);
            if (value.find('<') != std::string::npos) throw fail(an, "\"<\" in attribute " + attr);
            if (!seen.insert(attr).second) throw fail(an, "attribute " + attr + " given twice");
            // A reference such as "#id" lets one gradient build on another in the same file, while
            // a path or address would make the drawing depend on something outside it.
            if (attr == "xlink:href" || attr == "href") {
                if (value.empty() || value[0] != '#') throw fail(an, "only references within the file (#id) are allowed");
            }
            if (attr == "filter" || attr == "mask" || attr == "clip-path")
                throw fail(an, "attribute " + attr + " is not drawn by the SVG loader");
            // The root is pushed only after its attributes have been read, so an empty stack marks
            // the root tag. The viewBox of a nested <svg> does not change the size.
            if (open.empty() && name == "svg" && attr == "viewBox") {
                std::istringstream vs(value);
                double x = 0, y = 0, w = 0, h = 0;
                std::string rest;
                for (char& c : value)
                    if (c == ',') c = ' ';
                // The stream was built before the commas were replaced, so it needs the new text.
                // "0,0,64,32" then reads as four numbers and gives 64 x 32; a fifth value would
                // land in rest and be refused.
                vs.str(value);
                if (!(vs >> x >> y >> w >> h) || (vs >> rest) || w <= 0 || h <= 0)
                    throw fail(an, "viewBox \"" + value + "\" is not four numbers with a positive size");
                info.Width = w;
                info.Height = h;
                sawViewBox = true;
            }
            q = ve + 1;
        }
        if (!selfClosing) open.push_back(name);
        i = q;
        // A self-closed root never goes on the stack, so the check for trailing content has to be
        // repeated here.
        if (selfClosing && open.empty()) {
            if (svg.find_first_not_of(" \t\r\n", i) != std::string::npos) throw fail(i, "content after the root element");
            break;
        }
    }
    if (!sawRoot) throw ArtError(file + ": no <svg> element");
    if (!open.empty()) throw ArtError(file + ": <" + open.back() + "> is never closed");
    if (!sawViewBox) throw ArtError(file + ": the <svg> element has no viewBox");
    return info;
}

// Width and height are the exact size of the returned image, whatever size of surface the loader
// produces. Both surfaces are freed before the later checks can throw.
Image Rasterize(const std::string& svg, int width, int height, const std::string& file) {
    // SDL reads straight from the string's memory without copying it, so svg must stay alive until
    // the stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) throw ArtError(file + ": " + SDL_GetError());
    SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!drawn) throw ArtError(file + ": the SVG loader refused it: " + IMG_GetError());
    // On a little-endian machine this format lies in memory as the bytes R, G, B, A, the order in
    // which the rows are read below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) throw ArtError(file + ": " + SDL_GetError());
    Image image;
    image.Width = width;
    image.Height = height;
    image.Pixels.assign(static_cast<size_t>(width) * height, Rgba{0, 0, 0, 0});
    bool any = false;
    SDL_LockSurface(rgba);
    // The surface may be smaller or larger than asked for. Reading just the shared part stays
    // inside both buffers, and the rest of the image stays transparent.
    int w = std::min(width, rgba->w), h = std::min(height, rgba->h);
    for (int y = 0; y < h; ++y) {
        // Rows are pitch bytes apart, which can be more than w * 4.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < w; ++x) {
            Rgba c{row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
            // Clears leftover colour under fully transparent pixels, so they are all identical in
            // the atlas and its PNG.
            if (c.a == 0) c = {0, 0, 0, 0};
            any = any || c.a != 0;
            image.At(x, y) = c;
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (!any) throw ArtError(file + ": draws nothing (no shape the SVG loader understands)");
    return image;
}

// The folder path must not end in a separator: filename() would then be empty, and that name
// becomes the atlas and texture name. Sprites are read first, because the file check and the
// "require" check both compare against the set of names gathered there.
AtlasPlan LoadAtlasPlan(const fs::path& folder, const fs::path& repoRoot) {
    fs::path manifest = folder / "atlas.json";
    nlohmann::json j = ReadJson(manifest);
    const std::string where = manifest.string();
    AtlasPlan plan;
    plan.Name = folder.filename().string();
    plan.Folder = folder;
    // Wrong types and absent keys make the JSON library throw; the catch below turns that into an
    // ArtError naming the manifest, also for rows of a required table.
    try {
        plan.MaxWidth = j.value("maxWidth", 2048);
        plan.Padding = j.value("padding", 2);
        if (!j.contains("sprites") || !j["sprites"].is_array()) throw ArtError(where + ": no \"sprites\" list");
        std::set<std::string> names;
        for (auto& s : j["sprites"]) {
            SpriteEntry sprite;
            // A bare string is short for an object with just a name, leaving scale 1 and no border
            // or pivot.
            if (s.is_string()) {
                sprite.Name = s.get<std::string>();
            } else {
                sprite.Name = s.at("name").get<std::string>();
                sprite.Scale = s.value("scale", 1.0);
                if (s.contains("border")) sprite.Border = s["border"].get<std::vector<double>>();
                if (s.contains("pivot")) sprite.Pivot = s["pivot"].get<std::vector<double>>();
            }
            // The name is joined with ".svg" to find the file, so separators are refused to keep
            // it directly inside the folder.
            if (sprite.Name.empty() || sprite.Name.find_first_of("/\\. ") != std::string::npos)
                throw ArtError(where + ": sprite name \"" + sprite.Name + "\" is not a plain name");
            if (!names.insert(sprite.Name).second) throw ArtError(where + ": sprite \"" + sprite.Name + "\" listed twice");
            if (sprite.Border && sprite.Border->size() != 4)
                throw ArtError(where + ": sprite \"" + sprite.Name + "\": border needs four numbers (left, bottom, right, top)");
            if (sprite.Pivot && sprite.Pivot->size() != 2)
                throw ArtError(where + ": sprite \"" + sprite.Name + "\": pivot needs two numbers");
            if (!(sprite.Scale > 0)) throw ArtError(where + ": sprite \"" + sprite.Name + "\": scale must be positive");
            if (!fs::exists(folder / (sprite.Name + ".svg")))
                throw ArtError(where + ": sprite \"" + sprite.Name + "\" has no file " + sprite.Name + ".svg");
            plan.Sprites.push_back(std::move(sprite));
        }
        // The reverse of the existence check above: an .svg lying in the folder must be listed.
        // Subfolders are not searched.
        for (auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".svg") continue;
            if (!names.count(entry.path().stem().string()))
                throw ArtError(entry.path().string() + ": not listed in " + where);
        }
        if (j.contains("require")) {
            for (auto& r : j["require"]) {
                fs::path table = repoRoot / r.at("table").get<std::string>();
                nlohmann::json rows = ReadJson(table);
                std::string column = r.at("column").get<std::string>();
                if (!rows.contains("Data") || !rows["Data"].is_array())
                    throw ArtError(table.string() + ": no \"Data\" rows");
                // Each row is combined with each name pattern, so 3 rows and 2 patterns ask for up
                // to 6 sprites. A table without rows asks for none.
                for (auto& row : rows["Data"]) {
                    std::string key = row.at(column).get<std::string>();
                    for (auto& pattern : r.at("names")) {
                        std::string name = pattern.get<std::string>();
                        size_t at = name.find("{}");
                        // Fills the first "{}" with the row's key: "board_bg_{}" and "forest" give
                        // "board_bg_forest". A pattern without "{}" is required as it stands.
                        if (at != std::string::npos) name.replace(at, 2, key);
                        if (!names.count(name))
                            throw ArtError(where + ": sprite \"" + name + "\" is missing (row \"" + key + "\" of " +
                                           table.string() + ")");
                    }
                }
            }
        }
    } catch (const nlohmann::json::exception& e) {
        throw ArtError(where + ": " + e.what());
    }
    return plan;
}

// Works in three steps: draw all pictures, choose a place for each, then copy them into one image.
// The vectors drawn and at share the plan's order and indexes; the sorted order is used only for
// placing.
Atlas BuildAtlas(const AtlasPlan& plan, const Style& style) {
    struct Drawn {
        // Points into plan.Sprites, which outlives this local list; the returned atlas holds
        // copies.
        const SpriteEntry* Entry;
        Image Picture;
        double Scale;
    };
    std::vector<Drawn> drawn;
    for (const auto& s : plan.Sprites) {
        // For a sprite that carries its own text, this path is just a label for error messages,
        // and the text skips Substitute because its values are already filled in.
        fs::path file = s.Text ? fs::path(s.Source.empty() ? s.Name : s.Source) : plan.Folder / (s.Name + ".svg");
        std::string text = s.Text ? *s.Text : Substitute(ReadText(file), style, file.string());
        SvgInfo info = CheckSvg(text, file.string());
        // Rounds to the nearest pixel, halves upwards: a viewBox 33 wide at scale 0.5 gives 17.
        int w = static_cast<int>(std::lround(info.Width * s.Scale));
        int h = static_cast<int>(std::lround(info.Height * s.Scale));
        // The width must leave room for padding on both sides, 2044 pixels with the defaults of
        // 2048 and 2, so a sprite is sure to fit on an empty shelf. Height has no such limit
        // because shelves are added downwards.
        if (w < 1 || h < 1 || w > plan.MaxWidth - 2 * plan.Padding)
            throw ArtError(file.string() + ": drawn size " + std::to_string(w) + " x " + std::to_string(h) +
                           " does not fit the atlas");
        if (s.Border) {
            const auto& b = *s.Border;
            // Border and viewBox are both in SVG units here, before scaling. Opposite sides may
            // meet but not overlap: 60 left and 50 right fail on a width of 100.
            if (b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 || b[0] + b[2] > info.Width || b[1] + b[3] > info.Height)
                throw ArtError(file.string() + ": the 9-slice border does not fit the sprite");
        }
        drawn.push_back({&s, Rasterize(text, w, h, file.string()), s.Scale});
    }
    // Shelves, tallest first (ties by name so the layout is stable).
    std::vector<size_t> order(drawn.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (drawn[a].Picture.Height != drawn[b].Picture.Height) return drawn[a].Picture.Height > drawn[b].Picture.Height;
        return drawn[a].Entry->Name < drawn[b].Entry->Name;
    });
    const int pad = plan.Padding;
    int x = 0, y = 0, shelf = 0, used = 0;
    std::vector<std::pair<int, int>> at(drawn.size());
    for (size_t i : order) {
        int w = drawn[i].Picture.Width + 2 * pad, h = drawn[i].Picture.Height + 2 * pad;
        // Starts a new shelf below the tallest cell of this one. With a maximum of 100 and padding
        // 2, sprites of 60 x 40 and 50 x 30 need cells of 64 x 44 and 54 x 34. As 64 + 54 is over
        // 100, the second goes to y 44 and its picture to (2, 46).
        if (x + w > plan.MaxWidth) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        at[i] = {x + pad, y + pad};
        x += w;
        used = std::max(used, x);
        shelf = std::max(shelf, h);
    }
    Atlas atlas;
    atlas.Name = plan.Name;
    // Rounds both sides up to a multiple of 4; a used height of 78 becomes 80.
    atlas.Picture.Width = (used + 3) / 4 * 4;
    atlas.Picture.Height = (y + shelf + 3) / 4 * 4;
    atlas.Picture.Pixels.assign(static_cast<size_t>(atlas.Picture.Width) * atlas.Picture.Height, Rgba{0, 0, 0, 0});
    for (size_t i = 0; i < drawn.size(); ++i) {
        const Image& p = drawn[i].Picture;
        auto [ox, oy] = at[i];
        // The picture, with its edge pixels repeated into the padding.
        for (int yy = -pad; yy < p.Height + pad; ++yy)
            for (int xx = -pad; xx < p.Width + pad; ++xx) {
                // Clamping sends positions in the padding to the nearest edge pixel. With padding
                // 2 and width 10, xx runs from -2 to 11 and sx from 0 to 9. Cells include their
                // padding, so neighbours do not overwrite each other.
                int sx = std::clamp(xx, 0, p.Width - 1), sy = std::clamp(yy, 0, p.Height - 1);
                atlas.Picture.At(ox + xx, oy + yy) = p.At(sx, sy);
            }
    }
    for (size_t i = 0; i < drawn.size(); ++i) {
        PackedSprite s;
        s.Name = drawn[i].Entry->Name;
        s.X = at[i].first;
        s.Y = at[i].second;
        s.Width = drawn[i].Picture.Width;
        s.Height = drawn[i].Picture.Height;
        // Borders go from SVG units to atlas pixels, so 12 at scale 0.5 becomes 6. The pivot is a
        // fraction of the sprite and needs no scaling.
        if (drawn[i].Entry->Border)
            for (double b : *drawn[i].Entry->Border) s.Border.push_back(static_cast<int>(std::lround(b * drawn[i].Scale)));
        if (drawn[i].Entry->Pivot) s.Pivot = *drawn[i].Entry->Pivot;
        atlas.Sprites.push_back(std::move(s));
    }
    return atlas;
}

// The ordered JSON type keeps keys in the order they are added, so sprites appear in plan order
// and the text is the same for the same atlas.
std::string Atlas::Json() const {
    nlohmann::ordered_json j;
    j["texture"] = Name + ".png";
    j["width"] = Picture.Width;
    j["height"] = Picture.Height;
    // Made an object explicitly, so an atlas without sprites writes {} and not null.
    nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
    for (const auto& s : Sprites) {
        nlohmann::ordered_json e;
        e["x"] = s.X;
        e["y"] = s.Y;
        e["w"] = s.Width;
        e["h"] = s.Height;
        if (!s.Border.empty()) e["border"] = s.Border;
        if (!s.Pivot.empty()) e["pivot"] = s.Pivot;
        sprites[s.Name] = e;
    }
    j["sprites"] = sprites;
    return j.dump(1) + "\n";
}

std::vector<fs::path> AtlasFolders(const fs::path& artRoot) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(artRoot))
        if (e.is_directory() && fs::exists(e.path() / "atlas.json")) out.push_back(e.path());
    // Directory iteration has no defined order; sorting gives the same list on each machine.
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// PNG stores integers with the highest byte first: 258 becomes 0, 0, 1, 2.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// The length counts the data alone, while the checksum covers type and data but not the length;
// start marks where that range begins. The type must have four characters.
void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Image& image, int level) {
    // Each row filtered by "up" (the difference to the row above): flat art compresses to
    // long runs, which also keeps decoding at start-up fast.
    const int w = image.Width, h = image.Height;
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<size_t>(h) * (w * 4 + 1));
    for (int y = 0; y < h; ++y) {
        // Filter type 2 is "up" in PNG, and each row must start with its filter byte. That is the
        // + 1 in the reserved size.
        raw.push_back(2);
        for (int x = 0; x < w; ++x) {
            const Rgba& c = image.At(x, y);
            // PNG treats the row above the first one as zeros, so row 0 is stored unchanged.
            Rgba above = y > 0 ? image.At(x, y - 1) : Rgba{0, 0, 0, 0};
            // The cast wraps modulo 256, as the decoder's addition does: 10 below 250 is stored as
            // 16, and 250 + 16 wraps back to 10.
            raw.push_back(static_cast<std::uint8_t>(c.r - above.r));
            raw.push_back(static_cast<std::uint8_t>(c.g - above.g));
            raw.push_back(static_cast<std::uint8_t>(c.b - above.b));
            raw.push_back(static_cast<std::uint8_t>(c.a - above.a));
        }
    }
    // Starts as the largest size the output can need; compress2 replaces it with the real size,
    // and the resize cuts off the unused end.
    uLongf bound = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> z(bound);
    compress2(z.data(), &bound, raw.data(), static_cast<uLong>(raw.size()), level);
    z.resize(bound);
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    PutU32(ihdr, static_cast<std::uint32_t>(w));
    PutU32(ihdr, static_cast<std::uint32_t>(h));
    // Eight bits per channel, colour type 6 (RGBA), the standard compression and filter methods,
    // and no interlacing. The pixel layout above depends on these values.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace Tools::Art
