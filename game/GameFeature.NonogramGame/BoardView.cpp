/*
 * Draws the board as quads: one per cell in BoardFill, one per line in the two grids, with
 * BoardView passing on sizes, colours and fades. BoardFill holds four vertices per cell in the
 * order x + y * BoardSize, and an alpha of 0 marks a cell that is not drawn. State changes edit
 * those vertices, and the mesh is rebuilt from them once marked dirty. BoardFillProxy draws from
 * the same vertices, so BoardView::Initialize has to run before the fill can be shown or mirrored.
 */
#include "GameFeature.NonogramGame/BoardView.h"

#include <cmath>

#include "GameFeature.NonogramGame/BoardArt.h"
#include "GameFeature.NonogramGame/BoardModel.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Graphic.h"

namespace GameFeature::NonogramGame {

using GameBase::Nonogram::FillState;
using Engine::Color32;
using Engine::RenderVertex;

// --- BoardFill -----------------------------------------------------------------

void BoardFill::Awake() { _mainTexture = BoardArt::CellAtlas(); }

// The colours are stored first because InternalSetSpriteWithColor reads them, and SetSize comes
// before the loop because it rebuilds the quads as transparent. Blank cells are left that way.
void BoardFill::Initialize(const BoardModel& board, Color32 positive, Color32 negative) {
    PositiveColor = positive;
    NegativeColor = negative;
    SetSize(board.BoardSize);
    const auto& cells = board.GetCells();
    // Turns the index back into a cell: on a board of 5, i = 7 is x 2, y 1.
    for (int i = 0; i < static_cast<int>(cells.size()); ++i)
        if (cells[static_cast<std::size_t>(i)] != FillState::Blank)
            InternalSetSpriteWithColor(i % BoardSize, i / BoardSize, cells[static_cast<std::size_t>(i)]);
    SetVerticesDirty();
}

// Empties the arrays in place instead of replacing them, so a proxy that took them earlier still
// sees the current ones.
void BoardFill::SetSize(int size) {
    BoardSize = size;
    auto& v = *_vertices;
    auto& idx = *_indices;
    v.clear();
    idx.clear();
    v.reserve(static_cast<std::size_t>(size) * size * 4);
    idx.reserve(static_cast<std::size_t>(size) * size * 6);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            AddQuad(static_cast<int>(v.size()), x * 100.0f, y * 100.0f, x * 100.0f + 100, y * 100.0f + 100);
}

// i is the index of the quad's first vertex. The corners go lower-left, upper-left, upper-right,
// lower-right, an order that SetQuadUv and AppendVisibleQuads rely on.
void BoardFill::AddQuad(int i, float minX, float minY, float maxX, float maxY) {
    auto& v = *_vertices;
    const Color32 none(0, 0, 0, 0);
    v.push_back({{minX, minY}, none, {}});
    v.push_back({{minX, maxY}, none, {}});
    v.push_back({{maxX, maxY}, none, {}});
    v.push_back({{maxX, minY}, none, {}});
    for (int k : {i, i + 1, i + 2, i + 2, i + 3, i}) _indices->push_back(k);
}

// Returns the atlas offset in u, the width and the number of quarter turns. Crosses use the same
// tile everywhere; a filled cell in a board corner takes the rounded tile, turned so that its
// round corner points outwards, and other filled cells take the plain strip.
std::tuple<float, float, int> BoardFill::GetQuadUv(int size, int x, int y, FillState state) {
    if (state == FillState::Negative) return {0.6f, 0.4f, 0};
    const int last = size - 1;
    if (x == 0 && y == 0) return {0.0f, 0.4f, 0};
    if (x == last && y == 0) return {0.0f, 0.4f, 1};
    if (x == last && y == last) return {0.0f, 0.4f, 2};
    if (x == 0 && y == last) return {0.0f, 0.4f, 3};
    return {0.2f, 0.1f, 0};
}

void BoardFill::SetQuadUv(std::vector<RenderVertex>& vertices, int first, float offset, float width, int rotation) {
    for (int i = 0; i < 4; ++i) {
        // h names the tile corner that vertex i shows, counted in the same order as the vertices.
        // With rotation 1, vertex 3 gets h = 0, so the tile's rounded lower-left corner lands at
        // the cell's lower right.
        const int h = (rotation + i) % 4;
        vertices[static_cast<std::size_t>(first + i)].uv = {offset + (h < 2 ? 0.0f : width), (h == 1 || h == 2) ? 1.0f : 0.0f};
    }
}

// Does not mark the mesh dirty, so that Initialize can set many cells and mark it once. Any state
// but Positive takes the negative colour, so blank cells must be kept out by the caller.
void BoardFill::InternalSetSpriteWithColor(int x, int y, FillState state) {
    const auto [offset, width, rotation] = GetQuadUv(BoardSize, x, y, state);
    SetQuadUv(*_vertices, 4 * (x + y * BoardSize), offset, width, rotation);
    Internal_SetColor(x, y, state == FillState::Positive ? PositiveColor : NegativeColor);
}

// Writes the colour, alpha included, to all four vertices and leaves marking the mesh dirty to the
// caller.
void BoardFill::Internal_SetColor(int x, int y, Color32 color) {
    const int first = 4 * (x + y * BoardSize);
    for (int i = 0; i < 4; ++i) (*_vertices)[static_cast<std::size_t>(first + i)].color = color;
}

// The first vertex speaks for the cell, because the setters write all four alike.
Color32 BoardFill::GetCellColor(int x, int y) const { return (*_vertices)[static_cast<std::size_t>(4 * (x + y * BoardSize))].color; }

float BoardFill::GetAlpha(int x, int y) const { return GetCellColor(x, y).a / 255.0f; }

void BoardFill::SetAlpha(int x, int y, float alpha) {
    // The cast cuts off the fraction: 0.5 becomes 127. A result of 0 drops the cell from the mesh.
    const auto a = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    const int first = 4 * (x + y * BoardSize);
    for (int i = 0; i < 4; ++i) (*_vertices)[static_cast<std::size_t>(first + i)].color.a = a;
    SetVerticesDirty();
}

void BoardFill::PopulateMesh(MeshData& mesh, Engine::Rect) {
    AppendVisibleQuads(mesh.vertices, mesh.batches, *_vertices, _mainTexture.get());
    mesh.texture = _mainTexture.get();
}

void BoardFill::AppendVisibleQuads(std::vector<RenderVertex>& out, std::vector<MeshData::Batch>& batches,
                                   const std::vector<RenderVertex>& vertices, const Engine::Texture* texture) {
    // Cells never drawn are left out, and the quads whose atlas strip is not turned come
    // first, in a run of their own, so that the renderer copies them; the turned corner
    // cells follow in a second run. The atlas has v up, the renderer's runs down.
    out.reserve(vertices.size());
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t first = out.size();
        // Written as q + 3 < size so that an empty array cannot wrap around, as size - 3 would.
        for (std::size_t q = 0; q + 3 < vertices.size(); q += 4) {
            if (vertices[q].color.a == 0) continue;
            // Unturned: the lower-left corner has the smallest u and v, the upper-right the largest.
            const bool isTurned = !(vertices[q + 2].uv.x > vertices[q].uv.x && vertices[q + 2].uv.y > vertices[q].uv.y);
            if (isTurned != (pass == 1)) continue;
            for (std::size_t k = 0; k < 4; ++k) {
                RenderVertex v = vertices[q + k];
                // Flips a copy, since the stored vertices must keep v upwards for the test above
                // and for the next rebuild.
                v.uv.y = 1.0f - v.uv.y;
                out.push_back(v);
            }
        }
        // Each batch records where its run starts and how many vertices it has; a pass that found
        // nothing adds none.
        if (out.size() > first) batches.push_back({texture, first, out.size() - first});
    }
}

