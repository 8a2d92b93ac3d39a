// zel-levelbuild: turns the authored level sources into the game's built-in
// resources (level pictures, hint files), the English level-name table and, on
// request, one contact sheet per theme and the difficulty report.
//
//   zel-levelbuild --src assets-src/levels --out <build>/assets/Resources
//                  --names <build>/generated-text/NonogramLevelNames.tsv [--sheets DIR] [--check]
//
// The source folder holds one file per theme and play-order.tsv, the two play orders.
//
// The names table is a text table of the language-pack builder (set, key, English):
// the set NonogramLevelName_1 for themes up to 80 and NonogramLevelName_2 above, the
// key theme x 100 + level.
//
// Files under NonogramLevels/ and NonogramHints/ of --out that no source makes any
// more are removed. --check writes nothing and fails when any output differs from
// what is on disk or a stale file is left (the build is reproducible: the same
// sources give the same bytes). --explain shows, for a picture that is unfit, how
// far line logic gets.
//
// Any unfit level fails the whole run with its name and the reason, and nothing is
// written: a level never silently drops out of the game. The checks span the
// catalogue too (unique names, near-copies, contrast of the revealed picture, the
// easy-picture rules). --sheets DIR also writes DIR/difficulty.txt, the rounds of
// line logic per level, theme, size and kind and quarter of each play order, with
// the difficulty targets.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "LevelSource.h"

namespace fs = std::filesystem;
using namespace Tools::Levels;

namespace {

std::string Pad(int v, int digits) {
    std::string s = std::to_string(v);
    while (static_cast<int>(s.size()) < digits) s = "0" + s;
    return s;
}

std::vector<std::uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Writer {
    bool Check = false;
    int Differences = 0;
    int Written = 0;
    std::set<fs::path> Made;
    void Put(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
        Made.insert(path.lexically_normal());
        bool same = fs::exists(path) && ReadFile(path) == bytes;
        if (same) return;
        if (Check) {
            std::fprintf(stderr, "differs: %s\n", path.string().c_str());
            ++Differences;
            return;
        }
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ++Written;
    }
    // Removes (or, checking, reports) files below folder that nothing made.
    void Sweep(const fs::path& folder) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) return;
        std::vector<fs::path> stale;
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file() && !Made.count(it->path().lexically_normal())) stale.push_back(it->path());
        }
        std::sort(stale.begin(), stale.end());
        for (const auto& p : stale) {
            if (Check) {
                std::fprintf(stderr, "stale: %s\n", p.string().c_str());
                ++Differences;
            } else {
                fs::remove(p, ec);
                std::printf("removed %s\n", p.string().c_str());
            }
        }
    }
};

