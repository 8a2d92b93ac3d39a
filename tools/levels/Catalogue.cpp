/*
 * Judges a whole set of level themes together rather than one at a time. Play order text becomes
 * two lists of theme keys, and a theme's place in its list gives its levels their play index. The
 * checks for names, contrast, easy pictures and near-copies work straight on the theme sources and
 * return messages. Difficulty runs as a chain: MeasureDifficulty plays out rounds of line logic on
 * one picture, MeasureCatalogue gathers and sorts the results, and the target check and the report
 * read only those figures. Nothing is kept between calls.
 */
#include "Catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "NonogramSolver.h"

namespace Tools::Levels {

// ---------------------------------------------------------------- play order

bool PlayOrder::IsHard(int themeKey) const { return std::find(Hard.begin(), Hard.end(), themeKey) != Hard.end(); }

// Positions count from 0 within one list, so a Normal and a Hard theme can share an index; callers
// pair the result with IsHard to tell them apart. Normal is searched first, which decides the
// answer for a key that stands in both lists.
int PlayOrder::IndexOf(int themeKey) const {
    if (auto it = std::find(Normal.begin(), Normal.end(), themeKey); it != Normal.end())
        return static_cast<int>(it - Normal.begin());
    if (auto it = std::find(Hard.begin(), Hard.end(), themeKey); it != Hard.end()) return static_cast<int>(it - Hard.begin());
    return -1;
}

// The lists are built in a local PlayOrder and handed over only at the very end, so a result holds
// either an order or an error, not a half-read order.
PlayOrderResult ParsePlayOrder(const std::string& fileName, const std::string& text) {
    PlayOrderResult result;
    PlayOrder order;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool seenNormal = false, seenHard = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream ls(line);
        std::string head;
        // A blank line fails the extraction. Because the first word is tested, not the first
        // character of the line, an indented comment is skipped too.
        if (!(ls >> head) || head[0] == '#') continue;
        std::vector<int>* list = nullptr;
        // The seen flags send a second 'normal' or 'hard' line to the error branch instead of
        // appending to the list.
        if (head == "normal" && !seenNormal) list = &order.Normal, seenNormal = true;
        else if (head == "hard" && !seenHard) list = &order.Hard, seenHard = true;
        else {
            result.Error = fileName + ":" + std::to_string(lineNo) + ": a line is 'normal' or 'hard' (once each) and theme keys";
            return result;
        }
        std::string word;
        while (ls >> word) {
            // Digits only and at most three of them keeps std::stoi from throwing; the largest
            // value is 999. Leading zeros are accepted, so 007 is read as 7.
            if (word.find_first_not_of("0123456789") != std::string::npos || word.size() > 3) {
                result.Error = fileName + ":" + std::to_string(lineNo) + ": '" + word + "' is not a theme key";
                return result;
            }
            list->push_back(std::stoi(word));
        }
    }
    // The flags are tested, not the lists, so a 'normal' line without any keys still counts as
    // given.
    if (!seenNormal || !seenHard) {
        result.Error = fileName + ": both the 'normal' and the 'hard' play order are needed";
        return result;
    }
    result.Order = std::move(order);
    return result;
}

// ---------------------------------------------------------------- contrast

