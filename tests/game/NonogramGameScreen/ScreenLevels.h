/*
 * Keeps three square boards as rows of text, with '#' for a filled cell, and turns such rows into
 * the level data the screen tests load.
 */
#pragma once
// Pictures of the three board sizes for the screen tests, top row first.
#include <string>
#include <vector>

#include "GameBase/Nonogram/LevelData.h"
#include "engine/Core/Math.h"

namespace ScreenLevels {

inline const std::vector<std::string> Heart5 = {
    ".#.#.",
    "#####",
    "#####",
    ".###.",
    "..#..",
};

inline const std::vector<std::string> Cat10 = {
    ".#......#.",
    ".##....##.",
    ".########.",
    "##.####.##",
    "##.####.##",
    "##########",
    "###.##.###",
    ".###..###.",
    "..######..",
    "....##....",
};

inline const std::vector<std::string> House15 = {
    "......###......",
    ".....#####.....",
    "....#######....",
    "...#########...",
    "..###########..",
    ".#############.",
    "###############",
    ".#############.",
    ".##...###...##.",
    ".##...###...##.",
    ".##...###...##.",
    ".#############.",
    ".#####...#####.",
    ".#####...#####.",
    ".#############.",
};

// The rows are read from last to first, so color 0 is the left cell of the bottom row. For Heart5
// the first five colors come from "..#..", which makes index 2 the first opaque one. Characters
// other than '#' become fully transparent.
inline GameBase::Nonogram::LevelData Level(const std::vector<std::string>& rows) {
    std::vector<Engine::Color32> colors;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        for (char ch : *it) colors.push_back(ch == '#' ? Engine::Color32(90, 60, 80, 255) : Engine::Color32(0, 0, 0, 0));
    return GameBase::Nonogram::LevelData(std::move(colors), {});
}

}  // namespace ScreenLevels
