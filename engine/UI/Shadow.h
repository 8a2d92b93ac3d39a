#pragma once
// A drop shadow for a UI graphic: each time the graphic's mesh is rebuilt, a copy of it
// is put underneath, moved by the effect distance and drawn in the effect colour (its
// alpha times the graphic's own alpha at each vertex when useGraphicAlpha is set).
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"
#include "engine/UI/Graphic.h"

namespace Engine {

class Shadow : public Component, public IMeshModifier {
public:
    Color effectColor() const { return _effectColor; }
    void SetEffectColor(Color c);
    Vector2 effectDistance() const { return _effectDistance; }
    void SetEffectDistance(Vector2 d);
    bool useGraphicAlpha() const { return _useGraphicAlpha; }
    void SetUseGraphicAlpha(bool v);

    void ModifyMesh(std::vector<RenderVertex>& vertices, std::vector<int>& indices) override;

protected:
    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }

private:
    void Refresh() const;

    Color _effectColor{0, 0, 0, 0.5f};
    Vector2 _effectDistance{1, -1};
    bool _useGraphicAlpha = true;
};

// The component through which a canvas draws the UI graphic on the same object. The
// canvas draws graphics directly, so it holds nothing of its own; it marks an object
// made to carry a graphic.
class CanvasRenderer : public Component {};

}  // namespace Engine
