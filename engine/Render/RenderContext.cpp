/*
 * Maps world and local points to device pixels, whose y runs down from the top, and hands meshes
 * and quads to the backend. LocalToDevice builds the affine map that the draw methods take.
 * DrawQuads picks the cheapest route the whole list allows: plain fills without a texture, fast
 * copies with one, otherwise triangles through DrawMesh. One quad that does not fit the cheap
 * route sends the entire list to the triangles.
 */
#include "engine/Render/RenderContext.h"

#include "engine/Render/Camera.h"
#include "engine/Scene/Transform.h"

namespace Engine {

Vector2 RenderContext::WorldToDevice(Vector3 world) const {
    // Turns y over: with a height of 600, a y of 100 becomes 500.
    if (!View) return {world.x, TargetHeight - world.y};
    Vector3 s = View->WorldToScreenPoint(world);
    return {s.x, TargetHeight - s.y};
}

void RenderContext::SetClip(std::optional<RectInt> clip) const {
    if (!BaseClip) {
        Backend->SetClip(clip);
        return;
    }
    if (!clip) {
        Backend->SetClip(BaseClip);
        return;
    }
    const RectInt& a = *BaseClip;
    // The overlap of the two rectangles: base (0, 0, 100, 100) with clip (80, 50, 40, 20) gives
    // (80, 50, 20, 20). Rectangles that do not meet give a size of 0, not a negative one.
    int x0 = std::max(a.x, clip->x), y0 = std::max(a.y, clip->y);
    int x1 = std::min(a.x + a.width, clip->x + clip->width), y1 = std::min(a.y + a.height, clip->y + clip->height);
    Backend->SetClip(RectInt{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

// Probes the origin and the two unit points; the differences are the device vectors of one local
// unit, so rotation, scale and the y flip all end up in the map.
Affine2D RenderContext::LocalToDevice(const Transform& t) const {
    Vector2 o = WorldToDevice(t.TransformPoint({0, 0, 0}));
    Vector2 x = WorldToDevice(t.TransformPoint({1, 0, 0}));
    Vector2 y = WorldToDevice(t.TransformPoint({0, 1, 0}));
    return {o, x - o, y - o};
}

namespace {
thread_local std::vector<RenderVertex> t_scratch;
bool IsWhite(const Color& t) { return t.r >= 1 && t.g >= 1 && t.b >= 1 && t.a >= 1; }
// Multiplies each channel by a tint held to 0..1: 200 at 0.5 gives 100.
Color32 Fade(Color32 c, const Color& t) {
    if (IsWhite(t)) return c;
    auto ch = [](std::uint8_t v, float k) { return static_cast<std::uint8_t>(std::lround(v * Mathf::Clamp01(k))); };
    return {ch(c.r, t.r), ch(c.g, t.g), ch(c.b, t.b), ch(c.a, t.a)};
}
}  // namespace

void RenderContext::DrawMesh(const Texture* texture, const Affine2D& map, std::span<const RenderVertex> local,
                             std::span<const int> indices, Color alpha) const {
    if (local.empty() || alpha.a <= 0) return;
    auto& v = t_scratch;
    // The buffer is reused by each call on the thread, so its contents last only until the next
    // DrawMesh.
    v.resize(local.size());
    // SDL's software path turns screen-aligned rectangles into plain copies, which loses
    // a quarter-turn of the texture: a tiny shear keeps such quads on the triangle path.
    Affine2D m = map;
    if (m.ex.x == 0 && m.ey.y == 0) m.ex.x = 1e-4f;
    for (size_t i = 0; i < local.size(); ++i) {
        v[i].position = m.Apply(local[i].position);
        v[i].color = Fade(local[i].color, alpha);
        v[i].uv = local[i].uv;
    }
    Backend->DrawGeometry(texture, v, indices);
}

void RenderContext::DrawQuads(const Texture* texture, const Affine2D& map, std::span<const RenderVertex> local,
                              Color alpha) const {
    if (local.size() < 4 || alpha.a <= 0) return;
    if (map.AxisAligned() && !texture) {
        // Rectangles of one colour each are fills.
        bool fills = true;
        for (size_t q = 0; q + 3 < local.size() && fills; q += 4)
            for (int k = 1; k < 4; ++k)
                if (local[q + k].color != local[q].color) fills = false;
        if (fills) {
            for (size_t q = 0; q + 3 < local.size(); q += 4) {
                // Corners 0 and 2 are opposite (BL and TR); min and max put them in order when the
                // map mirrors the quad.
                Vector2 a = map.Apply(local[q].position), b = map.Apply(local[q + 2].position);
                Backend->FillRect(Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)),
                                  Fade(local[q].color, alpha));
            }
            return;
        }
    }
    if (map.AxisAligned() && texture) {
        // One fast copy per quad when every quad has one colour and is not mirrored. A
        // quad that the mapping squeezes to no width or height (a nine-slice's edge piece
        // of a panel smaller than its borders) covers nothing and is left out.
        bool fast = true;
        for (size_t q = 0; q + 3 < local.size() && fast; q += 4) {
            for (int k = 1; k < 4; ++k)
                if (local[q + k].color != local[q].color) fast = false;
            Vector2 a = map.Apply(local[q].position), b = map.Apply(local[q + 2].position);
            // Device y runs down, so the TR corner of an unmirrored quad lies right of BL with a
            // smaller y, and its v must be smaller too.
            if (!(b.x >= a.x && b.y <= a.y && local[q + 2].uv.x > local[q].uv.x && local[q + 2].uv.y < local[q].uv.y))
                fast = false;
        }
        if (fast) {
            for (size_t q = 0; q + 3 < local.size(); q += 4) {
                Vector2 a = map.Apply(local[q].position), b = map.Apply(local[q + 2].position);
                if (b.x == a.x || b.y == a.y) continue;
                float u0 = local[q].uv.x, v1 = local[q].uv.y, u1 = local[q + 2].uv.x, v0 = local[q + 2].uv.y;
                Backend->DrawQuad(texture, Rect::MinMaxRect(a.x, b.y, b.x, a.y), Rect::MinMaxRect(u0, v0, u1, v1),
                                  Fade(local[q].color, alpha));
            }
            return;
        }
    }
    static thread_local std::vector<int> idx;
    // Two triangles a quad: the second quad gets 4, 5, 6, 6, 7, 4. Vertices left over after the
    // last full quad are not drawn.
    size_t quads = local.size() / 4;
    idx.resize(quads * 6);
    for (size_t q = 0; q < quads; ++q) {
        int b = static_cast<int>(q * 4);
        int* p = &idx[q * 6];
        p[0] = b; p[1] = b + 1; p[2] = b + 2; p[3] = b + 2; p[4] = b + 3; p[5] = b;
    }
    DrawMesh(texture, map, local.subspan(0, quads * 4), idx, alpha);
}

}  // namespace Engine