// --- BoardFillProxy ------------------------------------------------------------

void BoardFillProxy::Initialize(const BoardFill& fill) {
    _mainTexture = fill.MainTexture();
    _vertices = fill.SharedVertices();
    _indices = fill.SharedIndices();
    // Takes over the scale of the fill's parent, so cells measured in board units come out at the
    // same local scale here.
    if (auto* parent = fill.transform()->parent()) transform()->SetLocalScale(parent->localScale());
    SetVerticesDirty();
}

void BoardFillProxy::PopulateMesh(MeshData& mesh, Engine::Rect) {
    // Before Initialize there are no vertices to draw.
    if (!_vertices) return;
    BoardFill::AppendVisibleQuads(mesh.vertices, mesh.batches, *_vertices, _mainTexture.get());
    mesh.texture = _mainTexture.get();
}

// --- Grids ---------------------------------------------------------------------

void BoardGridUtils::AddVerticalLine(int& vertex, int size, int lane, std::vector<RenderVertex>& v, std::vector<int>& idx,
                                     float t) {
    // t reaches to either side of the line, so the full width is 2t: lane 5 with t 5.5 covers x
    // 494.5 to 505.5.
    const float x = 100.0f * lane, h = 100.0f * size;
    v.push_back({{x - t, 0}, {}, {}});
    v.push_back({{x - t, h}, {}, {}});
    v.push_back({{x + t, h}, {}, {}});
    v.push_back({{x + t, 0}, {}, {}});
    for (int k : {vertex, vertex + 1, vertex + 2, vertex + 2, vertex + 3, vertex}) idx.push_back(k);
    // Moves on past this quad's four vertices, so the next line's indices start at its own first
    // vertex.
    vertex += 4;
}

