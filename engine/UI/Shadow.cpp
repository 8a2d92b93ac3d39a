/*
 * Extends a graphic's mesh with an offset, recoloured copy placed before the original vertices.
 * Changing a setting or the enabled state only marks the graphic dirty; the effect shows at its
 * next rebuild.
 */
#include "engine/UI/Shadow.h"

#include "engine/Scene/GameObject.h"

namespace Engine {

void Shadow::SetEffectColor(Color c) {
    _effectColor = c;
    Refresh();
}

void Shadow::SetEffectDistance(Vector2 d) {
    _effectDistance = d;
    Refresh();
}

void Shadow::SetUseGraphicAlpha(bool v) {
    _useGraphicAlpha = v;
    Refresh();
}

void Shadow::Refresh() const {
    if (Graphic* g = GetComponent<Graphic>()) g->SetVerticesDirty();
}

void Shadow::ModifyMesh(std::vector<RenderVertex>& vertices, std::vector<int>& indices) {
    const std::size_t n = vertices.size();
    if (n == 0) return;
    const Color32 tint = Color32::FromColor(_effectColor);
    std::vector<RenderVertex> all;
    all.reserve(2 * n);
    for (const RenderVertex& v : vertices) {
        RenderVertex s = v;
        s.position = {v.position.x + _effectDistance.x, v.position.y + _effectDistance.y};
        s.color = tint;
        // Adding 127 rounds to nearest: alphas 128 and 127 give 16383 / 255 = 64, not 63.
        if (_useGraphicAlpha) s.color.a = static_cast<std::uint8_t>((tint.a * v.color.a + 127) / 255);
        all.push_back(s);
    }
    all.insert(all.end(), vertices.begin(), vertices.end());
    vertices = std::move(all);
    if (!indices.empty()) {
        const std::size_t count = indices.size();
        indices.reserve(2 * count);
        // The old indices now address the shadow, and these copies the original: with n = 4, index
        // 2 becomes 6.
        for (std::size_t i = 0; i < count; ++i) indices.push_back(indices[i] + static_cast<int>(n));
    }
}

}  // namespace Engine
