/*
 * Stores a texture offset and adds it to the vertices when the mesh is rebuilt.
 */
#include "FrameworkScene/UVOffsetMeshEffect.h"

#include "engine/Scene/GameObject.h"

namespace Framework {

void UVOffsetMeshEffect::SetUVOffset(Engine::Vector2 offset) {
    // Compares squared lengths, hence 1e-10 for a distance of 1e-5; skipped changes are not
    // stored, so small steps still add up against the last applied offset.
    if ((offset - _uvOffset).SqrMagnitude() < 1e-10f) return;
    _uvOffset = offset;
    if (auto* graphic = GetComponent<Engine::Graphic>()) graphic->SetVerticesDirty();
}

void UVOffsetMeshEffect::ModifyMesh(std::vector<Engine::RenderVertex>& vertices, std::vector<int>&) {
    for (Engine::RenderVertex& v : vertices) v.uv = v.uv + _uvOffset;
    ++_modified;
}

}  // namespace Framework
