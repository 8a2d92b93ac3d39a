#pragma once
// Scrolls a graphic's texture: every vertex's texture coordinate is moved by the offset
// each time the graphic's mesh is rebuilt. Setting the offset it already has (within
// 1e-5) rebuilds nothing.
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"
#include "engine/UI/Graphic.h"

namespace Framework {

class UVOffsetMeshEffect : public Engine::Component, public Engine::IMeshModifier {
public:
    Engine::Vector2 UVOffset() const { return _uvOffset; }
    void SetUVOffset(Engine::Vector2 offset);
    void ModifyMesh(std::vector<Engine::RenderVertex>& vertices, std::vector<int>& indices) override;
    // How many meshes it has modified (tests).
    int ModifiedMeshCount() const { return _modified; }

private:
    Engine::Vector2 _uvOffset;
    int _modified = 0;
};

}  // namespace Framework
