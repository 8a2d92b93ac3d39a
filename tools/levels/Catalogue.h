#pragma once
// Checks and measurements over the whole level catalogue, beyond what one theme can
// show on its own: the two play orders, unique names, near-copies, contrast of the
// revealed picture, the easy-picture rules, and the difficulty ladder (rounds of line
// logic) with its report and targets.
#include <optional>
#include <string>
#include <vector>

#include "LevelSource.h"

namespace Tools::Levels {

// The themes in the order the player meets them, one list per difficulty. Kept in
// assets-src/levels/play-order.tsv:
//
//   # comment
//   normal  1 4 3 2 ...     theme keys, Normal play order
//   hard    55 52 53 ...    theme keys, Hard play order
struct PlayOrder {
    std::vector<int> Normal;
    std::vector<int> Hard;
    bool IsHard(int themeKey) const;
    // Position of the theme in its own play order, -1 when it is in neither.
    int IndexOf(int themeKey) const;
};
struct PlayOrderResult {
    std::optional<PlayOrder> Order;
    std::string Error;
};
PlayOrderResult ParsePlayOrder(const std::string& fileName, const std::string& text);

// Levels per theme, by difficulty.
constexpr int kNormalLevelsPerTheme = 12;
constexpr int kHardLevelsPerTheme = 8;

// The colour the revealed picture is shown on (the board's light background).
constexpr Rgba kRevealBackground{0xFF, 0xF6, 0xE5, 255};
// A filled colour reads on that background from this luminance contrast ratio on.
constexpr double kMinContrast = 1.3;
// Two pictures of one size closer than this many differing filled cells (under any
// rotation, mirror and small shift) are near-copies.
constexpr int kMinCopyDistance = 6;
constexpr int kMaxCopyShift = 2;

// WCAG relative luminance and contrast ratio (1 to 21).
double Luminance(Rgba c);
double ContrastRatio(Rgba a, Rgba b);

// The fewest differing filled cells between two pictures of one size, over the 8
// rotations and mirrors of b and shifts of up to kMaxCopyShift cells each way (cells
// shifted off the board count as differing). Stops early once below `stopBelow`.
int CopyDistance(const Picture& a, const Picture& b, int stopBelow = 0);

// Problems of a picture against the reveal background: each filled colour with too
// little contrast that touches the background (an empty cell or the board's edge)
// instead of being outlined by a darker tone. Empty when it reads.
std::string CheckContrast(const Picture& p);

// How hard a picture is for a player who knows only line logic. A round applies
// complete line logic to every row and every column once, each against the state the
// round started from; the state after a round is the next round's input. Pre-crossed
// cells are known from the start.
struct Difficulty {
    int Rounds = 0;               // rounds until every cell is known (0: never, stuck)
    double KnownAfterFirst = 0;   // share of the cells known after round one (0 to 1)
    bool FullLine = false;        // round one finds a line with every cell filled
    bool EmptyLine = false;       // ... a line that is empty by its clue (clue 0)
    bool Overlap = false;         // ... a line only partly settled by the overlap of its runs
};
Difficulty MeasureDifficulty(const Picture& p);

// One measured level of the catalogue, with its place in its play order.
struct LevelFigures {
    int ThemeKey = 0;
    std::string ThemeName;
    int Number = 0;
    std::string Name;
    bool Hard = false;
    int Size = 0;
    int PlayIndex = 0;  // level index in its difficulty's play order
    bool HasEasy = false;
    Difficulty Normal;
    Difficulty Easy;    // when HasEasy
};
// Themes not in the play order are left out.
std::vector<LevelFigures> MeasureCatalogue(const std::vector<ThemeSource>& themes, const PlayOrder& order);

// Catalogue-wide problems, one message each, naming the level (and the other level):
// the play order names each theme once and every theme is in it, level names are
// unique, every picture reads on the reveal background, easy pictures are 5x5 and
// belong to Normal levels larger than 5x5 (that an easy picture has its normal
// level is a parse error of the source), and the first `easyPictureLevels` Normal
// levels larger than 5x5 in the play order each have one.
constexpr int kEasyPictureLevels = 60;
std::vector<std::string> CheckCatalogue(const std::vector<ThemeSource>& themes, const PlayOrder& order,
                                        int easyPictureLevels = kEasyPictureLevels);

// Every pair of pictures of one size (easy pictures included) closer than
// kMinCopyDistance, naming both levels.
std::vector<std::string> CheckNearCopies(const std::vector<ThemeSource>& themes);

// The difficulty targets of the ladder; one message per target that is missed.
//  - the median Hard level of a size needs at least 1.5 times the rounds of the
//    median Normal level of that size, and no Hard level fewer than 4 rounds;
//  - after round one Hard shows clearly less of the board than Normal of the same
//    size (its median known share at most kHardKnownShareGap below Normal's);
//  - the mean rounds of each quarter of each play order are not below the quarter
//    before;
//  - the tutorials (Normal 0 and 1) need at most 3 rounds each and, between them, show
//    a full line, an empty line and an overlap in round one.
constexpr double kHardKnownShareGap = 0.10;
enum class Target { HardDepth, HardMinimum, HardKnownShare, Ladder, Tutorials };
struct MissedTarget {
    Target Which;
    std::string Message;
};
std::vector<MissedTarget> CheckDifficultyTargets(const std::vector<LevelFigures>& levels);

// A text report: every level, then per theme, per size and kind, per quarter of each
// play order, then the targets.
std::string DifficultyReport(const std::vector<LevelFigures>& levels);

}  // namespace Tools::Levels