namespace {

// Undoes the sRGB gamma to get a linear light value from 0 to 1. The curve is a straight line near
// black: a channel of 10 (10 / 255 = 0.039) takes that branch, 11 (0.043) takes the power.
double Channel(std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Six digits and the terminating null fit the buffer. Alpha is left out.
std::string Hex(Rgba c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", c.R, c.G, c.B);
    return buf;
}

// The label that problem messages use for a level, with the number padded to two digits: level 3
// of theme Nature begins Nature_03.
std::string LevelId(const ThemeSource& t, const LevelSource& lv) {
    return t.ThemeName + "_" + (lv.Number < 10 ? "0" : "") + std::to_string(lv.Number) + " \"" + lv.Name + "\"";
}

}  // namespace

// The weights add up to 1, so black gives 0 and white gives 1.
double Luminance(Rgba c) { return 0.2126 * Channel(c.R) + 0.7152 * Channel(c.G) + 0.0722 * Channel(c.B); }

// The lighter colour always goes on top, so the order of the arguments does not matter and the
// result is at least 1. The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 =
// 21.
double ContrastRatio(Rgba a, Rgba b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Collects weak colours first and words the message afterwards, so a colour is named once with its
// cell count however often it occurs. Pixels must hold Size * Size entries; CheckCatalogue tests
// this before it calls.
std::string CheckContrast(const Picture& p) {
    const int n = p.Size;
    auto at = [&](int x, int y) -> const Rgba& { return p.Pixels[static_cast<std::size_t>(y) * n + x]; };
    // Cells outside the board count as background. The range tests come before at(), which would
    // otherwise read past the pixels. The alpha limit is the one Picture::Filled uses and has to
    // stay the same.
    auto filled = [&](int x, int y) { return x >= 0 && y >= 0 && x < n && y < n && at(x, y).A > 10; };
    // Colours that touch the background, and how many cells each does so with.
    std::map<std::array<std::uint8_t, 3>, int> touching;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (!filled(x, y)) continue;
            const Rgba& c = at(x, y);
            // A colour with enough contrast may touch the background, so only the weak ones go on
            // to the neighbour test.
            if (ContrastRatio(c, kRevealBackground) >= kMinContrast) continue;
            // Only the four side neighbours matter; an empty cell at a corner does not. A cell
            // open on several sides is still counted once.
            if (!filled(x - 1, y) || !filled(x + 1, y) || !filled(x, y - 1) || !filled(x, y + 1)) ++touching[{c.R, c.G, c.B}];
        }
    }
    std::string why;
    // The map is ordered by red, green and blue, so the same picture gives the same message each
    // time.
    for (const auto& [rgb, cells] : touching) {
        const Rgba c{rgb[0], rgb[1], rgb[2], 255};
        char ratio[16];
        std::snprintf(ratio, sizeof ratio, "%.2f", ContrastRatio(c, kRevealBackground));
        if (!why.empty()) why += "; ";
        why += "colour " + Hex(c) + " (contrast " + ratio + ") touches the background at " + std::to_string(cells) +
               " cell(s) without a darker outline";
    }
    return why;
}

// ---------------------------------------------------------------- near-copies

namespace {

// The 8 rotations and mirrors of a picture's filled cells, one bit a cell, each row
// a word (bit x for column x).
struct Shape {
    int Size = 0;
    // The first index is the orientation, with 0 the picture as it stands, and the second is the
    // row. Sixteen rows are enough because callers let in sizes up to 15 only.
    std::array<std::array<std::uint32_t, 16>, 8> Rows{};
};

// Builds all orientations once, so that comparing two pictures later needs only shifts and bit
// counts on whole rows.
Shape ShapeOf(const Picture& p) {
    Shape s;
    const int n = p.Size;
    s.Size = n;
    const auto m = p.Filled();
    for (int t = 0; t < 8; ++t) {
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                if (!m[static_cast<std::size_t>(y) * n + x]) continue;
                // The three bits of t switch three steps on or off, and together they give all 8
                // symmetries of a square. The steps must run in this order. With n = 5 and t = 3,
                // cell (0, 1) is mirrored to (4, 1) and then transposed to (1, 4), which makes a
                // quarter turn.
                int u = x, v = y;
                if (t & 1) u = n - 1 - u;                      // mirror
                if (t & 2) std::swap(u, v);                    // transpose
                if (t & 4) { u = n - 1 - u; v = n - 1 - v; }   // half turn
                s.Rows[t][v] |= 1u << u;
            }
        }
    }
    return s;
}

