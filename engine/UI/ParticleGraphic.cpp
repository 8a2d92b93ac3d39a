/*
 * Flags the particle system on the same object as canvas-drawn from Awake until OnDestroy, and
 * takes mesh and texture from it at each rebuild.
 */
#include "engine/UI/ParticleGraphic.h"

#include "engine/Animation/ParticleSystem.h"
#include "engine/Scene/GameObject.h"

namespace Engine {

ParticleSystem* ParticleGraphic::System() const { return gameObject()->GetComponent<ParticleSystem>(); }

void ParticleGraphic::Awake() {
    if (ParticleSystem* system = System()) system->SetDrawnByCanvas(true);
}

void ParticleGraphic::OnDestroy() {
    if (ParticleSystem* system = System(); system && !system->IsDestroyed()) system->SetDrawnByCanvas(false);
}

void ParticleGraphic::PopulateMesh(MeshData& mesh, Rect) {
    ParticleSystem* system = System();
    if (!system) return;
    system->SetDrawnByCanvas(true);
    mesh.texture = system->BuildMesh(mesh.vertices, mesh.indices);
    // An empty index list means quads of four vertices, so leftover vertices would be drawn as
    // quads.
    if (mesh.indices.empty()) mesh.vertices.clear();
}

}  // namespace Engine