void BoardGridUtils::AddHorizontalLine(int& vertex, int size, int lane, std::vector<RenderVertex>& v, std::vector<int>& idx,
                                       float t) {
    const float y = 100.0f * lane, w = 100.0f * size;
    v.push_back({{0, y - t}, {}, {}});
    v.push_back({{w, y - t}, {}, {}});
    v.push_back({{w, y + t}, {}, {}});
    v.push_back({{0, y + t}, {}, {}});
    for (int k : {vertex, vertex + 1, vertex + 2, vertex + 2, vertex + 3, vertex}) idx.push_back(k);
    vertex += 4;
}

// Fills the grid with either the bold or the thin inner lines, as IsBold says. The loop runs from
// 1 to size - 1, so the outer edges get no line.
void BoardGridBase::PopulateVertices(int size, float thickness) {
    _boardSize = size;
    _vertexes.clear();
    _indices.clear();
    // Below 10 the block is the whole board and no inner line is bold, so size 5 leaves the bold
    // grid empty. Size 15 has bold lines at 5 and 10.
    const int block = size < 10 ? size : 5;
    int vertex = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 1; i < size; ++i) {
            const bool bold = i % block == 0;
            if (bold != IsBold()) continue;
            if (pass == 0) BoardGridUtils::AddVerticalLine(vertex, size, i, _vertexes, _indices, thickness);
            else BoardGridUtils::AddHorizontalLine(vertex, size, i, _vertexes, _indices, thickness);
        }
    }
    SetVerticesDirty();
}

void BoardGridBase::SetColor(Engine::Color c) {
    Graphic::SetColor(c);
    // The colour is written into the vertices when the mesh is populated, so a new one needs a
    // rebuild.
    SetVerticesDirty();
}

void BoardGridBase::PopulateMesh(MeshData& mesh, Engine::Rect) {
    // The line quads in the grid's colour over plain white, so that the renderer copies them.
    const Color32 c = BoardView::ToColor32(color());
    // A fully faded grid adds no geometry at all.
    if (c.a == 0) return;
    const auto white = BoardArt::WhiteSprite();
    mesh.texture = white->texture().get();
    // Works on a copy; the stored lines stay uncoloured and can be reused for any later colour.
    mesh.vertices = _vertexes;
    const Engine::Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        mesh.vertices[i].color = c;
        mesh.vertices[i].uv = uvs[i % 4];
    }
}

// --- BoardView -----------------------------------------------------------------

