#pragma once
// Board geometry per board size. All board geometry is in board units: a cell is 100
// units, the origin is the board's lower-left corner, y grows upwards; the board view
// is then scaled by its size's Scale.
#include <array>
#include <cstdint>
#include <memory>

#include "GameBase/Nonogram/Coord.h"
#include "engine/Core/Math.h"

namespace Engine {
class Sprite;
}

namespace GameFeature::NonogramGame {

// The sizes of the row clues or the column clues of one board size.
struct ClueSizeConfig {
    Engine::Vector2 Size;  // a row: width left of the board x row height; a column: column width x height above
    std::uint8_t PPUMultiplier = 1;
    std::uint8_t PaddingRight = 0;
    std::uint8_t PaddingBottom = 0;
    std::uint8_t Spacing = 0;
    std::uint8_t FontSize = 40;
    std::shared_ptr<Engine::Sprite> StrokeSprite;
    float StrokePPUMultiplier = 1;
    std::uint8_t StrokeMargin = 0;
};

struct BoardSizeConfig {
    Engine::Vector2 Position;  // anchored position of the board origin on the level screen
    float Scale = 1;           // one cell measures 100 x Scale on screen
    float GridNormalThickness = 2;
    float GridBoldThickness = 4;
    ClueSizeConfig HorizontalClueSizeConfig;
    ClueSizeConfig VerticalClueSizeConfig;
};

// The level screen's configuration: one entry per board size 5, 10, 15.
class GameConfig {
public:
    std::array<BoardSizeConfig, 3> BoardSizeConfigs;
    // Element size / 5 - 1; a size outside 5, 10, 15 throws Core::IndexOutOfRangeException.
    const BoardSizeConfig& GetBoardSizeConfig(int boardSize) const;
    // The designer values of the level screen (1080 x 1920 reference).
    static const GameConfig& Default();
};

class BoardLayout {
public:
    BoardLayout() = default;
    BoardLayout(int size, BoardSizeConfig config) : _size(size), _boardSizeConfig(std::move(config)) {}

    const BoardSizeConfig& GetBoardSizeConfig() const { return _boardSizeConfig; }
    int Size() const { return _size; }
    float GetBoardSizeInUnit() const { return _boardSizeConfig.Scale * static_cast<float>(_size); }
    float GetCellSize() const { return _boardSizeConfig.Scale * 100.0f; }
    Engine::Vector2 GetCoordCenterPosition(GameBase::Nonogram::Coord c) const {
        return {static_cast<float>(c.X * 100 + 50) * _boardSizeConfig.Scale,
                static_cast<float>(c.Y * 100 + 50) * _boardSizeConfig.Scale};
    }
    // The left end of a row.
    Engine::Vector2 GetHorizontalLaneStartPosition(int row) const { return {0, (static_cast<float>(row) + 0.5f) * GetCellSize()}; }
    // The top end of a column.
    Engine::Vector2 GetVerticalLaneStartPosition(int column) const {
        return {(static_cast<float>(column) + 0.5f) * GetCellSize(), GetCellSize() * static_cast<float>(_size)};
    }

private:
    int _size = 0;
    BoardSizeConfig _boardSizeConfig;
};

}  // namespace GameFeature::NonogramGame