// Lays every orientation of b over a in every allowed shift. Turning a as well would only repeat
// the same pairings. Both shapes must have the same size. The result is the true minimum only if
// it is not below stopBelow; otherwise it is the first value found under that limit. With
// stopBelow 0 the search runs to the end.
int Distance(const Shape& a, const Shape& b, int stopBelow) {
    const int n = a.Size, m = kMaxCopyShift;
    // No placement can differ in more cells than both boards have together, so the first real
    // comparison can only match or lower this.
    int best = n * n * 2;
    for (int t = 0; t < 8; ++t) {
        for (int dy = -m; dy <= m; ++dy) {
            for (int dx = -m; dx <= m; ++dx) {
                // Both on a canvas with a margin of m cells: a at (m, m), b at (m + dx, m + dy).
                int d = 0;
                // The canvas is n + 2 * m rows high so that cells shifted off the board still
                // count. A placement is dropped once d reaches best; the partial sum then cannot
                // lower the minimum.
                for (int r = 0; r < n + 2 * m && d < best; ++r) {
                    const int ya = r - m, yb = r - m - dy;
                    // Rows outside a picture are read as empty. Moving a by m columns leaves room
                    // for b on both sides: with m = 2, dx = -2 shifts b by 0 and dx = 2 by 4, so
                    // no shift is negative. At size 15 the highest bit used is 14 + 4 = 18, well
                    // within 32.
                    const std::uint32_t ra = ya >= 0 && ya < n ? a.Rows[0][ya] << m : 0;
                    const std::uint32_t rb = yb >= 0 && yb < n ? b.Rows[t][yb] << (m + dx) : 0;
                    // The exclusive or leaves a bit for each cell that is filled in just one of
                    // the two.
                    d += __builtin_popcount(ra ^ rb);
                }
                best = std::min(best, d);
                if (best < stopBelow) return best;
            }
        }
    }
    return best;
}

}  // namespace

// Pictures of different sizes are not compared; they get the sum of both areas, more than they
// could ever differ by. Sizes 5 and 10 give 125. Sizes above 15 take the same way out, as they do
// not fit the rows of a Shape.
int CopyDistance(const Picture& a, const Picture& b, int stopBelow) {
    if (a.Size != b.Size || a.Size > 15) return a.Size * a.Size + b.Size * b.Size;
    return Distance(ShapeOf(a), ShapeOf(b), stopBelow);
}

// ---------------------------------------------------------------- difficulty

Difficulty MeasureDifficulty(const Picture& p) {
    // Rounds stays 0 unless the loop reaches a fully known grid, so leaving early for any reason
    // reports the picture as never finished.
    Difficulty d;
    const int n = p.Size;
    const auto filled = p.Filled();
    const Clues clues = CluesOf(filled, n);
    std::vector<Cell> grid(static_cast<std::size_t>(n) * n, Cell::Unknown);
    // Hints are crossed out before round one, so they help the first round and count as known in
    // its share.
    for (auto [x, y] : p.Hints) grid[static_cast<std::size_t>(y) * n + x] = Cell::Empty;
    auto known = [&](const std::vector<Cell>& g) {
        return static_cast<int>(std::count_if(g.begin(), g.end(), [](Cell c) { return c != Cell::Unknown; }));
    };
    std::vector<Cell> line(n);
    for (int round = 1;; ++round) {
        // Lines are read from grid and results go to next. If the columns saw what the rows had
        // just found, the round count would depend on the order of the lines.
        std::vector<Cell> next = grid;
        for (int axis = 0; axis < 2; ++axis) {
            for (int i = 0; i < n; ++i) {
                // Lets one loop body serve rows and columns. With n = 5, i = 1 and j = 3, the row
                // gives cell 8 and the column gives cell 16.
                auto index = [&](int j) { return axis == 0 ? static_cast<std::size_t>(i) * n + j : static_cast<std::size_t>(j) * n + i; };
                for (int j = 0; j < n; ++j) line[j] = grid[index(j)];
                const auto& clue = axis == 0 ? clues.Rows[i] : clues.Columns[i];
                if (!SolveLine(clue, line)) return d;  // cannot happen for the picture's own clues
                int newlyFilled = 0, unknownLeft = 0;
                for (int j = 0; j < n; ++j) {
                    // The test looks at grid, not next, so a cell that its row has already settled
                    // in this round still counts as newly filled for its column.
                    if (line[j] != Cell::Unknown && grid[index(j)] == Cell::Unknown) {
                        next[index(j)] = line[j];
                        newlyFilled += line[j] == Cell::Filled;
                    }
                    unknownLeft += line[j] == Cell::Unknown;
                }
                // These flags describe what a player sees on the untouched board, so later rounds
                // leave them alone. A clue of 4 on a free line of 5 fills the middle three cells
                // and leaves both ends open, which counts as overlap. Clues 2 2 settle the whole
                // line and set no flag.
                if (round == 1) {
                    if (clue.size() == 1 && clue[0] == n) d.FullLine = true;
                    else if (clue.empty()) d.EmptyLine = true;
                    else if (newlyFilled > 0 && unknownLeft > 0) d.Overlap = true;
                }
            }
        }
        // Known cells are never cleared, so each round that passes this test has gained at least
        // one and the loop must end. A board of size 0 also leaves here, before the division
        // below.
        if (next == grid) return d;  // stuck: line logic gets no further
        grid = std::move(next);
        if (round == 1) d.KnownAfterFirst = static_cast<double>(known(grid)) / static_cast<double>(grid.size());
        if (known(grid) == static_cast<int>(grid.size())) {
            d.Rounds = round;
            return d;
        }
    }
}

