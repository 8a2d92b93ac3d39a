// The authored catalogue as a whole (assets-src/levels): its play orders are the
// game's, it passes every catalogue check, it has no near-copies, and its difficulty
// ladder meets every target (rounds of line logic; see Catalogue.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "LevelSource.h"

using namespace Tools::Levels;
namespace fs = std::filesystem;
using GameBase::Nonogram::NonogramThemeCollection;

namespace {

const fs::path kSources = fs::path(ZEL_SOURCE_DIR) / "assets-src" / "levels";

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<ThemeSource> Themes() {
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(kSources))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<ThemeSource> themes;
    for (const auto& f : files) {
        auto parsed = ParseThemeSource(f.string(), Read(f));
        EXPECT_TRUE(parsed.Theme) << parsed.Error;
        if (parsed.Theme) themes.push_back(std::move(*parsed.Theme));
    }
    return themes;
}

PlayOrder Order() {
    auto parsed = ParsePlayOrder("play-order.tsv", Read(kSources / "play-order.tsv"));
    EXPECT_TRUE(parsed.Order) << parsed.Error;
    return parsed.Order ? *parsed.Order : PlayOrder{};
}

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += "  " + x + "\n";
    return s;
}

}  // namespace

TEST(AuthoredCatalogue, PlayOrdersAreTheGames) {
    const auto order = Order();
    std::vector<int> normal, hard;
    for (auto k : NonogramThemeCollection::NormalArr()) normal.push_back(static_cast<int>(k));
    for (auto k : NonogramThemeCollection::HardArr()) hard.push_back(static_cast<int>(k));
    EXPECT_EQ(order.Normal, normal);
    EXPECT_EQ(order.Hard, hard);
}

TEST(AuthoredCatalogue, PassesEveryCatalogueCheck) {
    const auto problems = CheckCatalogue(Themes(), Order());
    EXPECT_TRUE(problems.empty()) << problems.size() << " problem(s):\n" << Join(problems);
}

TEST(AuthoredCatalogue, HasNoNearCopies) {
    const auto problems = CheckNearCopies(Themes());
    EXPECT_TRUE(problems.empty()) << problems.size() << " near-copies:\n" << Join(problems);
}

// Every difficulty target holds: Hard depth, Hard minimum and known share, the ladder
// of both play orders (no quarter below the one before) and the tutorials.
TEST(AuthoredCatalogue, DifficultyLadderMeetsItsTargets) {
    const auto figures = MeasureCatalogue(Themes(), Order());
    ASSERT_EQ(figures.size(), static_cast<std::size_t>(NonogramThemeCollection::TotalLevelCount));
    std::vector<std::string> missed;
    for (const auto& m : CheckDifficultyTargets(figures)) missed.push_back(m.Message);
    EXPECT_TRUE(missed.empty()) << missed.size() << " target(s) missed:\n" << Join(missed);
}
