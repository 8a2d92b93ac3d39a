/*
 * Steers the live particles of a particle system towards random points inside a target rectangle
 * while a timeline clip is active. The mixer turns clip weights into start, per-frame and stop
 * calls on the controller bound to the track. The controller reads the particles out, moves each
 * along a straight line by its own age and writes them back. Its running flag and its per-particle
 * records last from start to stop.
 */
#include "GameFeature.InteriorShop/InteriorBoughtParticleController.h"

#include <algorithm>
#include <span>

#include "engine/Core/Random.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"

namespace GameFeature::InteriorShop {

void InteriorBoughtParticleController::OnControlTimeStart() {
    // Set before the early return, so a controller with no particle system or target isn't started
    // again on each active frame.
    _running = true;
    _particleInfos.reserve(BufferSize);
    if (!_particleSystem || !_targetTransform) return;
    const Engine::Vector3 local = _particleSystem->transform()->InverseTransformPoint(_targetTransform->position());
    _targetPos = {local.x, local.y};
}

Engine::Vector3 InteriorBoughtParticleController::PositionAt(const ParticleInfo& info, float progress) {
    // Progress is rescaled so the path begins where the particle was first seen: first seen at 0.2
    // and now at 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, halfway. A start of 1 would divide by zero, so
    // it stays at its start.
    const float t = info.StartProgress >= 1 ? 0.0f
                                            : std::clamp((progress - info.StartProgress) / (1 - info.StartProgress), 0.0f, 1.0f);
    const Engine::Vector3 target{info.TargetPosition.x, info.TargetPosition.y, 0};
    Engine::Vector3 p = info.StartPosition + (target - info.StartPosition) * t;
    p.z = 0;
    return p;
}

void InteriorBoughtParticleController::SetTime(double) {
    if (!_particleSystem) return;
    const int count = _particleSystem->GetParticles(std::span<Engine::Particle>(_particleBuffer));
    const Engine::Rect size = _targetTransform ? _targetTransform->rect() : Engine::Rect{};
    for (int i = 0; i < count; ++i) {
        Engine::Particle& p = _particleBuffer[static_cast<std::size_t>(i)];
        const float progress = p.startLifetime > 0 ? 1 - p.remainingLifetime / p.startLifetime : 1.0f;
        // The buffer index may change as particles die, so the seed identifies a particle between
        // frames.
        auto it = _particleInfos.find(p.randomSeed);
        if (it == _particleInfos.end()) {
            const float r1 = Engine::Random::Value(), r2 = Engine::Random::Value();
            ParticleInfo info;
            info.StartPosition = p.position;
            info.StartProgress = progress;
            // With width 200, centre 50 and r1 0.25, x is 50 + 50 - 100 = 0, within the range -50
            // to 150.
            info.TargetPosition = {size.width * r1 + _targetPos.x - size.width / 2,
                                   size.height * r2 + _targetPos.y - size.height / 2};
            it = _particleInfos.emplace(p.randomSeed, info).first;
        }
        p.position = PositionAt(it->second, progress);
    }
    _particleSystem->SetParticles(std::span<const Engine::Particle>(_particleBuffer.data(), static_cast<std::size_t>(count)));
}

void InteriorBoughtParticleController::OnControlTimeStop() {
    _running = false;
    // Records left here would give a later particle with the same seed an old start and target.
    _particleInfos.clear();
}

namespace {
InteriorBoughtParticleController* ControllerOf(Engine::Object* binding) {
    if (auto* c = dynamic_cast<InteriorBoughtParticleController*>(binding)) return c->IsDestroyed() ? nullptr : c;
    if (auto* go = dynamic_cast<Engine::GameObject*>(binding)) return go->GetComponent<InteriorBoughtParticleController>();
    return nullptr;
}
}  // namespace

void InteriorBoughtParticleMixer::ProcessFrame(Engine::PlayableDirector&, const Engine::TrackAsset&, double time,
                                               const std::vector<Engine::ClipWeight>& inputs, Engine::Object* binding) {
    auto* controller = ControllerOf(binding);
    if (!controller) return;
    const bool active = std::any_of(inputs.begin(), inputs.end(), [](const Engine::ClipWeight& w) { return w.clip && w.weight > 0; });
    // Starting comes first because SetTime uses the target position worked out there.
    if (active && !controller->IsRunning()) controller->OnControlTimeStart();
    if (active) controller->SetTime(time);
    else if (controller->IsRunning()) controller->OnControlTimeStop();
}

void InteriorBoughtParticleMixer::OnStop(Engine::PlayableDirector&, const Engine::TrackAsset&, Engine::Object* binding) {
    // Covers a stop in mid-clip, when no inactive frame has ended the run.
    if (auto* controller = ControllerOf(binding); controller && controller->IsRunning()) controller->OnControlTimeStop();
}

void InteriorBoughtParticleControlTrack::Register() {
    Engine::TrackTypes::Register(TypeName, [] { return std::make_unique<InteriorBoughtParticleMixer>(); });
}

}  // namespace GameFeature::InteriorShop