// Copies names and numbers out of the sources, and takes size and difficulty from the parsed
// pictures. A level's easy picture is measured separately and does not affect its Normal figures.
std::vector<LevelFigures> MeasureCatalogue(const std::vector<ThemeSource>& themes, const PlayOrder& order) {
    std::vector<LevelFigures> out;
    for (const auto& t : themes) {
        const int themeIndex = order.IndexOf(t.ThemeKey);
        if (themeIndex < 0) continue;
        const bool hard = order.IsHard(t.ThemeKey);
        const int perTheme = hard ? kHardLevelsPerTheme : kNormalLevelsPerTheme;
        for (const auto& lv : t.Levels) {
            LevelFigures f;
            f.ThemeKey = t.ThemeKey;
            f.ThemeName = t.ThemeName;
            f.Number = lv.Number;
            f.Name = lv.Name;
            f.Hard = hard;
            f.Size = lv.Normal.Size;
            // Level numbers start at 1, indexes at 0. Level 5 of the third theme gets 2 * 12 + 5 -
            // 1 = 28 in Normal and 2 * 8 + 5 - 1 = 20 in Hard. Indexes are unique only while
            // numbers run from 1 to perTheme without repeats.
            f.PlayIndex = themeIndex * perTheme + lv.Number - 1;
            f.Normal = MeasureDifficulty(lv.Normal);
            if (lv.Easy) {
                f.HasEasy = true;
                f.Easy = MeasureDifficulty(*lv.Easy);
            }
            out.push_back(std::move(f));
        }
    }
    // All Normal levels come before the Hard ones, each group in play order. The per-level table
    // of DifficultyReport prints the list in this order without sorting again.
    std::sort(out.begin(), out.end(), [](const LevelFigures& a, const LevelFigures& b) {
        return a.Hard != b.Hard ? !a.Hard : a.PlayIndex < b.PlayIndex;
    });
    return out;
}

// ---------------------------------------------------------------- catalogue checks

