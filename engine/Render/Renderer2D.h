#pragma once
// World-space drawables seen by cameras: sprites and meshes, ordered by sorting layer and
// sorting order (then farther z first). A camera draws a renderer when its culling mask
// has the bit of the renderer's object layer.
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/Component.h"

namespace Engine {

class Renderer2D : public Component, public IDrawSource {
public:
    ~Renderer2D() override;
    const std::string& sortingLayerName() const { return _sortingLayerName; }
    void SetSortingLayerName(std::string name) {
        _sortingLayerName = std::move(name);
        _layerVersion = 0;
    }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    void CollectDrawItems(const Camera* camera, std::vector<DrawItem>& out) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _sortingLayerName = "Default";
    int _sortingOrder = 0;
    std::uint64_t _sequence = 0;
    int _layerVersion = 0;  // SortingLayer::Version() when _layerValue was found
    int _layerValue = 0;
};

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer2D {
public:
    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { _sprite = std::move(s); }
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    bool flipX() const { return _flipX; }
    void SetFlipX(bool f) { _flipX = f; }
    bool flipY() const { return _flipY; }
    void SetFlipY(bool f) { _flipY = f; }
    SpriteDrawMode drawMode() const { return _drawMode; }
    void SetDrawMode(SpriteDrawMode m) { _drawMode = m; }
    // World size of a sliced sprite (its own size when simple).
    Vector2 size() const;
    void SetSize(Vector2 s) { _size = s; }
    // Corners in world space (x, y) of the drawn sprite, axis-aligned bounds.
    Rect Bounds() const;

    void Draw(const RenderContext& ctx, int part) override;

private:
    std::shared_ptr<Sprite> _sprite;
    Color _color = Color::white();
    bool _flipX = false, _flipY = false;
    SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
    Vector2 _size{-1, -1};
};

// Triangles in the object's local space.
struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Color32> colors;  // white when missing
    std::vector<Vector2> uv;      // v up (0 at the bottom of the texture)
    std::vector<int> triangles;
};

class MeshRenderer : public Renderer2D {
public:
    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> m) { _mesh = std::move(m); }
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> t) { _texture = std::move(t); }
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }

    void Draw(const RenderContext& ctx, int part) override;

private:
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Texture> _texture;
    Color _color = Color::white();
    std::vector<RenderVertex> _scratch;
};

namespace SpriteMesh {
// Quads (BL, TL, TR, BR each) of a sprite drawn into rect (local units), 9-sliced when
// sliced and the sprite has borders (border pixels map to border units by scale).
void Build(const Sprite& sprite, Rect rect, bool sliced, float borderScale, Color32 color,
           std::vector<RenderVertex>& out, bool flipX = false, bool flipY = false);
}  // namespace SpriteMesh

}  // namespace Engine
