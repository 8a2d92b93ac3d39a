// zel-artbuild: draws the SVG sources of assets-src/art into texture atlases (a PNG
// and a JSON of named rectangles, 9-slice borders and pivots per atlas) and, on
// request, one contact sheet per atlas.
//
//   zel-artbuild --src assets-src/art --repo <repository> --out <build>/assets/Resources/Atlases
//                [--sheets DIR --font FILE.ttf] [--check]
//   zel-artbuild --icon FILE.svg --icon-size N --icon-out FILE.png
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
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ArtSources.h"
#include "SheetDraw.h"
#include "TowerArt.h"
#include "TowerSheets.h"

namespace fs = std::filesystem;
using namespace Tools::Art;
using Tools::Art::Tower::BuildTower;
using Tools::Art::Tower::TowerBuild;
namespace Tower = Tools::Art::Tower;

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
    // Removes the files of the folder that this run did not make (a renamed or removed
    // interior must not leave its old thumbnail behind).
    void RemoveOthers(const fs::path& folder, const std::set<std::string>& keep) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) return;
        for (auto& e : fs::directory_iterator(folder)) {
            if (keep.count(e.path().filename().string())) continue;
            if (Check) {
                std::fprintf(stderr, "not made by the sources: %s\n", e.path().string().c_str());
                ++Differences;
            } else {
                fs::remove(e.path(), ec);
            }
        }
    }
};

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
    Image sheet = BlankImage(sheetWidth, smallTop + smallRows * (small + labelHeight + gap) + gap, Rgba{250, 246, 238, 255});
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
    fs::path src, repo = ".", out, sheets, fontPath, icon, iconOut;
    int iconSize = 256;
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
        else if (a == "--icon") icon = next();
        else if (a == "--icon-out") iconOut = next();
        else if (a == "--icon-size") iconSize = std::atoi(next().c_str());
        else {
            std::fprintf(stderr, "zel-artbuild: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    // The desktop icon: one SVG drawn at one size, nothing else.
    if (!icon.empty()) {
        try {
            if (iconOut.empty() || iconSize < 16 || iconSize > 1024) throw ArtError("--icon needs --icon-out and a size of 16 to 1024");
            std::ifstream in(icon, std::ios::binary);
            if (!in) throw ArtError(icon.string() + ": cannot be read");
            const std::string svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            CheckSvg(svg, icon.string());
            Writer writer;
            writer.Put(iconOut, EncodePng(Rasterize(svg, iconSize, iconSize, icon.string())));
        } catch (const ArtError& e) {
            std::fprintf(stderr, "zel-artbuild: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (src.empty() || out.empty()) {
        std::fprintf(stderr, "usage: zel-artbuild --src DIR --repo DIR --out DIR [--sheets DIR --font FILE] [--check]\n");
        return 2;
    }
    std::vector<Atlas> atlases;
    TowerBuild tower;
    try {
        Style style = Style::Load(src / "style.json");
        for (const auto& folder : AtlasFolders(src)) atlases.push_back(BuildAtlas(LoadAtlasPlan(folder, repo), style));
        if (atlases.empty()) throw ArtError(src.string() + ": no atlas folders (folders with an atlas.json)");
        if (fs::exists(src / "Tower")) tower = BuildTower(src / "Tower", repo, style);
    } catch (const ArtError& e) {
        std::fprintf(stderr, "zel-artbuild: %s\n", e.what());
        return 1;
    }
    Writer writer;
    writer.Check = check;
    auto putText = [&](const fs::path& path, const std::string& text) {
        writer.Put(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    };
    // Every atlas picture is encoded a few at a time, then written in order.
    std::vector<const Atlas*> all;
    for (const auto& atlas : atlases) all.push_back(&atlas);
    for (const auto& atlas : tower.RoomAtlases) all.push_back(&atlas);
    for (const auto& atlas : tower.PartAtlases) all.push_back(&atlas);
    std::vector<std::vector<std::uint8_t>> pngs(all.size());
    Tower::ParallelFor(all.size(), [&](size_t i) { pngs[i] = EncodePng(all[i]->Picture); });
    for (size_t i = 0; i < all.size(); ++i) {
        writer.Put(out / (all[i]->Name + ".png"), pngs[i]);
        putText(out / (all[i]->Name + ".json"), all[i]->Json());
    }
    // The tower's atlases sit beside the others; its data files and the shop thumbnails
    // are further built-in resources ("Tower/...", "InteriorThumbnails/<cat key>/<id>").
    const fs::path resources = out.parent_path();
    for (size_t c = 0; c < tower.Rooms.size(); ++c) {
        const auto& room = tower.Rooms[c];
        putText(resources / "Tower" / "Rooms" / (room.Cat.Key + ".json"), Tower::RoomLayoutJson(room));
        fs::path thumbs = resources / "InteriorThumbnails" / room.Cat.Key;
        std::set<std::string> made;
        for (size_t i = 0; i < room.Interiors.size(); ++i) {
            writer.Put(thumbs / (room.Interiors[i].Id + ".png"), EncodePng(tower.Thumbnails[c][i]));
            made.insert(room.Interiors[i].Id + ".png");
        }
        writer.RemoveOthers(thumbs, made);
    }
    if (!tower.Rooms.empty()) putText(resources / "Tower" / "Tower.json", tower.TowerJson);
    if (!sheets.empty() && !check) {
        TTF_Font* font = nullptr;
        if (TTF_Init() == 0 && !fontPath.empty()) font = TTF_OpenFont(fontPath.string().c_str(), 18);
        if (!font) std::fprintf(stderr, "zel-artbuild: no font for the sheets' names (%s)\n", fontPath.string().c_str());
        for (const auto& atlas : atlases) writer.Put(sheets / (atlas.Name + ".png"), EncodePng(ContactSheet(atlas, font), 3));
        for (const auto& atlas : tower.PartAtlases) writer.Put(sheets / (atlas.Name + ".png"), EncodePng(ContactSheet(atlas, font), 3));
        try {
            auto towerSheets = Tower::TowerSheets(tower, src / "Tower", font);
            std::vector<std::vector<std::uint8_t>> sheetPngs(towerSheets.size());
            Tower::ParallelFor(towerSheets.size(), [&](size_t i) { sheetPngs[i] = EncodePng(towerSheets[i].second, 3); });
            for (size_t i = 0; i < towerSheets.size(); ++i) writer.Put(sheets / towerSheets[i].first, sheetPngs[i]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zel-artbuild: %s\n", e.what());
            return 1;
        }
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
