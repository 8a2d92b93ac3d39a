/*
 * Builds and draws the meshes of UI graphics. Draw keeps a mesh between frames and rebuilds it
 * when it is marked dirty or the rectangle has changed: PopulateMesh fills the cleared mesh, mesh
 * modifiers edit it, and the texture runs are fitted to the result. Images bake their colour into
 * the vertices at that point, while tint and group tint are applied at each draw without a
 * rebuild. RawImage marks itself dirty when its texture's version changes.
 */
#include "engine/UI/Graphic.h"

#include <optional>

#include <cmath>

#include "engine/Render/Renderer2D.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"

namespace Engine {

void Graphic::SetColor(Color c) {
    if (c == _color) return;
    _color = c;
    SetVerticesDirty();
}

RectTransform* Graphic::rectTransform() const { return gameObject() ? gameObject()->rectTransform() : nullptr; }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

bool Graphic::IsRaycastLocationValid(Vector2 p) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Rect r = rt->rect();
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

void Graphic::Draw(const RenderContext& ctx, Color groupTint) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // Must come before the dirty test, since it may set the flag.
    PrepareMesh();
    Rect r = rt->rect();
    if (_dirty || r != _builtRect) {
        _mesh.vertices.clear();
        _mesh.indices.clear();
        _mesh.batches.clear();
        _mesh.texture = nullptr;
        PopulateMesh(_mesh, r);
        const std::size_t built = _mesh.vertices.size();
        for (IMeshModifier* m : GetComponents<IMeshModifier>()) {
            auto* c = dynamic_cast<Component*>(m);
            if (c && !c->enabled()) continue;
            m->ModifyMesh(_mesh.vertices, _mesh.indices);
        }
        // A modifier that lays whole copies of the mesh (a shadow underneath) keeps
        // each run's texture for every copy.
        if (!_mesh.batches.empty() && built > 0 && _mesh.vertices.size() > built &&
            _mesh.vertices.size() % built == 0) {
            // Each copy repeats the runs, shifted by the original vertex count. With 8 vertices
            // built, runs at 0 and 4, and 16 vertices after the modifiers, the runs start at 0, 4,
            // 8 and 12.
            const std::size_t copies = _mesh.vertices.size() / built;
            std::vector<MeshData::Batch> runs;
            runs.reserve(_mesh.batches.size() * copies);
            for (std::size_t k = 0; k < copies; ++k)
                for (const auto& b : _mesh.batches) runs.push_back({b.texture, b.first + k * built, b.count});
            _mesh.batches = std::move(runs);
        }
        // Runs past a shortened mesh are cut.
        for (auto& b : _mesh.batches) {
            // first is clamped before count, or the unsigned subtraction could wrap. With 6
            // vertices left, a run of 4 from 4 keeps 2, and one from 8 becomes empty.
            b.first = std::min(b.first, _mesh.vertices.size());
            b.count = std::min(b.count, _mesh.vertices.size() - b.first);
        }
        _builtRect = r;
        _dirty = false;
    }
    if (_mesh.vertices.empty()) return;
    Color tint = _tint * groupTint;
    Affine2D map = ctx.LocalToDevice(*rt);
    std::optional<BlendScope> blend;
    if (_blendMode != BlendMode::Alpha) blend.emplace(ctx.Backend, _blendMode);
    // An indexed mesh is drawn whole with one texture; its runs are ignored.
    if (!_mesh.indices.empty()) {
        ctx.DrawMesh(_mesh.texture, map, _mesh.vertices, _mesh.indices, tint);
    } else if (_mesh.batches.empty()) {
        ctx.DrawQuads(_mesh.texture, map, _mesh.vertices, tint);
    } else {
        std::span<const RenderVertex> all(_mesh.vertices);
        for (const auto& b : _mesh.batches) ctx.DrawQuads(b.texture, map, all.subspan(b.first, b.count), tint);
    }
}

// --- Image ---------------------------------------------------------------------------

void Image::SetNativeSize() {
    const auto& s = overrideSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    // One canvas unit per sprite pixel at 100 pixels per unit.
    float k = 100.0f / (s->pixelsPerUnit() * _ppuMultiplier);
    rt->SetAnchorMax(rt->anchorMin());
    // A sprite 200 pixels wide at 200 pixels per unit, with multiplier 1, gives k = 0.5 and a
    // width of 100.
    rt->SetSizeDelta({s->rect().width * k, s->rect().height * k});
}

namespace {
void Quad(std::vector<RenderVertex>& v, Rect r, Rect uvDown, Color32 c) {
    // uvDown: u right, v down; the quad's top edge is uvDown.y.
    v.push_back({{r.xMin(), r.yMin()}, c, {uvDown.xMin(), uvDown.yMax()}});
    v.push_back({{r.xMin(), r.yMax()}, c, {uvDown.xMin(), uvDown.yMin()}});
    v.push_back({{r.xMax(), r.yMax()}, c, {uvDown.xMax(), uvDown.yMin()}});
    v.push_back({{r.xMax(), r.yMin()}, c, {uvDown.xMax(), uvDown.yMax()}});
}
}  // namespace