std::vector<std::string> CheckCatalogue(const std::vector<ThemeSource>& themes, const PlayOrder& order,
                                        int easyPictureLevels) {
    std::vector<std::string> problems;
    {
        // One set serves both lists, so a theme listed under Normal and again under Hard is
        // reported just like a repeat within one list.
        std::set<int> keys;
        for (int k : order.Normal)
            if (!keys.insert(k).second) problems.push_back("play order: theme " + std::to_string(k) + " is listed twice");
        for (int k : order.Hard)
            if (!keys.insert(k).second) problems.push_back("play order: theme " + std::to_string(k) + " is listed twice");
        // By now the set holds every listed key, so whatever is absent from it has no place in
        // either order.
        for (const auto& t : themes)
            if (!keys.count(t.ThemeKey))
                problems.push_back("play order: theme " + std::to_string(t.ThemeKey) + " " + t.ThemeName + " is in neither play order");
    }

    // Maps each name to the first level that used it, across all themes. As emplace keeps the
    // existing entry, a third use is reported against the first level, not the second.
    std::map<std::string, std::string> names;
    for (const auto& t : themes) {
        const bool hard = order.IsHard(t.ThemeKey);
        for (const auto& lv : t.Levels) {
            const std::string id = LevelId(t, lv);
            if (auto [it, added] = names.emplace(lv.Name, id); !added)
                problems.push_back(id + ": the name is used by " + it->second + " too");
            auto add = [&](const Picture& p, const std::string& which) {
                // CheckContrast indexes the pixels by Size, so a picture whose pixel count does
                // not fit is passed over here.
                if (p.Size <= 0 || p.Pixels.size() != static_cast<std::size_t>(p.Size) * p.Size) return;
                if (auto why = CheckContrast(p); !why.empty()) problems.push_back(which + ": does not read when revealed: " + why);
            };
            add(lv.Normal, id);
            if (lv.Easy) {
                const std::string easyId = id + " (easy)";
                // The rules are tested one by one, so a single easy picture can give several
                // messages.
                if (hard) problems.push_back(easyId + ": a Hard level has no easy picture");
                if (lv.Easy->Size != 5) problems.push_back(easyId + ": an easy picture is 5x5, not " + std::to_string(lv.Easy->Size));
                if (lv.Normal.Size <= 5) problems.push_back(easyId + ": only a level larger than 5x5 has an easy picture");
                add(*lv.Easy, easyId);
            }
        }
    }

    // A new player is most likely still in easy mode early in the Normal play order:
    // the first levels there that are larger than 5x5 carry a 5x5 easy picture.
    {
        // The first pair is the sort key, theme position and level number. The second points into
        // themes, which stays unchanged while this list lives.
        std::vector<std::pair<std::pair<int, int>, std::pair<const ThemeSource*, const LevelSource*>>> larger;
        for (const auto& t : themes) {
            const int at = order.IndexOf(t.ThemeKey);
            if (at < 0 || order.IsHard(t.ThemeKey)) continue;
            for (const auto& lv : t.Levels)
                if (lv.Normal.Size > 5) larger.push_back({{at, lv.Number}, {&t, &lv}});
        }
        // Only the key is compared, position before number, so level 12 of the first theme comes
        // before level 1 of the second.
        std::sort(larger.begin(), larger.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // A negative count is raised to 0 before the cast, which would otherwise turn it into a
        // huge number. The smaller of the two bounds keeps the loop inside the list.
        const std::size_t lead = std::min(larger.size(), static_cast<std::size_t>(std::max(0, easyPictureLevels)));
        for (std::size_t i = 0; i < lead; ++i) {
            const auto [t, lv] = larger[i].second;
            if (!lv->Easy)
                problems.push_back(LevelId(*t, *lv) + ": is among the first " + std::to_string(easyPictureLevels) +
                                   " Normal levels larger than 5x5 and has no easy picture");
        }
    }
    return problems;
}

// Sorts pictures into groups by size and compares within a group only, since Distance needs equal
// sizes. Themes are mixed, so a 5x5 easy picture is also held against normal 5x5 levels from any
// theme.
std::vector<std::string> CheckNearCopies(const std::vector<ThemeSource>& themes) {
    std::vector<std::string> problems;
    struct Entry {
        std::string Id;
        Shape Pic;
        // Number of filled cells, used to rule out pairs without comparing them.
        int Count;
    };
    std::map<int, std::vector<Entry>> bySize;
    for (const auto& t : themes) {
        for (const auto& lv : t.Levels) {
            const std::string id = LevelId(t, lv);
            auto add = [&](const Picture& p, const std::string& which) {
                // Keeps out what ShapeOf cannot hold or index.
                if (p.Size <= 0 || p.Size > 15 || p.Pixels.size() != static_cast<std::size_t>(p.Size) * p.Size) return;
                const auto f = p.Filled();
                bySize[p.Size].push_back({which, ShapeOf(p), static_cast<int>(std::count(f.begin(), f.end(), true))});
            };
            add(lv.Normal, id);
            if (lv.Easy) add(*lv.Easy, id + " (easy)");
        }
    }
    for (auto& [size, list] : bySize) {
        // The difference of filled counts bounds the distance from below.
        std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.Count < b.Count; });
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The list is sorted by count, so the first partner that is too far off ends the
            // search for i. With counts 10, 12 and 16 and a limit of 6, the first is compared with
            // the second but not with the third. Starting at i + 1 takes each pair once.
            for (std::size_t j = i + 1; j < list.size() && list[j].Count - list[i].Count < kMinCopyDistance; ++j) {
                // The search stops at the first value under the limit, so the number in the
                // message can be larger than the smallest possible difference.
                const int d = Distance(list[i].Pic, list[j].Pic, kMinCopyDistance);
                if (d < kMinCopyDistance)
                    problems.push_back(list[i].Id + " and " + list[j].Id + ": near-copies (" + std::to_string(d) +
                                       " differing filled cells after turning, mirroring or shifting; at least " +
                                       std::to_string(kMinCopyDistance) + " are needed)");
            }
        }
    }
    return problems;
}

