/*
 * Decides whether the clues of a picture have exactly one solution and whether line logic alone
 * finds it. CheckPicture derives the clues with CluesOf and hands them to Solve, which runs
 * Propagate on an all-unknown grid and then a guessing search that calls Propagate again after
 * each guess. Propagate feeds rows and columns through SolveLine until nothing changes. Grids are
 * flat, with row y starting at y * size. Known cells are added and not taken back; each guess
 * works on its own grid instead.
 */
#include "NonogramSolver.h"

#include <functional>

namespace Tools::Levels {

Clues CluesOf(const std::vector<bool>& picture, int size) {
    Clues c;
    c.Size = size;
    c.Rows.resize(size);
    c.Columns.resize(size);
    auto runs = [&](auto at) {
        std::vector<int> out;
        int run = 0;
        for (int p = 0; p < size; ++p) {
            if (at(p)) ++run;
            else if (run) { out.push_back(run); run = 0; }
        }
        // A run that touches the far edge has no empty cell after it to close it. A line with no
        // filled cell gives an empty list, not a zero, and SolveLine reads that as no blocks.
        if (run) out.push_back(run);
        return out;
    };
    for (int y = 0; y < size; ++y) c.Rows[y] = runs([&](int p) { return picture[y * size + p]; });
    for (int x = 0; x < size; ++x) c.Columns[x] = runs([&](int p) { return picture[p * size + x]; });
    return c;
}

// Joins a prefix table F and a suffix table B to learn which cells can be filled and which can be
// empty in some arrangement; a cell with one possibility left is fixed. With clue {3} on five
// unknown cells the block can start at 0, 1 or 2, so cell 2 is covered each time and becomes
// Filled while the others stay Unknown.
bool SolveLine(const std::vector<int>& clue, std::vector<Cell>& line) {
    const int n = static_cast<int>(line.size());
    const int k = static_cast<int>(clue.size());
    // emptyBefore[i]: count of cells known Empty in [0, i); filledBefore likewise.
    std::vector<int> emptyPrefix(n + 1, 0), filledPrefix(n + 1, 0);
    for (int i = 0; i < n; ++i) {
        emptyPrefix[i + 1] = emptyPrefix[i] + (line[i] == Cell::Empty);
        filledPrefix[i + 1] = filledPrefix[i] + (line[i] == Cell::Filled);
    }
    auto noEmpty = [&](int a, int b) { return emptyPrefix[b] - emptyPrefix[a] == 0; };
    auto noFilled = [&](int a, int b) { return filledPrefix[b] - filledPrefix[a] == 0; };

    // F[j][i]: the first j blocks fit into cells [0, i), covering every known
    // filled cell there; block j may end exactly at i.
    std::vector<std::vector<char>> F(k + 1, std::vector<char>(n + 1, 0));
    for (int i = 0; i <= n; ++i) F[0][i] = noFilled(0, i);
    for (int j = 1; j <= k; ++j) {
        const int len = clue[j - 1];
        for (int i = 1; i <= n; ++i) {
            bool v = line[i - 1] != Cell::Filled && F[j][i - 1];  // cell i-1 stays empty
            // The first block needs no gap before it. A later one needs cell i-len-1 as a
            // separator, so the earlier blocks must fit before that cell.
            if (!v && i >= len && noEmpty(i - len, i)) {           // block j ends at i
                if (j == 1) v = F[0][i - len];
                else v = i - len >= 1 && line[i - len - 1] != Cell::Filled && F[j - 1][i - len - 1];
            }
            F[j][i] = v;
        }
    }
    if (!F[k][n]) return false;

    // B[j][i]: blocks j..k-1 fit into cells [i, n).
    std::vector<std::vector<char>> B(k + 2, std::vector<char>(n + 2, 0));
    // Blocks still unplaced at the end of the line have no room, so only the row for no remaining
    // blocks starts true.
    B[k][n] = 1;
    for (int i = n - 1; i >= 0; --i) B[k][i] = B[k][i + 1] && line[i] != Cell::Filled;
    for (int j = k - 1; j >= 0; --j) {
        const int len = clue[j];
        for (int i = n - 1; i >= 0; --i) {
            bool v = line[i] != Cell::Filled && B[j][i + 1];
            if (!v && i + len <= n && noEmpty(i, i + len)) {
                if (j == k - 1) v = noFilled(i + len, n);
                else if (i + len < n && line[i + len] != Cell::Filled) v = B[j + 1][i + len + 1];
            }
            B[j][i] = v;
        }
    }

    // canEmpty[i]: some arrangement leaves i empty: F[j][i] && B[j][i+1] for some j.
    // canFill[i]: some block j covers i: block at [s, s+len) with s <= i < s+len,
    // F-prefix before s and B-suffix after.
    std::vector<char> canEmpty(n, 0), canFill(n, 0);
    for (int i = 0; i < n; ++i) {
        if (line[i] == Cell::Filled) continue;
        for (int j = 0; j <= k; ++j) {
            if (F[j][i] && B[j][i + 1]) { canEmpty[i] = 1; break; }
        }
    }
    // Each valid placement adds one at its start and takes one off just past its end, so the
    // running sum at a cell counts the placements covering it. For {3} on five unknown cells the
    // sums are 1, 2, 3, 2, 1.
    std::vector<int> diff(n + 1, 0);
    for (int j = 0; j < k; ++j) {
        const int len = clue[j];
        for (int s = 0; s + len <= n; ++s) {
            if (!noEmpty(s, s + len)) continue;
            // Here j counts from 0, so F[j] stands for the blocks before this one.
            bool before = j == 0 ? (F[0][s] != 0) : (s >= 1 && line[s - 1] != Cell::Filled && F[j][s - 1]);
            if (!before) continue;
            bool after;
            if (j == k - 1) after = noFilled(s + len, n);
            else after = s + len < n && line[s + len] != Cell::Filled && B[j + 1][s + len + 1];
            if (!after) continue;
            diff[s] += 1;
            diff[s + len] -= 1;
        }
    }
    int run = 0;
    for (int i = 0; i < n; ++i) {
        run += diff[i];
        if (run > 0) canFill[i] = 1;
    }
    for (int i = 0; i < n; ++i) {
        if (!canFill[i] && !canEmpty[i]) return false;
        if (line[i] == Cell::Unknown) {
            if (!canFill[i]) line[i] = Cell::Empty;
            else if (!canEmpty[i]) line[i] = Cell::Filled;
        }
    }
    return true;
}

namespace {

// Runs line logic to a fixed point; false on a contradiction.
bool Propagate(const Clues& c, std::vector<Cell>& grid) {
    const int n = c.Size;
    std::vector<Cell> line(n);
    bool changed = true;
    // A cell fixed in a row can settle more of its column and the reverse, so passes repeat until
    // one changes nothing. SolveLine only turns Unknown cells into known ones, so the loop ends.
    while (changed) {
        changed = false;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) line[x] = grid[y * n + x];
            if (!SolveLine(c.Rows[y], line)) return false;
            for (int x = 0; x < n; ++x) {
                if (grid[y * n + x] != line[x]) { grid[y * n + x] = line[x]; changed = true; }
            }
        }
        for (int x = 0; x < n; ++x) {
            for (int y = 0; y < n; ++y) line[y] = grid[y * n + x];
            if (!SolveLine(c.Columns[x], line)) return false;
            for (int y = 0; y < n; ++y) {
                if (grid[y * n + x] != line[y]) { grid[y * n + x] = line[y]; changed = true; }
            }
        }
    }
    return true;
}

