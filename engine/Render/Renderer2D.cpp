/*
 * Puts sprites and meshes of the scene before cameras in two steps. While enabled, a renderer is
 * registered with RenderPipeline; CollectDrawItems then adds one item with its sort keys for a
 * camera whose culling mask admits it, and the item points back to the renderer. Draw later builds
 * vertices in the object's local space, with SpriteMesh::Build making the quads of sprites, and
 * hands them to the RenderContext with the local-to-device transform.
 */
#include "engine/Render/Renderer2D.h"

#include "engine/Render/Camera.h"
#include "engine/Render/SortingLayer.h"
#include "engine/Scene/GameObject.h"

namespace Engine {

// Covers a renderer destroyed while still enabled, so the pipeline keeps no pointer to it.
Renderer2D::~Renderer2D() { RenderPipeline::RemoveSource(this); }

void Renderer2D::OnEnable() {
    _sequence = RenderPipeline::NextSequence();
    RenderPipeline::AddSource(this);
}
void Renderer2D::OnDisable() { RenderPipeline::RemoveSource(this); }

void Renderer2D::CollectDrawItems(const Camera* camera, std::vector<DrawItem>& out) {
    if (!camera) return;
    int layer = gameObject()->layer();
    // Masking with 31 keeps the shift below 32. A culling mask of 5 (bits 0 and 2) admits layers 0
    // and 2 and turns layer 1 away.
    if (((camera->cullingMask() >> (layer & 31)) & 1) == 0) return;
    DrawItem it;
    // The layer's name is looked up again only after the layers changed or SetSortingLayerName put
    // the version back to 0.
    if (_layerVersion != SortingLayer::Version()) {
        _layerValue = SortingLayer::GetLayerValueFromName(_sortingLayerName);
        _layerVersion = SortingLayer::Version();
    }
    it.SortingLayerValue = _layerValue;
    it.SortingOrder = _sortingOrder;
    it.Z = transform()->position().z;
    it.Sequence = _sequence;
    it.Source = this;
    out.push_back(it);
}

namespace SpriteMesh {
void Build(const Sprite& s, Rect r, bool sliced, float borderScale, Color32 color, std::vector<RenderVertex>& out,
           bool flipX, bool flipY) {
    Rect uv = s.UvRect();  // v down
    Vector4 b = s.border();
    auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        // (u, v) with v down: v0 is the top edge of the quad.
        if (x1 <= x0 || y1 <= y0) return;
        // Mirroring swaps the texture coordinates and leaves the corners in place, so the vertex
        // order stays the same.
        if (flipX) std::swap(u0, u1);
        if (flipY) std::swap(v0, v1);
        out.push_back({{x0, y0}, color, {u0, v1}});
        out.push_back({{x0, y1}, color, {u0, v0}});
        out.push_back({{x1, y1}, color, {u1, v0}});
        out.push_back({{x1, y0}, color, {u1, v1}});
    };
    bool hasBorder = b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0;
    if (!sliced || !hasBorder) {
        quad(r.xMin(), r.yMin(), r.xMax(), r.yMax(), uv.x, uv.y, uv.x + uv.width, uv.y + uv.height);
        return;
    }
    float tw = s.texture() ? static_cast<float>(s.texture()->width()) : 1;
    float th = s.texture() ? static_cast<float>(s.texture()->height()) : 1;
    // Border sizes in local units, shrunk evenly when the rect is too small for them.
    float l = b.x * borderScale, bo = b.y * borderScale, ri = b.z * borderScale, t = b.w * borderScale;
    // With borders of 6 and 2 in a width of 4, k is 0.5: they become 3 and 1, and the middle
    // column, now 0 wide, is dropped by quad.
    if (l + ri > r.width && l + ri > 0) {
        float k = r.width / (l + ri);
        l *= k;
        ri *= k;
    }
    if (bo + t > r.height && bo + t > 0) {
        float k = r.height / (bo + t);
        bo *= k;
        t *= k;
    }
    float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - ri, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - t, r.yMax()};
    float us[4] = {uv.x, uv.x + b.x / tw, uv.x + uv.width - b.z / tw, uv.x + uv.width};
    // v down: the bottom row of the rect is the largest v.
    float vs[4] = {uv.y + uv.height, uv.y + uv.height - b.y / th, uv.y + b.w / th, uv.y};
    for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi) quad(xs[xi], ys[yi], xs[xi + 1], ys[yi + 1], us[xi], vs[yi + 1], us[xi + 1], vs[yi]);
}
}  // namespace SpriteMesh

Vector2 SpriteRenderer::size() const {
    // A negative width, the initial value, means no size was set: the sprite's own size applies.
    if (_drawMode == SpriteDrawMode::Sliced && _size.x >= 0) return _size;
    return _sprite ? _sprite->WorldSize() : Vector2{};
}

Rect SpriteRenderer::Bounds() const {
    if (!_sprite) return {};
    Vector2 sz = size();
    Vector2 piv = _sprite->pivot();
    Rect local(-piv.x * sz.x, -piv.y * sz.y, sz.x, sz.y);
    Transform* t = transform();
    Vector3 c[4] = {t->TransformPoint({local.xMin(), local.yMin(), 0}), t->TransformPoint({local.xMin(), local.yMax(), 0}),
                    t->TransformPoint({local.xMax(), local.yMax(), 0}), t->TransformPoint({local.xMax(), local.yMin(), 0})};
    // Under rotation any corner may be the outermost, so the four are compared.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

void SpriteRenderer::Draw(const RenderContext& ctx, int) {
    if (!_sprite || !_sprite->texture()) return;
    thread_local std::vector<RenderVertex> quads;
    // The buffer keeps its memory between draws on a thread; Build only appends, so the last
    // sprite's quads must go first.
    quads.clear();
    Vector2 sz = size();
    Vector2 piv = _sprite->pivot();
    Rect local(-piv.x * sz.x, -piv.y * sz.y, sz.x, sz.y);
    SpriteMesh::Build(*_sprite, local, _drawMode == SpriteDrawMode::Sliced, 1.0f / _sprite->pixelsPerUnit(),
                      Color32::FromColor(_color), quads, _flipX, _flipY);
    ctx.DrawQuads(_sprite->texture().get(), ctx.LocalToDevice(*transform()), quads);
}

void MeshRenderer::Draw(const RenderContext& ctx, int) {
    if (!_mesh || _mesh->vertices.empty()) return;
    const Mesh& m = *_mesh;
    _scratch.resize(m.vertices.size());
    Color32 tint = Color32::FromColor(_color);
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        Color32 c = i < m.colors.size() ? m.colors[i] : Color32(255, 255, 255, 255);
        c = Color32(static_cast<std::uint8_t>(c.r * tint.r / 255), static_cast<std::uint8_t>(c.g * tint.g / 255),
                    static_cast<std::uint8_t>(c.b * tint.b / 255), static_cast<std::uint8_t>(c.a * tint.a / 255));
        // Mesh v runs up and the renderer's v runs down, hence 1 - v. Vertices beyond the uv list
        // get (0, 0).
        Vector2 uv = i < m.uv.size() ? Vector2(m.uv[i].x, 1 - m.uv[i].y) : Vector2{};
        _scratch[i] = {{m.vertices[i].x, m.vertices[i].y}, c, uv};
    }
    ctx.DrawMesh(_texture.get(), ctx.LocalToDevice(*transform()), _scratch, m.triangles);
}

}  // namespace Engine
