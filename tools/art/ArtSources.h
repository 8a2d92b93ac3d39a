#pragma once
// The art sources and the atlas builder behind zel-artbuild.
//
// assets-src/art/style.json is the one palette and shape file: named colours, corner
// radii and sizes (outline width...). Every SVG source is a template: "{{name}}" is
// replaced by the style's value of that name before the SVG is drawn. A colour name
// may carry shade marks: "+" mixes 30 % white in per mark, "-" mixes 14 % of the
// outline colour in per mark ("{{sage-}}" is a darker sage), so shades stay in the
// palette's family.
//
// Each folder under assets-src/art with an atlas.json is one atlas. atlas.json lists
// its sprites in order; each sprite is drawn from <name>.svg beside it at the SVG's
// size (viewBox in reference pixels) times an optional scale, with optional 9-slice
// borders (left, bottom, right, top, in the SVG's units) and an optional pivot.
// "require" entries name sprites that must be in the atlas because a table names
// them: {"table": "<path below the repository>", "column": "Key",
// "names": ["board_bg_{}"]} requires one sprite per row of the table.
//
// Every fault fails the build with the file's name: an SVG that is not well-formed,
// uses an element the SVG loader does not draw (text, filters, masks, images, use),
// names a style value that does not exist, or draws nothing; a listed sprite without
// its file, a file no sprite lists, a required sprite that is missing.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tools::Art {

// A fault in the sources; what() starts with the file's path.
class ArtError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

struct Style {
    std::map<std::string, Rgba> Colors;
    std::map<std::string, double> Numbers;  // radii ("r.panel"), widths ("outline.width")
    // The outline colour that "-" shades mix in.
    Rgba ShadeDark{0x4A, 0x3B, 0x47, 255};

    static Style Load(const std::filesystem::path& file);
    // The value of a placeholder name ("sage", "sage--", "r.panel"); nullopt if unknown.
    std::optional<std::string> Resolve(const std::string& name) const;
};

std::string ToHex(Rgba c);

// Replaces every {{name}} in text; throws ArtError naming file and line for an unknown
// name or an unclosed placeholder.
std::string Substitute(const std::string& text, const Style& style, const std::string& file);

struct SvgInfo {
    double Width = 0, Height = 0;  // viewBox size
};
// Checks that the SVG is well-formed, drawn only with elements the loader draws, and has
// a root <svg> with a viewBox. Throws ArtError naming the file.
SvgInfo CheckSvg(const std::string& svg, const std::string& file);

struct Image {
    int Width = 0, Height = 0;
    std::vector<Rgba> Pixels;  // rows from the top
    Rgba& At(int x, int y) { return Pixels[static_cast<size_t>(y) * Width + x]; }
    const Rgba& At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

// Draws the (substituted) SVG at width x height through SDL2_image. Throws ArtError
// naming the file when the loader fails or nothing is drawn.
Image Rasterize(const std::string& svg, int width, int height, const std::string& file);

struct SpriteEntry {
    std::string Name;
    double Scale = 1;
    std::optional<std::vector<double>> Border;  // left, bottom, right, top (SVG units)
    std::optional<std::vector<double>> Pivot;   // x, y normalised, y up
    // A sprite made by a content tool: its SVG text, already substituted (nothing is read
    // from the folder), and the source it came from for error messages.
    std::optional<std::string> Text;
    std::string Source;
};

struct AtlasPlan {
    std::string Name;  // folder name
    std::filesystem::path Folder;
    int MaxWidth = 2048;
    int Padding = 2;
    std::vector<SpriteEntry> Sprites;
};

// Reads atlas.json of folder and checks it against the folder's files and the
// required names (tables read relative to repoRoot).
AtlasPlan LoadAtlasPlan(const std::filesystem::path& folder, const std::filesystem::path& repoRoot);

struct PackedSprite {
    std::string Name;
    int X = 0, Y = 0, Width = 0, Height = 0;  // pixels in the atlas, y from the top
    std::vector<int> Border;                  // left, bottom, right, top in pixels (may be empty)
    std::vector<double> Pivot;                // may be empty (centre)
};

struct Atlas {
    std::string Name;
    Image Picture;
    std::vector<PackedSprite> Sprites;
    // The JSON the engine reads: texture size and each sprite's rectangle, border, pivot.
    std::string Json() const;
};

// Draws every sprite of the plan and packs them (shelves, tallest first; edge pixels
// repeated into the padding so that filtering at a sprite's edge stays in the sprite).
Atlas BuildAtlas(const AtlasPlan& plan, const Style& style);

// Every folder below artRoot that holds an atlas.json, by name.
std::vector<std::filesystem::path> AtlasFolders(const std::filesystem::path& artRoot);

// PNG bytes of an image (deterministic: the same image gives the same bytes). Sheets,
// which only people look at, use a faster, lower compression level.
std::vector<std::uint8_t> EncodePng(const Image& image, int level = 9);

}  // namespace Tools::Art