Color32 BoardView::ToColor32(Engine::Color c) {
    // Rounds to the nearest step instead of cutting off, so a channel given as 254 / 255 comes
    // back as 254 despite float error.
    auto ch = [](float v) { return static_cast<std::uint8_t>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return Color32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

void BoardView::Initialize(const BoardModel& board, const BoardSizeConfig& config, const ColorChipset& chipset) {
    const float side = board.BoardSize * 100.0f;
    // The side is in unscaled board units, 500 for a board of 5; config.Scale is not applied here.
    if (auto* rt = gameObject()->rectTransform()) rt->SetSizeDelta({side, side});
    _boardGridNormal->PopulateVertices(board.BoardSize, config.GridNormalThickness);
    _boardGridBold->PopulateVertices(board.BoardSize, config.GridBoldThickness);
    _boardGridNormal->SetColor(chipset[ColorChip::Board_GridNormal]);
    _boardGridBold->SetColor(chipset[ColorChip::Board_GridBold]);
    if (_bg) _bg->SetColor(chipset[ColorChip::Board_Board]);
    BoardFill->Initialize(board, ToColor32(chipset[ColorChip::Board_CellO]), ToColor32(chipset[ColorChip::Board_CellX]));
}

void BoardView::Fill(Coord coord, FillState state) { BoardFill->SetSpriteWithColor(coord.X, coord.Y, state); }

Color32 BoardView::GetColor(Coord coord) const { return BoardFill->GetCellColor(coord.X, coord.Y); }

// Changes the vertices only. Several cells can be recoloured this way, followed by one
// InternalSetBoardFillVertexesDirty to show them.
void BoardView::InternalSetColor(Coord coord, Color32 color) { BoardFill->Internal_SetColor(coord.X, coord.Y, color); }

void BoardView::InternalSetBoardFillVertexesDirty() { BoardFill->SetVerticesDirty(); }

// Raises the cell's alpha from its current value to 1, so a cell that is already opaque shows no
// change. Only alpha moves: the cell needs its colour and atlas strip beforehand, as an untouched
// one would come up black.
void BoardView::PlayFadeIn(Coord coord, float seconds) {
    ::GameFeature::NonogramGame::BoardFill* fill = BoardFill;
    // The token is captured by value and outlives the fill, so the check can still be made after
    // the fill is destroyed.
    auto life = fill->LifeToken();
    const int x = coord.X, y = coord.Y;
    Engine::Tweens::To([fill, x, y] { return fill->GetAlpha(x, y); }, [fill, x, y](float a) { fill->SetAlpha(x, y, a); },
                       1.0f, seconds)
        .SetTarget(fill, [life] { return !life->destroyed; });
}

// The grids fade out over the given seconds, while the background, if there is one, moves to a
// fixed light colour over its own 1.2 seconds.
void BoardView::PlayFadeOutGrid(float seconds) {
    if (_bg) {
        Engine::Image* bg = _bg;
        auto life = bg->LifeToken();
        Engine::Tweens::To([bg] { return bg->color(); }, [bg](Engine::Color c) { bg->SetColor(c); },
                           Engine::Color(254 / 255.0f, 250 / 255.0f, 240 / 255.0f, 1), 1.2f)
            .SetTarget(bg, [life] { return !life->destroyed; });
    }
    // The casts give both grids one type, which the braced list needs.
    for (BoardGridBase* grid : {static_cast<BoardGridBase*>(_boardGridNormal), static_cast<BoardGridBase*>(_boardGridBold)}) {
        auto life = grid->LifeToken();
        Engine::Tweens::To([grid] { return grid->color().a; },
                           [grid](float a) {
                               // Reads the colour afresh at each step and replaces only alpha, so
                               // a colour set during the fade is kept.
                               Engine::Color c = grid->color();
                               c.a = a;
                               grid->SetColor(c);
                           },
                           0.0f, seconds)
            .SetTarget(grid, [life] { return !life->destroyed; });
    }
}

// Switches the frame object on at once, with no tween started here; without a frame nothing
// happens.
void BoardView::PlayFadeInBoardFrame() {
    if (_boardFrame) _boardFrame->SetActive(true);
}

}  // namespace GameFeature::NonogramGame