// ---------------------------------------------------------------- targets and report

namespace {

// Takes a copy because it sorts. An even count averages the middle two: 3, 5, 8, 4 gives (4 + 5) /
// 2 = 4.5. An empty list gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// An empty list gives 0 instead of dividing by zero.
double Mean(const std::vector<double>& v) {
    if (v.empty()) return 0;
    double s = 0;
    for (double x : v) s += x;
    return s / static_cast<double>(v.size());
}

std::string Fixed(double v, int digits = 2) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// A level that line logic cannot finish counts as deeper than any finished one.
double RoundsOf(const Difficulty& d) { return d.Rounds > 0 ? d.Rounds : 99; }

// The Normal member is the level's main picture and is set for Hard levels too; easy pictures do
// not enter these figures.
std::vector<double> Rounds(const std::vector<LevelFigures>& levels, bool hard, int size) {
    std::vector<double> v;
    for (const auto& l : levels)
        if (l.Hard == hard && l.Size == size) v.push_back(RoundsOf(l.Normal));
    return v;
}

std::vector<double> Known(const std::vector<LevelFigures>& levels, bool hard, int size) {
    std::vector<double> v;
    for (const auto& l : levels)
        if (l.Hard == hard && l.Size == size) v.push_back(l.Normal.KnownAfterFirst);
    return v;
}

// Mean rounds of each quarter of a play order (levels in play order).
std::array<double, 4> QuarterMeans(const std::vector<LevelFigures>& levels, bool hard, std::array<int, 4>* counts = nullptr) {
    // Works on pointers sorted here, so the caller's order does not matter and no figures are
    // copied.
    std::vector<const LevelFigures*> list;
    for (const auto& l : levels)
        if (l.Hard == hard) list.push_back(&l);
    std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->PlayIndex < b->PlayIndex; });
    std::array<double, 4> means{};
    const std::size_t n = list.size();
    // The integer bounds meet without gaps, so each level falls in one quarter. Ten levels split
    // at 0, 2, 5, 7 and 10, which makes groups of 2, 3, 2 and 3. With fewer than four levels some
    // quarters are empty and average 0.
    for (std::size_t q = 0; q < 4; ++q) {
        std::vector<double> v;
        for (std::size_t i = q * n / 4; i < (q + 1) * n / 4; ++i) v.push_back(RoundsOf(list[i]->Normal));
        means[q] = Mean(v);
        if (counts) (*counts)[q] = static_cast<int>(v.size());
    }
    return means;
}

const char* Kind(bool hard) { return hard ? "Hard" : "Normal"; }

}  // namespace