bool Complete(const std::vector<Cell>& g) {
    for (Cell v : g) if (v == Cell::Unknown) return false;
    return true;
}

}  // namespace

SolveResult Solve(const Clues& clues) {
    SolveResult r;
    const int n = clues.Size;
    std::vector<Cell> grid(static_cast<std::size_t>(n) * n, Cell::Unknown);
    if (!Propagate(clues, grid)) return r;
    r.LineLogicSolves = Complete(grid);
    r.LineLogic = grid;

    // Takes the grid by value so that neither branch sees the other's guesses. The branches differ
    // at the picked cell, so no solution is counted twice.
    std::function<void(std::vector<Cell>)> search = [&](std::vector<Cell> g) {
        if (r.Solutions >= 2) return;
        if (!Propagate(clues, g)) return;
        std::size_t pick = g.size();
        for (std::size_t i = 0; i < g.size(); ++i) {
            if (g[i] == Cell::Unknown) { pick = i; break; }
        }
        // Propagate's last pass checked every line against the final grid, so a grid with no
        // Unknown left is a solution.
        if (pick == g.size()) {
            if (r.Solutions == 0) {
                r.First.assign(g.size(), false);
                for (std::size_t i = 0; i < g.size(); ++i) r.First[i] = g[i] == Cell::Filled;
            }
            ++r.Solutions;
            return;
        }
        auto a = g;
        a[pick] = Cell::Filled;
        search(std::move(a));
        g[pick] = Cell::Empty;
        search(std::move(g));
    };
    search(grid);
    return r;
}

std::string DrawGrid(const std::vector<Cell>& grid, int size) {
    std::string out;
    for (int r = size - 1; r >= 0; --r) {
        out += "    ";
        for (int x = 0; x < size; ++x) {
            Cell c = grid[static_cast<std::size_t>(r) * size + x];
            out += c == Cell::Filled ? '#' : c == Cell::Empty ? '.' : '?';
        }
        out += '\n';
    }
    return out;
}

std::string CheckPicture(const std::vector<bool>& picture, int size, bool explain) {
    if (size <= 0 || picture.size() != static_cast<std::size_t>(size) * size) return "the picture is empty or not square";
    bool any = false;
    for (bool b : picture) any |= b;
    if (!any) return "the picture has no filled cell";
    SolveResult r = Solve(CluesOf(picture, size));
    if (r.Solutions == 0) return "the clues have no solution";
    // A 2x2 picture filled along one diagonal ends here: each clue is {1}, the other diagonal fits
    // too, and the search counts both.
    if (r.Solutions > 1) {
        std::string why = "the clues have more than one solution";
        if (explain) why += "; line logic gets this far:\n" + DrawGrid(r.LineLogic, size);
        return why;
    }
    if (!r.LineLogicSolves) {
        std::string why = "line logic alone does not solve it";
        if (explain) why += "; it gets this far:\n" + DrawGrid(r.LineLogic, size);
        return why;
    }
    return {};
}

}  // namespace Tools::Levels
