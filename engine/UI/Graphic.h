#pragma once
// UI graphics: drawn by their canvas in their RectTransform's rectangle. A graphic
// builds its mesh (local to its rectangle, pivot at the origin) when marked dirty or when
// its rectangle's size changes.
#include <memory>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Render/RenderContext.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/Component.h"

namespace Engine {

class Canvas;
class RectTransform;

// A component on a graphic's object that edits the graphic's mesh each time it is
// rebuilt (vertices in the rectangle's local space; with no indices every four vertices
// are one quad: bottom-left, top-left, top-right, bottom-right).
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(std::vector<RenderVertex>& vertices, std::vector<int>& indices) = 0;
};

class Graphic : public Component {
public:
    Color color() const { return _color; }
    virtual void SetColor(Color c);
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) { _raycastTarget = v; }
    // Extra tint applied when drawing (selectables' pressed and disabled looks).
    Color tint() const { return _tint; }
    void SetTint(Color c) { _tint = c; }
    // How the graphic meets what lies beneath (its material's blending).
    BlendMode blendMode() const { return _blendMode; }
    void SetBlendMode(BlendMode mode) { _blendMode = mode; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    void SetVerticesDirty() { _dirty = true; }

    // True when the local point lies in the rectangle.
    virtual bool IsRaycastLocationValid(Vector2 localPoint) const;
    void Draw(const RenderContext& ctx, Color groupTint);

protected:
    struct MeshData {
        std::vector<RenderVertex> vertices;  // local space, y up
        std::vector<int> indices;            // empty: quads of 4 vertices (BL, TL, TR, BR)
        const Texture* texture = nullptr;
        // Quad runs with their own textures (text over several atlas pages); when empty
        // everything uses texture.
        struct Batch {
            const Texture* texture;
            size_t first, count;
        };
        std::vector<Batch> batches;
    };
    virtual void PopulateMesh(MeshData& mesh, Rect rect) = 0;
    // Called before drawing; a graphic can mark itself dirty here.
    virtual void PrepareMesh() {}
    Color _color = Color::white();

private:
    bool _raycastTarget = true;
    BlendMode _blendMode = BlendMode::Alpha;
    Color _tint = Color::white();
    bool _dirty = true;
    Rect _builtRect{0, 0, -1, -1};
    MeshData _mesh;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial360
    // Bottom 0, Right 1, Top 2, Left 3.

    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { _sprite = std::move(s); SetVerticesDirty(); }
    // Shown instead of sprite while set.
    const std::shared_ptr<Sprite>& overrideSprite() const { return _override ? _override : _sprite; }
    void SetOverrideSprite(std::shared_ptr<Sprite> s) { _override = std::move(s); SetVerticesDirty(); }
    Type type() const { return _type; }
    void SetType(Type t) { _type = t; SetVerticesDirty(); }
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; SetVerticesDirty(); }
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float a) { _fillAmount = Mathf::Clamp01(a); SetVerticesDirty(); }
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int o) { _fillOrigin = o; SetVerticesDirty(); }
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool c) { _fillClockwise = c; SetVerticesDirty(); }
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool p) { _preserveAspect = p; SetVerticesDirty(); }
    // Canvas units per sprite pixel are 100 / (sprite pixels per unit) times this.
    float pixelsPerUnitMultiplier() const { return _ppuMultiplier; }
    void SetPixelsPerUnitMultiplier(float m) { _ppuMultiplier = m > 0 ? m : 1; SetVerticesDirty(); }
    // Sizes the rectangle to the sprite: one canvas unit per pixel at 100 pixels per unit
    // (anchors collapsed to anchorMin).
    void SetNativeSize();

protected:
    void PopulateMesh(MeshData& mesh, Rect rect) override;

private:
    std::shared_ptr<Sprite> _sprite, _override;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    float _ppuMultiplier = 1;
};

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> t) { _texture = std::move(t); SetVerticesDirty(); }
    // Part of the texture shown, in texture fractions with v up.
    Rect uvRect() const { return _uvRect; }
    void SetUvRect(Rect r) { _uvRect = r; SetVerticesDirty(); }

protected:
    void PopulateMesh(MeshData& mesh, Rect rect) override;
    void PrepareMesh() override;

private:
    std::shared_ptr<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
    std::uint64_t _builtVersion = 0;
};

}  // namespace Engine
