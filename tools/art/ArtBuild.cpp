// zel-artbuild: draws the SVG sources of assets-src/art into texture atlases (a PNG
// and a JSON of named rectangles, 9-slice borders and pivots per atlas) and, on
// request, one contact sheet per atlas.
//
//   zel-artbuild --src assets-src/art --repo <repository> --out <build>/assets/Resources/Atlases
//                [--sheets DIR --font FILE.ttf] [--check]
//
// Every folder of --src with an atlas.json is one atlas (see ArtSources.h); the style
// file is --src/style.json. Any fault fails the whole run with the file's name and
// nothing is written. --check writes nothing and fails when an output differs from
// what is on disk (the same sources give the same bytes).
//
// A contact sheet shows every sprite of an atlas at its drawn size on a checkerboard
// with its name (and its 9-slice border as thin lines), then every sprite again fitted
// into 48 px, the size the smallest icons are shown at.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ArtSources.h"

namespace fs = std::filesystem;
using namespace Tools::Art;

namespace {

std::vector<std::uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Writer {
    bool Check = false;
    int Differences = 0;
    int Written = 0;
    void Put(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
        if (fs::exists(path) && ReadFile(path) == bytes) return;
        if (Check) {
            std::fprintf(stderr, "differs: %s\n", path.string().c_str());
            ++Differences;
            return;
        }
        fs::create_directories(path.parent_path());
        fs::path tmp = path;
        tmp += ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        fs::rename(tmp, path);
        ++Written;
    }
};

// Area-averaged downscale of a region into a w x h image (premultiplied while summing).
Image Downscale(const Image& src, int sx, int sy, int sw, int sh, int w, int h) {
    Image out;
    out.Width = w;
    out.Height = h;
    out.Pixels.assign(static_cast<size_t>(w) * h, Rgba{0, 0, 0, 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int x0 = sx + x * sw / w, x1 = std::max(x0 + 1, sx + (x + 1) * sw / w);
            int y0 = sy + y * sh / h, y1 = std::max(y0 + 1, sy + (y + 1) * sh / h);
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    const Rgba& c = src.At(xx, yy);
                    double al = c.a / 255.0;
                    r += c.r * al;
                    g += c.g * al;
                    b += c.b * al;
                    a += al;
                    ++n;
                }
            if (a <= 0) continue;
            out.At(x, y) = {static_cast<std::uint8_t>(r / a + 0.5), static_cast<std::uint8_t>(g / a + 0.5),
                            static_cast<std::uint8_t>(b / a + 0.5), static_cast<std::uint8_t>(a / n * 255 + 0.5)};
        }
    return out;
}

void Blend(Image& dst, int dx, int dy, Rgba c) {
    if (dx < 0 || dy < 0 || dx >= dst.Width || dy >= dst.Height || c.a == 0) return;
    Rgba& d = dst.At(dx, dy);
    int a = c.a;
    d.r = static_cast<std::uint8_t>((c.r * a + d.r * (255 - a)) / 255);
    d.g = static_cast<std::uint8_t>((c.g * a + d.g * (255 - a)) / 255);
    d.b = static_cast<std::uint8_t>((c.b * a + d.b * (255 - a)) / 255);
    d.a = 255;
}

void DrawImage(Image& dst, const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Blend(dst, dx + x, dy + y, src.At(sx + x, sy + y));
}

void Checker(Image& dst, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            bool dark = ((x - x0) / 16 + (y - y0) / 16) % 2;
            if (x >= 0 && y >= 0 && x < dst.Width && y < dst.Height)
                dst.At(x, y) = dark ? Rgba{200, 200, 204, 255} : Rgba{232, 232, 236, 255};
        }
}

void Label(Image& dst, TTF_Font* font, const std::string& text, int x, int y, int maxWidth) {
    if (!font) return;
    SDL_Color ink{58, 47, 58, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), ink);
    if (!s) return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    for (int yy = 0; yy < rgba->h; ++yy) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(yy) * rgba->pitch;
        for (int xx = 0; xx < std::min(rgba->w, maxWidth); ++xx)
            Blend(dst, x + xx, y + yy, Rgba{row[xx * 4], row[xx * 4 + 1], row[xx * 4 + 2], row[xx * 4 + 3]});
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

