#pragma once
// What a drawable needs while a camera or an overlay canvas draws: the backend, the
// mapping from world space to device pixels, and an affine helper for local meshes.
#include <optional>
#include <span>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Render/Renderer.h"

namespace Engine {

class Camera;
class Transform;

// x' = o + x * ex + y * ey (the z of local points is ignored: 2D drawing).
struct Affine2D {
    Vector2 o, ex{1, 0}, ey{0, 1};
    Vector2 Apply(Vector2 p) const { return {o.x + p.x * ex.x + p.y * ey.x, o.y + p.x * ex.y + p.y * ey.y}; }
    bool AxisAligned() const { return ex.y == 0 && ey.x == 0; }
};

struct RenderContext {
    Renderer* Backend = nullptr;
    const Camera* View = nullptr;  // null: world space is screen pixels (overlay canvases)
    float TargetHeight = 0;        // device height, for flipping y
    std::optional<RectInt> BaseClip;  // the camera's viewport when it is not the whole target

    // Limits drawing to clip within the base clip (nullopt: the base clip alone).
    void SetClip(std::optional<RectInt> clip) const;

    Vector2 WorldToDevice(Vector3 world) const;
    // Local space of a transform to device pixels.
    Affine2D LocalToDevice(const Transform& t) const;
    // Draws local-space vertices through the affine map; axis-aligned textured quads
    // take the renderer's fast path.
    void DrawMesh(const Texture* texture, const Affine2D& map, std::span<const RenderVertex> local,
                  std::span<const int> indices, Color tint = Color::white()) const;
    void DrawQuads(const Texture* texture, const Affine2D& map, std::span<const RenderVertex> local,
                   Color tint = Color::white()) const;  // 4 vertices a quad: BL, TL, TR, BR
};

}  // namespace Engine
