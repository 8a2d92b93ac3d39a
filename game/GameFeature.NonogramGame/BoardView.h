#pragma once
// The drawing of the board: the cell fills (one quad per cell, textured from the cell
// atlas and coloured per cell), the thin grid and the bold grid of blocks of five.
// BoardView owns the three and is the only way the puzzle changes what a cell looks
// like. Its rectangle is the board in board units (100 per cell, pivot at the lower-
// left corner); the level controller scales it by the size's Scale.
#include <memory>
#include <tuple>
#include <vector>

#include "GameBase/Nonogram/Coord.h"
#include "GameBase/Nonogram/FillState.h"
#include "GameFeature.NonogramGame/BoardLayout.h"
#include "GameFeature.NonogramGame/ColorChip.h"
#include "engine/Render/Renderer.h"
#include "engine/UI/Graphic.h"

namespace Engine {
class Image;
}

namespace GameFeature::NonogramGame {

class BoardModel;

class BoardFill : public Engine::Graphic {
public:
    using FillState = GameBase::Nonogram::FillState;

    Engine::Color32 PositiveColor, NegativeColor;
    int BoardSize = 0;

    void Initialize(const BoardModel& board, Engine::Color32 positive, Engine::Color32 negative);
    // One transparent quad per cell, quad k for cell index k.
    void SetSize(int size);
    void AddQuad(int firstVertex, float minX, float minY, float maxX, float maxY);
    // (offset, width, rotation) of the cell's atlas strip.
    static std::tuple<float, float, int> GetQuadUv(int size, int x, int y, FillState state);
    static void SetQuadUv(std::vector<Engine::RenderVertex>& vertices, int firstVertex, float offset, float width, int rotation);
    void InternalSetSpriteWithColor(int x, int y, FillState state);
    void SetSpriteWithColor(int x, int y, FillState state) {
        InternalSetSpriteWithColor(x, y, state);
        SetVerticesDirty();
    }
    void Internal_SetColor(int x, int y, Engine::Color32 color);
    void SetCellColor(int x, int y, Engine::Color32 color) {
        Internal_SetColor(x, y, color);
        SetVerticesDirty();
    }
    float GetAlpha(int x, int y) const;
    // The alpha byte is the truncation of alpha x 255.
    void SetAlpha(int x, int y, float alpha);
    Engine::Color32 GetCellColor(int x, int y) const;
    std::vector<Engine::RenderVertex>& Vertices() { return *_vertices; }
    std::shared_ptr<std::vector<Engine::RenderVertex>> SharedVertices() const { return _vertices; }
    std::shared_ptr<std::vector<int>> SharedIndices() const { return _indices; }
    const std::shared_ptr<Engine::Texture>& MainTexture() const { return _mainTexture; }
    // The drawn cells of a vertex list as quads in two runs: unturned sprites, then the
    // turned corner sprites (the renderer copies the first run).
    static void AppendVisibleQuads(std::vector<Engine::RenderVertex>& out, std::vector<MeshData::Batch>& batches,
                                   const std::vector<Engine::RenderVertex>& vertices, const Engine::Texture* texture);

protected:
    void Awake() override;
    void PopulateMesh(MeshData& mesh, Engine::Rect rect) override;

private:
    std::shared_ptr<Engine::Texture> _mainTexture;
    std::shared_ptr<std::vector<Engine::RenderVertex>> _vertices = std::make_shared<std::vector<Engine::RenderVertex>>();
    std::shared_ptr<std::vector<int>> _indices = std::make_shared<std::vector<int>>();
};

// Shows another board fill's mesh (the finished board on the result screen); later
// changes to the fill show here too.
class BoardFillProxy : public Engine::Graphic {
public:
    void Initialize(const BoardFill& fill);

protected:
    void PopulateMesh(MeshData& mesh, Engine::Rect rect) override;

private:
    std::shared_ptr<Engine::Texture> _mainTexture;
    std::shared_ptr<std::vector<Engine::RenderVertex>> _vertices;
    std::shared_ptr<std::vector<int>> _indices;
};

// A rectangle that takes pointer hits and draws nothing.
class RaycastArea final : public Engine::Graphic {
protected:
    void PopulateMesh(MeshData&, Engine::Rect) override {}
};

class BoardGridUtils {
public:
    static void AddVerticalLine(int& vertex, int size, int lane, std::vector<Engine::RenderVertex>& vertices,
                                std::vector<int>& indices, float thickness);
    static void AddHorizontalLine(int& vertex, int size, int lane, std::vector<Engine::RenderVertex>& vertices,
                                  std::vector<int>& indices, float thickness);
};

// The grid lines: the vertices carry no colour of their own; the grid's colour is
// applied when the mesh is built, so a colour change (a fade) recolours every line.
class BoardGridBase : public Engine::Graphic {
public:
    void PopulateVertices(int size, float thickness);
    void SetColor(Engine::Color c) override;
    int LineCount() const { return static_cast<int>(_vertexes.size() / 4); }

protected:
    virtual bool IsBold() const = 0;
    void PopulateMesh(MeshData& mesh, Engine::Rect rect) override;

private:
    std::vector<Engine::RenderVertex> _vertexes;
    std::vector<int> _indices;
    int _boardSize = 0;
};

class BoardGridNormal final : public BoardGridBase {
protected:
    bool IsBold() const override { return false; }
};
class BoardGridBold final : public BoardGridBase {
protected:
    bool IsBold() const override { return true; }
};

class BoardView : public Engine::Component, public IColorChipsetChangeListener {
public:
    using Coord = GameBase::Nonogram::Coord;
    using FillState = GameBase::Nonogram::FillState;

    ::GameFeature::NonogramGame::BoardFill* BoardFill = nullptr;
    Engine::Image* _bg = nullptr;
    BoardGridNormal* _boardGridNormal = nullptr;
    BoardGridBold* _boardGridBold = nullptr;
    Engine::GameObject* _boardFrame = nullptr;

    // Sizes the view, builds the grids and colours everything from the chipset.
    void Initialize(const BoardModel& board, const BoardSizeConfig& config, const ColorChipset& chipset);
    void Fill(Coord coord, FillState state);
    Engine::Color32 GetColor(Coord coord) const;
    void InternalSetColor(Coord coord, Engine::Color32 color);
    void InternalSetBoardFillVertexesDirty();
    // The cell's alpha from its value to 1 over the duration (the default easing).
    void PlayFadeIn(Coord coord, float seconds);
    // The background to the light colour over 1.2 s, the grids' alpha to 0 over the duration.
    void PlayFadeOutGrid(float seconds);
    void PlayFadeInBoardFrame();

    // An 8-bit colour of a chip: clamped, times 255, rounded to the nearest (halves to even).
    static Engine::Color32 ToColor32(Engine::Color c);
};

}  // namespace GameFeature::NonogramGame