Image ContactSheet(const Atlas& atlas, TTF_Font* font) {
    const int sheetWidth = 2200, gap = 24, labelHeight = 30, small = 48;
    struct Cell {
        const PackedSprite* S;
        int X, Y, W, H;
    };
    std::vector<Cell> cells;
    int x = gap, y = gap + 50, row = 0;
    for (const auto& s : atlas.Sprites) {
        int w = std::max(s.Width, 150), h = s.Height + labelHeight;
        if (x + w + gap > sheetWidth && x > gap) {
            x = gap;
            y += row + gap;
            row = 0;
        }
        cells.push_back({&s, x, y, w, h});
        x += w + gap;
        row = std::max(row, h);
    }
    int smallTop = y + row + gap + 50;
    int perRow = (sheetWidth - gap) / (small + 2 * gap + 40);
    int smallRows = (static_cast<int>(atlas.Sprites.size()) + perRow - 1) / perRow;
    Image sheet;
    sheet.Width = sheetWidth;
    sheet.Height = smallTop + smallRows * (small + labelHeight + gap) + gap;
    sheet.Pixels.assign(static_cast<size_t>(sheet.Width) * sheet.Height, Rgba{250, 246, 238, 255});
    Label(sheet, font, "Atlas " + atlas.Name + "  (" + std::to_string(atlas.Picture.Width) + " x " +
                           std::to_string(atlas.Picture.Height) + ", " + std::to_string(atlas.Sprites.size()) + " sprites)",
          gap, 12, sheetWidth);
    for (const auto& c : cells) {
        const PackedSprite& s = *c.S;
        Checker(sheet, c.X, c.Y, s.Width, s.Height);
        DrawImage(sheet, atlas.Picture, s.X, s.Y, s.Width, s.Height, c.X, c.Y);
        if (s.Border.size() == 4) {
            // Slice lines: left and right borders vertical, bottom and top horizontal.
            Rgba line{230, 60, 120, 160};
            int lx = c.X + s.Border[0], rx = c.X + s.Width - s.Border[2];
            int ty = c.Y + s.Border[3], by = c.Y + s.Height - s.Border[1];
            for (int yy = c.Y; yy < c.Y + s.Height; ++yy) {
                Blend(sheet, lx, yy, line);
                Blend(sheet, rx, yy, line);
            }
            for (int xx = c.X; xx < c.X + s.Width; ++xx) {
                Blend(sheet, xx, ty, line);
                Blend(sheet, xx, by, line);
            }
        }
        Label(sheet, font, s.Name, c.X, c.Y + s.Height + 4, c.W + gap - 4);
    }
    Label(sheet, font, "Fitted into 48 px:", gap, smallTop - 40, sheetWidth);
    for (size_t i = 0; i < atlas.Sprites.size(); ++i) {
        const PackedSprite& s = atlas.Sprites[i];
        int cx = gap + static_cast<int>(i % perRow) * (small + 2 * gap + 40);
        int cy = smallTop + static_cast<int>(i / perRow) * (small + labelHeight + gap);
        double f = std::min(1.0, static_cast<double>(small) / std::max(s.Width, s.Height));
        int w = std::max(1, static_cast<int>(s.Width * f + 0.5)), h = std::max(1, static_cast<int>(s.Height * f + 0.5));
        Checker(sheet, cx, cy, small, small);
        Image scaled = Downscale(atlas.Picture, s.X, s.Y, s.Width, s.Height, w, h);
        DrawImage(sheet, scaled, 0, 0, w, h, cx + (small - w) / 2, cy + (small - h) / 2);
        Label(sheet, font, s.Name, cx, cy + small + 2, small + 2 * gap + 36);
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path src, repo = ".", out, sheets, fontPath;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zel-artbuild: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--src") src = next();
        else if (a == "--repo") repo = next();
        else if (a == "--out") out = next();
        else if (a == "--sheets") sheets = next();
        else if (a == "--font") fontPath = next();
        else if (a == "--check") check = true;
        else {
            std::fprintf(stderr, "zel-artbuild: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (src.empty() || out.empty()) {
        std::fprintf(stderr, "usage: zel-artbuild --src DIR --repo DIR --out DIR [--sheets DIR --font FILE] [--check]\n");
        return 2;
    }
    std::vector<Atlas> atlases;
    try {
        Style style = Style::Load(src / "style.json");
        for (const auto& folder : AtlasFolders(src)) atlases.push_back(BuildAtlas(LoadAtlasPlan(folder, repo), style));
        if (atlases.empty()) throw ArtError(src.string() + ": no atlas folders (folders with an atlas.json)");
    } catch (const ArtError& e) {
        std::fprintf(stderr, "zel-artbuild: %s\n", e.what());
        return 1;
    }
    Writer writer;
    writer.Check = check;
    for (const auto& atlas : atlases) {
        writer.Put(out / (atlas.Name + ".png"), EncodePng(atlas.Picture));
        std::string json = atlas.Json();
        writer.Put(out / (atlas.Name + ".json"), std::vector<std::uint8_t>(json.begin(), json.end()));
    }
    if (!sheets.empty() && !check) {
        TTF_Font* font = nullptr;
        if (TTF_Init() == 0 && !fontPath.empty()) font = TTF_OpenFont(fontPath.string().c_str(), 18);
        if (!font) std::fprintf(stderr, "zel-artbuild: no font for the sheets' names (%s)\n", fontPath.string().c_str());
        for (const auto& atlas : atlases) writer.Put(sheets / (atlas.Name + ".png"), EncodePng(ContactSheet(atlas, font)));
        if (font) TTF_CloseFont(font);
        TTF_Quit();
    }
    if (check && writer.Differences) {
        std::fprintf(stderr, "zel-artbuild: %d files differ from the sources\n", writer.Differences);
        return 1;
    }
    std::printf("zel-artbuild: %zu atlases, %d files written\n", atlases.size(), writer.Written);
    return 0;
}
