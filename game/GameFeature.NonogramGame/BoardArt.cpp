/*
 * Rasterises the board's white shapes from signed distances, which Cover turns into soft-edged
 * alpha. Each public method looks up its slot in the runtime's PaintedArt, paints it through Paint
 * when the slot is empty, and returns the shared object afterwards. Callers therefore share one
 * texture or sprite per shape, and a change to it would show wherever it is used.
 */
#include "GameFeature.NonogramGame/BoardArt.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Runtime.h"
#include "engine/Render/Texture.h"

namespace GameFeature::NonogramGame {

namespace {

using Engine::Color32;

// Coverage of a pixel by a shape given as a signed distance (negative inside), for soft edges.
std::uint8_t Cover(float distance) { return static_cast<std::uint8_t>(std::clamp(0.5f - distance, 0.0f, 1.0f) * 255.0f); }

// hx and hy are half extents and r the corner radius, which must not exceed them. The box is
// shrunk by r, measured, then grown again by subtracting r. For half extents 22 and r 6, the
// centre has qx = qy = -16, giving -16 - 6 = -22, its distance to the edge.
float RoundedBoxDistance(float x, float y, float cx, float cy, float hx, float hy, float r) {
    const float qx = std::abs(x - cx) - (hx - r), qy = std::abs(y - cy) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Projects the point onto the line and clamps t to the segment, which gives strokes round ends.
// The two end points must differ, or the division is by zero.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    const float dx = px - ax - t * vx, dy = py - ay - t * vy;
    return std::sqrt(dx * dx + dy * dy);
}

// Pixel centres with y up from the bottom row.
template <class F>
std::shared_ptr<Engine::Texture> Paint(int w, int h, F alphaAt) {
    auto t = std::make_shared<Engine::Texture>(w, h);
    // Samples at pixel centres, so a shape symmetric about the middle of the texture is painted
    // symmetrically.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, Color32(255, 255, 255, alphaAt(x + 0.5f, y + 0.5f)));
    t->Apply();
    return t;
}

// The pictures painted in the current runtime, each on first use.
struct PaintedArt {
    std::shared_ptr<Engine::Texture> CellAtlas;
    std::shared_ptr<Engine::Sprite> Ring, Arrow, Cross, Square, White;
};
// Slots belong to the current runtime, so another runtime paints its own set.
PaintedArt& Art() { return Engine::Runtime::Current().Get<PaintedArt>(); }

}  // namespace

std::shared_ptr<Engine::Texture> BoardArt::CellAtlas() {
    auto& atlas = Art().CellAtlas;
    if (!atlas) atlas = Paint(160, 64, [](float x, float y) -> std::uint8_t {
        if (x < 64) {
            // The corner cell: solid, its lower-left corner rounded with radius 22.
            const float r = 22;
            // The rounding circle is centred at (22, 22) and touches both edges. Pixel centre
            // (0.5, 0.5) lies about 30.4 from it, 8.4 outside, so its alpha is 0.
            if (x < r && y < r) return Cover(std::hypot(r - x, r - y) - r);
            return 255;
        }
        // The transparent gap from 64 to 96 separates the two tiles; the cross starts at 96 / 160
        // = 0.6, the offset BoardFill::GetQuadUv uses.
        if (x < 96) return 0;
        // The cross, inset from the cell's edges.
        const float cx = x - 96, d1 = SegmentDistance(cx, y, 16, 16, 48, 48), d2 = SegmentDistance(cx, y, 16, 48, 48, 16);
        // Subtracting 5 from the distance to the nearer diagonal makes strokes 10 pixels wide.
        return Cover(std::min(d1, d2) - 5.0f);
    });
    return atlas;
}

std::shared_ptr<Engine::Sprite> BoardArt::RingSprite() {
    auto& sprite = Art().Ring;
    if (!sprite) sprite = [] {
        auto t = Paint(64, 64, [](float x, float y) -> std::uint8_t {
            // Half extent 31 in a 64 pixel texture leaves one pixel around the shape for the soft
            // edge.
            const float d = RoundedBoxDistance(x, y, 32, 32, 31, 31, 20);
            // Negative only for d between -8 and 0, which hollows the box into a band 8 pixels
            // wide just inside its outline.
            return Cover(std::abs(d + 4.0f) - 4.0f);
        });
        // The 24 pixel border must hold the whole corner, one pixel of inset plus the radius of
        // 20, or slicing would stretch the curve.
        return Engine::Sprite::Create(t, Engine::Rect(0, 0, 64, 64), {0.5f, 0.5f}, 100, {24, 24, 24, 24});
    }();
    return sprite;
}

std::shared_ptr<Engine::Sprite> BoardArt::ArrowSprite() {
    auto& sprite = Art().Arrow;
    if (!sprite) sprite = [] {
        auto t = Paint(64, 64, [](float x, float y) -> std::uint8_t {
            // A triangle pointing right, its edges softened.
            const float ax = 18, ay = 10, bx = 52, by = 32, cx = 18, cy = 54;
            auto edge = [&](float x1, float y1, float x2, float y2) {
                // Distance from the line, positive on the left of x1,y1 -> x2,y2 (outside
                // for this clockwise order).
                const float nx = y1 - y2, ny = x2 - x1, len = std::sqrt(nx * nx + ny * ny);
                return ((x - x1) * nx + (y - y1) * ny) / len;
            };
            // The largest of the three edge distances is negative only where the point is inside
            // all three edges.
            const float d = std::max({edge(ax, ay, cx, cy), edge(cx, cy, bx, by), edge(bx, by, ax, ay)});
            return Cover(d);
        });
        return Engine::Sprite::Create(t);
    }();
    return sprite;
}

std::shared_ptr<Engine::Sprite> BoardArt::CrossSprite() {
    auto& sprite = Art().Cross;
    if (!sprite) sprite = [] {
        auto t = Paint(64, 64, [](float x, float y) -> std::uint8_t {
            return Cover(std::min(SegmentDistance(x, y, 14, 14, 50, 50), SegmentDistance(x, y, 14, 50, 50, 14)) - 6.0f);
        });
        return Engine::Sprite::Create(t);
    }();
    return sprite;
}

std::shared_ptr<Engine::Sprite> BoardArt::SquareSprite() {
    auto& sprite = Art().Square;
    if (!sprite) sprite = [] {
        auto t = Paint(64, 64, [](float x, float y) { return Cover(RoundedBoxDistance(x, y, 32, 32, 22, 22, 6)); });
        return Engine::Sprite::Create(t);
    }();
    return sprite;
}

std::shared_ptr<Engine::Sprite> BoardArt::WhiteSprite() {
    auto& sprite = Art().White;
    if (!sprite) sprite = Engine::Sprite::Create(Paint(4, 4, [](float, float) { return std::uint8_t{255}; }));
    return sprite;
}

}  // namespace GameFeature::NonogramGame