// Accepts the figures in any order, as the helpers filter and sort for themselves. It goes through
// all targets and does not stop at the first miss.
std::vector<MissedTarget> CheckDifficultyTargets(const std::vector<LevelFigures>& levels) {
    std::vector<MissedTarget> missed;
    for (int size : {5, 10, 15}) {
        const auto hard = Rounds(levels, true, size), normal = Rounds(levels, false, size);
        // A size that only one kind has offers nothing to compare.
        if (hard.empty() || normal.empty()) continue;
        const double mh = Median(hard), mn = Median(normal);
        // With a Normal median of 4 rounds, Hard needs 6. Levels that line logic cannot finish
        // enter as 99 and pull the median up.
        if (mh < 1.5 * mn)
            missed.push_back({Target::HardDepth, "median Hard " + std::to_string(size) + "x" + std::to_string(size) + " rounds " + Fixed(mh, 1) +
                             " are below 1.5 x the median Normal rounds " + Fixed(mn, 1)});
        const double kh = Median(Known(levels, true, size)), kn = Median(Known(levels, false, size));
        // If Normal shows 60% after round one, Hard passes at 45% and misses at 55%.
        if (kh > kn - kHardKnownShareGap)
            missed.push_back({Target::HardKnownShare, "after round one the median Hard " + std::to_string(size) + "x" + std::to_string(size) + " level shows " +
                             Fixed(100 * kh, 0) + "% of the board, not clearly less than Normal's " + Fixed(100 * kn, 0) + "%"});
    }
    for (const auto& l : levels) {
        // RoundsOf turns the 0 of an unfinished level into 99, so such a level does not count as
        // too short.
        if (l.Hard && RoundsOf(l.Normal) < 4)
            missed.push_back({Target::HardMinimum, "Hard level " + l.ThemeName + "_" + (l.Number < 10 ? "0" : "") + std::to_string(l.Number) + " \"" +
                             l.Name + "\" needs " + std::to_string(l.Normal.Rounds) + " round(s), fewer than 4"});
    }
    for (bool hard : {false, true}) {
        const auto q = QuarterMeans(levels, hard);
        for (int i = 1; i < 4; ++i) {
            // Each quarter is held against the one just before it, and equal is enough. Means of
            // 3, 4, 3.5 and 3.8 give one miss, for the third quarter.
            if (q[i] < q[i - 1])
                missed.push_back({Target::Ladder, std::string(Kind(hard)) + " play order: quarter " + std::to_string(i + 1) + " averages " +
                                 Fixed(q[i]) + " rounds, below quarter " + std::to_string(i) + "'s " + Fixed(q[i - 1])});
        }
    }
    {
        bool full = false, empty = false, overlap = false;
        int tutorials = 0;
        for (const auto& l : levels) {
            // Keeps only Normal indexes 0 and 1, the first two levels of the first Normal theme.
            if (l.Hard || l.PlayIndex > 1) continue;
            ++tutorials;
            // An unfinished tutorial counts as 99 rounds and is reported here; its stored 0 is
            // worded as unbounded.
            if (RoundsOf(l.Normal) > 3)
                missed.push_back({Target::Tutorials, "tutorial level " + std::to_string(l.PlayIndex) + " \"" + l.Name + "\" needs " +
                                 (l.Normal.Rounds ? std::to_string(l.Normal.Rounds) : std::string("unbounded")) + " rounds, more than 3"});
            // The flags are gathered over both tutorials, so either one may show a given case.
            full |= l.Normal.FullLine;
            empty |= l.Normal.EmptyLine;
            overlap |= l.Normal.Overlap;
        }
        if (tutorials != 2) missed.push_back({Target::Tutorials, "the tutorial levels (Normal 0 and 1) are missing"});
        if (!full) missed.push_back({Target::Tutorials, "the tutorials show no full line"});
        if (!empty) missed.push_back({Target::Tutorials, "the tutorials show no empty line"});
        if (!overlap) missed.push_back({Target::Tutorials, "the tutorials show no overlap"});
    }
    return missed;
}

