#pragma once
// Draws the particle system on its object as part of a UI canvas: in the canvas's
// drawing order (after the graphics before it in the hierarchy) and faded with the
// canvas groups above it. The particles live in the object's local space (the system's
// local simulation space); a system in world space is drawn as if it were local.
#include "engine/UI/Graphic.h"

namespace Engine {

class ParticleSystem;

class ParticleGraphic final : public Graphic {
public:
    ParticleGraphic() { SetRaycastTarget(false); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void PrepareMesh() override { SetVerticesDirty(); }  // the particles move every frame
    void PopulateMesh(MeshData& mesh, Rect rect) override;

private:
    ParticleSystem* System() const;
};

}  // namespace Engine