// A contact sheet: every level of the theme at 12 pixels a cell, empty cells in the
// colour the revealed picture is shown on, normal pictures in the top row and easy
// pictures below them.
std::vector<std::uint8_t> ContactSheet(const ThemeSource& t) {
    const int cell = 12, gap = 16, tile = 15 * cell;
    const int count = static_cast<int>(t.Levels.size());
    const int w = gap + count * (tile + gap), h = gap + 2 * (tile + gap);
    std::vector<Rgba> img(static_cast<std::size_t>(w) * h, Rgba{250, 248, 240, 255});
    auto draw = [&](const Picture& p, int ox, int oy) {
        const int c = tile / p.Size;
        for (int r = 0; r < p.Size; ++r) {
            for (int x = 0; x < p.Size; ++x) {
                const Rgba& px = p.Pixels[static_cast<std::size_t>(p.Size - 1 - r) * p.Size + x];
                bool hint = std::find(p.Hints.begin(), p.Hints.end(), std::pair<int, int>{x, p.Size - 1 - r}) != p.Hints.end();
                for (int dy = 0; dy < c; ++dy) {
                    for (int dx = 0; dx < c; ++dx) {
                        Rgba out = px.A > 10 ? px : kRevealBackground;
                        if (dx == 0 || dy == 0) out = Rgba{200, 200, 200, 255};
                        if (hint && px.A <= 10 && (dx == dy || dx == c - 1 - dy)) out = Rgba{150, 150, 150, 255};
                        img[static_cast<std::size_t>(oy + r * c + dy) * w + ox + x * c + dx] = out;
                    }
                }
            }
        }
    };
    for (int i = 0; i < count; ++i) {
        const auto& lv = t.Levels[i];
        draw(lv.Normal, gap + i * (tile + gap), gap);
        if (lv.Easy) draw(*lv.Easy, gap + i * (tile + gap), gap * 2 + tile);
    }
    return EncodePngRgba(w, h, img);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path src, out, names, sheets;
    Writer writer;
    bool explain = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> fs::path { return i + 1 < argc ? fs::path(argv[++i]) : fs::path(); };
        if (a == "--src") src = next();
        else if (a == "--out") out = next();
        else if (a == "--names") names = next();
        else if (a == "--sheets") sheets = next();
        else if (a == "--check") writer.Check = true;
        else if (a == "--explain") explain = true;
        else {
            std::fprintf(stderr, "usage: zel-levelbuild --src DIR --out DIR [--names FILE] [--sheets DIR] [--check] [--explain]\n");
            return 2;
        }
    }
    if (src.empty() || out.empty()) {
        std::fprintf(stderr, "zel-levelbuild: --src and --out are required\n");
        return 2;
    }

    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(src)) {
        if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());

    std::vector<ThemeSource> themes;
    int problems = 0;
    for (auto& f : files) {
        auto bytes = ReadFile(f);
        auto parsed = ParseThemeSource(f.string(), std::string(bytes.begin(), bytes.end()));
        if (!parsed.Theme) {
            std::fprintf(stderr, "%s\n", parsed.Error.c_str());
            ++problems;
            continue;
        }
        for (auto& p : ValidateTheme(*parsed.Theme, explain)) {
            std::fprintf(stderr, "%s: %s\n", f.filename().string().c_str(), p.c_str());
            ++problems;
        }
        themes.push_back(std::move(*parsed.Theme));
    }
    PlayOrder order;
    {
        const fs::path orderFile = src / "play-order.tsv";
        auto bytes = ReadFile(orderFile);
        auto parsed = fs::exists(orderFile) ? ParsePlayOrder(orderFile.string(), std::string(bytes.begin(), bytes.end()))
                                            : PlayOrderResult{std::nullopt, orderFile.string() + ": missing"};
        if (parsed.Order) order = std::move(*parsed.Order);
        else {
            std::fprintf(stderr, "%s\n", parsed.Error.c_str());
            ++problems;
        }
    }
    for (auto& p : CheckCatalogue(themes, order)) {
        std::fprintf(stderr, "%s\n", p.c_str());
        ++problems;
    }
    for (auto& p : CheckNearCopies(themes)) {
        std::fprintf(stderr, "%s\n", p.c_str());
        ++problems;
    }
    if (problems) {
        std::fprintf(stderr, "zel-levelbuild: %d problem(s); nothing written\n", problems);
        return 1;
    }

    std::string table =
        "# English level names, written by zel-levelbuild from assets-src/levels (edit the sources, not this).\n"
        "set\tkey\tEnglish\n";
    int levels = 0;
    for (auto& t : themes) {
        const std::string three = Pad(t.ThemeKey, 3);
        for (auto& lv : t.Levels) {
            const std::string two = Pad(lv.Number, 2);
            const fs::path pic = out / "NonogramLevels" / (three + "_" + t.ThemeName) / (t.ThemeName + "_" + two + ".png");
            writer.Put(pic, EncodePng(lv.Normal));
            if (!lv.Normal.Hints.empty()) writer.Put(out / "NonogramHints" / (three + two + ".bytes"), EncodeHints(lv.Normal));
            if (lv.Easy) {
                writer.Put(out / "NonogramLevels" / (three + "_" + t.ThemeName) / (t.ThemeName + "_" + two + "_Easy.png"),
                           EncodePng(*lv.Easy));
                if (!lv.Easy->Hints.empty())
                    writer.Put(out / "NonogramHints" / (three + two + "_Easy.bytes"), EncodeHints(*lv.Easy));
            }
            // Level names: the first set holds themes up to 80, the second the rest.
            const char* set = t.ThemeKey <= 80 ? "NonogramLevelName_1" : "NonogramLevelName_2";
            table += std::string(set) + "\t" + std::to_string(t.ThemeKey * 100 + lv.Number) + "\t" + lv.Name + "\n";
            ++levels;
        }
        if (!sheets.empty() && !writer.Check) writer.Put(sheets / (three + "_" + t.ThemeName + ".png"), ContactSheet(t));
    }
    if (!sheets.empty() && !writer.Check) {
        const std::string report = DifficultyReport(MeasureCatalogue(themes, order));
        writer.Put(sheets / "difficulty.txt", std::vector<std::uint8_t>(report.begin(), report.end()));
    }
    if (!names.empty()) writer.Put(names, std::vector<std::uint8_t>(table.begin(), table.end()));
    writer.Sweep(out / "NonogramLevels");
    writer.Sweep(out / "NonogramHints");

    if (writer.Check) {
        if (writer.Differences) {
            std::fprintf(stderr, "zel-levelbuild: %d file(s) differ from the sources\n", writer.Differences);
            return 1;
        }
        std::printf("zel-levelbuild: %d levels in %zu themes match their sources\n", levels, themes.size());
        return 0;
    }
    std::printf("zel-levelbuild: %d levels in %zu themes, %d file(s) written\n", levels, themes.size(), writer.Written);
    return 0;
}