// Builds tab-separated tables under headings. The summaries pick and group their own levels, but
// the last table prints them as they come, so pass the list as MeasureCatalogue sorted it.
std::string DifficultyReport(const std::vector<LevelFigures>& levels) {
    std::ostringstream r;
    r << "# Level difficulty, written by zel-levelbuild from assets-src/levels.\n"
         "# rounds: rounds of full line logic to solve (each round solves every row and column once\n"
         "# against the state the round began with); known1: share of cells known after round one.\n\n";

    r << "## Targets\n";
    const auto missed = CheckDifficultyTargets(levels);
    if (missed.empty()) r << "all met\n";
    for (const auto& m : missed) r << "missed: " << m.Message << "\n";

    r << "\n## Per size and kind\nkind\tsize\tlevels\tmedian rounds\tmean rounds\tmin\tmax\tmedian known1\n";
    for (bool hard : {false, true}) {
        for (int size : {5, 10, 15}) {
            const auto v = Rounds(levels, hard, size);
            if (v.empty()) continue;
            r << Kind(hard) << "\t" << size << "\t" << v.size() << "\t" << Fixed(Median(v), 1) << "\t" << Fixed(Mean(v)) << "\t"
              << *std::min_element(v.begin(), v.end()) << "\t" << *std::max_element(v.begin(), v.end()) << "\t"
              << Fixed(100 * Median(Known(levels, hard, size)), 0) << "%\n";
        }
    }

    r << "\n## Per quarter of each play order\nkind\tquarter\tlevels\tmean rounds\n";
    for (bool hard : {false, true}) {
        // QuarterMeans fills this through the pointer, so the table can show how many levels stand
        // behind each mean.
        std::array<int, 4> counts{};
        const auto q = QuarterMeans(levels, hard, &counts);
        for (int i = 0; i < 4; ++i) r << Kind(hard) << "\t" << i + 1 << "\t" << counts[i] << "\t" << Fixed(q[i]) << "\n";
    }

    r << "\n## Per theme (in play order)\nkind\tindex\ttheme\tsizes\tmean rounds\tmin\tmax\tmean known1\n";
    for (bool hard : {false, true}) {
        // Dividing the play index by the levels per theme gives the theme's position back: Normal
        // index 28 / 12 = 2. The map then yields the themes in play order.
        std::map<int, std::vector<const LevelFigures*>> byTheme;
        for (const auto& l : levels)
            if (l.Hard == hard) byTheme[l.PlayIndex / (hard ? kHardLevelsPerTheme : kNormalLevelsPerTheme)].push_back(&l);
        for (const auto& [index, list] : byTheme) {
            std::vector<double> rounds, known;
            // A set lists each size once and in rising order, such as 5,10.
            std::set<int> sizes;
            for (auto* l : list) {
                rounds.push_back(RoundsOf(l->Normal));
                known.push_back(l->Normal.KnownAfterFirst);
                sizes.insert(l->Size);
            }
            std::string s;
            for (int z : sizes) s += (s.empty() ? "" : ",") + std::to_string(z);
            r << Kind(hard) << "\t" << index << "\t" << list.front()->ThemeName << "\t" << s << "\t" << Fixed(Mean(rounds)) << "\t"
              << *std::min_element(rounds.begin(), rounds.end()) << "\t" << *std::max_element(rounds.begin(), rounds.end()) << "\t"
              << Fixed(100 * Mean(known), 0) << "%\n";
        }
    }

    r << "\n## Per level (in play order)\nkind\tindex\ttheme\tlevel\tname\tsize\trounds\tknown1\teasy rounds\teasy known1\n";
    for (const auto& l : levels) {
        // This table prints the stored rounds, so an unfinished level shows 0 here, while the
        // summaries above count it as 99.
        r << Kind(l.Hard) << "\t" << l.PlayIndex << "\t" << l.ThemeName << "\t" << l.Number << "\t" << l.Name << "\t" << l.Size << "\t"
          << l.Normal.Rounds << "\t" << Fixed(100 * l.Normal.KnownAfterFirst, 0) << "%";
        // A level without an easy picture simply ends its row two columns earlier.
        if (l.HasEasy) r << "\t" << l.Easy.Rounds << "\t" << Fixed(100 * l.Easy.KnownAfterFirst, 0) << "%";
        r << "\n";
    }
    return r.str();
}

}  // namespace Tools::Levels