void Image::PopulateMesh(MeshData& mesh, Rect rect) {
    Color32 c = Color32::FromColor(_color);
    const auto& sprite = overrideSprite();
    mesh.texture = sprite ? sprite->texture().get() : nullptr;
    Rect uv = sprite ? sprite->UvRect() : Rect(0, 0, 1, 1);
    // Shrinks the side that is too long and centres the image: a square sprite in 300 x 100 gives
    // w = 100 and moves x by 100.
    if (_preserveAspect && sprite && sprite->rect().height > 0 && rect.height > 0 && _type != Type::Sliced) {
        float a = sprite->rect().width / sprite->rect().height;
        if (rect.width / rect.height > a) {
            float w = rect.height * a;
            rect.x += (rect.width - w) * 0.5f;
            rect.width = w;
        } else {
            float h = rect.width / a;
            rect.y += (rect.height - h) * 0.5f;
            rect.height = h;
        }
    }
    if (_type == Type::Sliced && sprite) {
        SpriteMesh::Build(*sprite, rect, true, 100.0f / (sprite->pixelsPerUnit() * _ppuMultiplier), c, mesh.vertices);
        return;
    }
    if (_type != Type::Filled || _fillAmount >= 1) {
        Quad(mesh.vertices, rect, uv, c);
        return;
    }
    // An empty fill leaves the mesh empty. Returning here also keeps sweep, a divisor below, from
    // being zero.
    if (_fillAmount <= 0) return;
    float f = _fillAmount;
    if (_fillMethod == FillMethod::Horizontal) {
        // Rectangle and uv are cut by the same share, so the sprite is revealed rather than
        // squeezed. At f = 0.25 and origin 1, an image 200 wide shows its right 50 units with the
        // last quarter of u.
        Rect r = rect, u = uv;
        r.width *= f;
        u.width *= f;
        if (_fillOrigin == 1) {
            r.x = rect.xMax() - r.width;
            u.x = uv.xMax() - u.width;
        }
        Quad(mesh.vertices, r, u, c);
        return;
    }
    if (_fillMethod == FillMethod::Vertical) {
        Rect r = rect, u = uv;
        r.height *= f;
        u.height *= f;
        if (_fillOrigin == 1) r.y = rect.yMax() - r.height;  // from the top
        else u.y = uv.yMax() - u.height;                      // from the bottom (v down)
        Quad(mesh.vertices, r, u, c);
        return;
    }
    // Radial 360: a fan from the centre, starting at the origin side, clockwise or not.
    static constexpr float startAngles[4] = {-90, 0, 90, 180};
    // The mask keeps the index within 0 to 3: bottom, right, top, left.
    float start = startAngles[_fillOrigin & 3];
    float sweep = 360 * f * (_fillClockwise ? -1.0f : 1.0f);
    Vector2 ctr = rect.center();
    float hw = rect.width / 2, hh = rect.height / 2;
    auto boundary = [&](float deg) {
        float a = deg * Mathf::Deg2Rad;
        float cx = std::cos(a), sy = std::sin(a);
        // Distance along the ray to the nearer edge; 1e30 rules out edges the ray runs parallel
        // to. With hw = 100, hh = 50 and 45 degrees, min(141.4, 70.7) puts the point (50, 50) from
        // the centre.
        float t = std::min(std::fabs(cx) > 1e-6f ? hw / std::fabs(cx) : 1e30f, std::fabs(sy) > 1e-6f ? hh / std::fabs(sy) : 1e30f);
        return Vector2(ctr.x + cx * t, ctr.y + sy * t);
    };
    std::vector<float> angles{start};
    float cornerAngles[4] = {std::atan2(hh, hw) * Mathf::Rad2Deg, 180 - std::atan2(hh, hw) * Mathf::Rad2Deg,
                             180 + std::atan2(hh, hw) * Mathf::Rad2Deg, 360 - std::atan2(hh, hw) * Mathf::Rad2Deg};
    for (int turn = -1; turn <= 1; ++turn)
        for (float ca : cornerAngles) {
            float a = ca + 360.0f * turn;
            // Position within the sweep, from 0 to 1 in either direction because sweep carries the
            // sign. From 90 with sweep -180, a corner at 45 gives 0.25 and is kept; one at 135
            // gives -0.25 and is not.
            float rel = (a - start) / sweep;
            if (rel > 0 && rel < 1) angles.push_back(a);
        }
    // Fan points must follow the sweep, so a clockwise fill sorts its corners by falling angle.
    std::sort(angles.begin() + 1, angles.end(), [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    angles.push_back(start + sweep);
    auto uvOf = [&](Vector2 p) {
        float fx = rect.width > 0 ? (p.x - rect.xMin()) / rect.width : 0;
        float fy = rect.height > 0 ? (p.y - rect.yMin()) / rect.height : 0;
        return Vector2(uv.xMin() + fx * uv.width, uv.yMax() - fy * uv.height);
    };
    mesh.vertices.push_back({ctr, c, uvOf(ctr)});
    for (float a : angles) {
        Vector2 p = boundary(a);
        mesh.vertices.push_back({p, c, uvOf(p)});
    }
    // Triangles share the centre at index 0, which relies on the mesh being empty on entry. On a
    // square, a clockwise quarter from 90 has points at 90, 45 and 0, giving (0, 1, 2) and (0, 2,
    // 3).
    for (int i = 1; i + 1 < static_cast<int>(mesh.vertices.size()); ++i) {
        mesh.indices.push_back(0);
        mesh.indices.push_back(i);
        mesh.indices.push_back(i + 1);
    }
}

// --- RawImage ------------------------------------------------------------------------

void RawImage::PrepareMesh() {
    if (_texture && _texture->Version() != _builtVersion) {
        _builtVersion = _texture->Version();
        SetVerticesDirty();
    }
}

void RawImage::PopulateMesh(MeshData& mesh, Rect rect) {
    mesh.texture = _texture.get();
    // uvRect has v up; the renderer's v runs down.
    Rect down(_uvRect.x, 1 - _uvRect.yMax(), _uvRect.width, _uvRect.height);
    // A uvRect of (0, 0, 1, 0.5), the lower half, becomes v from 0.5 at the top edge to 1 at the
    // bottom.
    Quad(mesh.vertices, rect, down, Color32::FromColor(_color));
}

}  // namespace Engine
