/*
 * Builds the table of board geometry for the supported board sizes and looks entries up by size.
 * Default fills the table once, on first use, and hands out the same constant object from then on.
 */
#include "GameFeature.NonogramGame/BoardLayout.h"

#include "Core/Exceptions.h"

namespace GameFeature::NonogramGame {

const BoardSizeConfig& GameConfig::GetBoardSizeConfig(int boardSize) const {
    // Size 5 gives 0 and 15 gives 2. The remainder test is needed because 7 would also divide down
    // to 0, and the range test catches size 0, which gives -1.
    const int i = boardSize / 5 - 1;
    if (boardSize % 5 != 0 || i < 0 || i >= static_cast<int>(BoardSizeConfigs.size()))
        throw Core::IndexOutOfRangeException();
    return BoardSizeConfigs[static_cast<std::size_t>(i)];
}

namespace {

BoardSizeConfig Make(Engine::Vector2 position, float scale, float thin, float bold, float rowClueWidth,
                     float columnClueHeight, std::uint8_t font, std::uint8_t spacing, std::uint8_t padding) {
    BoardSizeConfig c;
    c.Position = position;
    c.Scale = scale;
    c.GridNormalThickness = thin;
    c.GridBoldThickness = bold;
    // Clue lanes are as thick as a cell on screen, so they line up with the board: scale 1.36
    // gives 136.
    const float cell = 100 * scale;
    ClueSizeConfig row;
    row.Size = {rowClueWidth, cell};
    row.PaddingRight = padding;
    row.Spacing = spacing;
    row.FontSize = font;
    row.StrokeMargin = 6;
    // Columns start as a copy of the row settings; only the size and the padded side differ.
    ClueSizeConfig column = row;
    column.Size = {cell, columnClueHeight};
    column.PaddingRight = 0;
    column.PaddingBottom = padding;
    c.HorizontalClueSizeConfig = row;
    c.VerticalClueSizeConfig = column;
    return c;
}

}  // namespace

const GameConfig& GameConfig::Default() {
    static const GameConfig config = [] {
        GameConfig g;
        // Board origins from the screen's lower-left corner; the row clues take the
        // space left of the board, the column clues the space above it.
        g.BoardSizeConfigs[0] = Make({320, 620}, 1.36f, 2.2f, 4.5f, 240, 250, 64, 24, 18);
        g.BoardSizeConfigs[1] = Make({285, 590}, 0.76f, 2.6f, 5.5f, 250, 280, 42, 16, 14);
        g.BoardSizeConfigs[2] = Make({245, 560}, 0.54f, 3.0f, 7.0f, 220, 270, 30, 11, 10);
        return g;
    }();
    return config;
}

}  // namespace GameFeature::NonogramGame
