/*
 * Steps a list of live particles through time and turns it into one mesh. Update hands the frame's
 * time to Simulate, which ages and moves the particles, drops the dead ones and then emits new
 * ones through Emit and EmitOne. Draw has BuildMesh lay the list out in the simulation space and
 * chooses the map from there to the device. Play must come before timed emission, as it seeds the
 * generator and sizes the burst flags; Emit and SetParticles fill the list without it.
 */
#include "engine/Animation/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "engine/Core/FrameLoop.h"
#include "engine/Render/RenderContext.h"
#include "engine/Scene/GameObject.h"

namespace Engine {

namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
constexpr float kGravity = 9.81f;
}  // namespace

void ParticleSystem::OnEnable() {
    Renderer2D::OnEnable();
    if (main.playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    if ((_playing || !_particles.empty()) && !_paused) FrameLoop::Main().RequestFrame();
}

void ParticleSystem::Play() {
    // A paused system only resumes: seed, cycle time and burst flags stay as they were.
    if (_paused) {
        _paused = false;
        return;
    }
    // While emitting, a second Play changes nothing. After a Stop with particles still alive it
    // starts a new cycle, and the old particles live on beside the new.
    if (_playing && _emitting) return;
    _random.Seed(useAutoRandomSeed ? static_cast<std::uint32_t>(Random::Range(0, INT_MAX)) : randomSeed);
    _playing = true;
    _emitting = true;
    _time = 0;
    _emitDebt = 0;
    _burstDone.assign(emission.bursts.size(), false);
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    _emitting = false;
    _paused = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) _particles.clear();
    // With particles left, _playing stays true until Simulate has removed the last one.
    if (_particles.empty()) _playing = false;
}

void ParticleSystem::Pause() {
    if (_playing || !_particles.empty()) _paused = true;
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the cap the particle is dropped, not put off: Simulate has already taken it off the debt.
    if (static_cast<int>(_particles.size()) >= main.maxParticles) return;
    Vector3 pos{0, 0, 0};
    Vector3 dir{0, 1, 0};
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Circle: {
                float a = shape.arc * Draw01() * kDeg;
                // The square root spreads points evenly over the area. With radius 0.5 a draw of
                // 0.25 gives r = 0.25, so a quarter of the points fall within half the radius,
                // which holds a quarter of the area.
                float r = shape.radius * std::sqrt(Draw01());
                dir = {std::cos(a), std::sin(a), 0};
                pos = dir * r;
                break;
            }
            case ParticleSystemShapeType::Cone: {
                pos = {shape.radius * (2 * Draw01() - 1), 0, 0};
                // The draw maps to -1..1, and sine and cosine are swapped so that angle 0 points
                // along +y. With angle 25, a draw of 0.5 goes straight up and a draw of 1 leans 25
                // degrees towards +x.
                float a = shape.angle * (2 * Draw01() - 1) * kDeg;
                dir = {std::sin(a), std::cos(a), 0};
                break;
            }
            case ParticleSystemShapeType::Box: {
                float u = Draw01(), v = Draw01();
                pos = {(u - 0.5f) * shape.scale.x, (v - 0.5f) * shape.scale.y, 0};
                break;
            }
        }
        pos = pos + shape.position;
    }
    Particle p;
    float speed = Between(main.startSpeed);
    if (main.simulationSpace == ParticleSystemSimulationSpace::World && transform()) {
        Vector3 worldPos = transform()->TransformPoint(pos);
        // The difference of two transformed points cancels the translation but keeps rotation and
        // scale. Dividing by its length below removes the scale: at scale 2 and speed 3 the factor
        // is 1.5 and the velocity's length is 3 again. A zero length falls back to straight up.
        Vector3 worldDir = transform()->TransformPoint(pos + dir) - worldPos;
        float len = worldDir.Magnitude();
        p.position = worldPos;
        p.velocity = len > 0 ? worldDir * (speed / len) : Vector3{0, speed, 0};
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // The lower bound keeps BuildMesh from dividing by zero.
    p.startLifetime = std::max(0.0001f, Between(main.startLifetime));
    p.remainingLifetime = p.startLifetime;
    p.startSize = Between(main.startSize);
    p.rotation = Between(main.startRotation);
    p.angularVelocity = Between(main.startAngularVelocity);
    // One draw serves the whole colour, so the result lies on the line between the two bounds.
    p.startColor = Color::LerpUnclamped(main.startColor.min, main.startColor.max, Draw01());
    p.randomSeed = _random.NextUInt();
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that a NaN step is refused too.
    if (_paused || !(dt > 0)) return;
    for (auto& p : _particles) {
        p.remainingLifetime -= dt;
        // Velocity changes before position uses it. New particles are emitted after this loop, so
        // they stay at their start point for this step.
        p.velocity.y -= kGravity * main.gravityModifier * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.remainingLifetime <= 0; });

    if (_emitting) {
        float remaining = dt;
        // Emission runs cycle by cycle so a long step neither skips bursts nor overruns the end.
        while (remaining > 0 && _emitting) {
            float step = std::min(remaining, std::max(0.0f, main.duration - _time));
            if (emission.enabled) {
                // The debt carries fractions between steps. At rate 10 and steps of 0.016 it grows
                // by 0.16; the seventh step reaches 1.12, emits one and keeps 0.12.
                _emitDebt += static_cast<double>(emission.rateOverTime) * step;
                auto n = static_cast<int>(std::floor(_emitDebt));
                _emitDebt -= n;
                Emit(n);
                for (size_t i = 0; i < emission.bursts.size(); ++i) {
                    // The test stays true for the rest of the cycle, so the flag is what limits a
                    // burst to once per cycle.
                    if (!_burstDone[i] && emission.bursts[i].time <= _time + step) {
                        _burstDone[i] = true;
                        Emit(emission.bursts[i].count);
                    }
                }
            }
            _time += step;
            remaining -= step;
            if (_time >= main.duration) {
                if (main.loop && main.duration > 0) {
                    _time = 0;
                    std::fill(_burstDone.begin(), _burstDone.end(), false);
                } else {
                    _emitting = false;
                }
            }
            // A zero step that cannot loop would spin for good. When looping, the time has just
            // been rewound, so the next pass moves on.
            if (step <= 0 && !(main.loop && main.duration > 0)) break;
        }
    }
    if (!_emitting && _particles.empty()) _playing = false;
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    size_t n = std::min(out.size(), _particles.size());
    std::copy_n(_particles.begin(), n, out.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    _particles.clear();
    for (const auto& p : particles) {
        if (static_cast<int>(_particles.size()) >= main.maxParticles) break;
        if (p.remainingLifetime > 0) _particles.push_back(p);
    }
}

void ParticleSystem::CollectDrawItems(const Camera* camera, std::vector<DrawItem>& out) {
    if (_drawnByCanvas) return;
    Renderer2D::CollectDrawItems(camera, out);
}

const Texture* ParticleSystem::BuildMesh(std::vector<RenderVertex>& vertices, std::vector<int>& indices) const {
    const Texture* texture = sprite ? sprite->texture().get() : nullptr;
    Rect uv = sprite ? sprite->UvRect() : Rect{0, 0, 1, 1};
    for (const auto& p : _particles) {
        float life = 1 - p.remainingLifetime / p.startLifetime;  // 0 at birth, 1 at death
        float size = p.startSize * (sizeOverLifetime.enabled ? Mathf::LerpUnclamped(sizeOverLifetime.from, sizeOverLifetime.to, life) : 1);
        Color c = p.startColor;
        if (alphaOverLifetime.enabled) c.a *= Mathf::LerpUnclamped(alphaOverLifetime.from, alphaOverLifetime.to, life);
        // Invisible particles add nothing, so the mesh can be empty while particles live; Draw
        // checks for that.
        if (size <= 0 || c.a <= 0) continue;
        Color32 c32 = Color32::FromColor(c);
        float a = p.rotation * kDeg, cs = std::cos(a), sn = std::sin(a);
        auto at = [&](float x, float y) {
            return Vector2{p.position.x + (x * cs - y * sn) * size, p.position.y + (x * sn + y * cs) * size};
        };
        // Indices start from what the vectors already hold, as this method appends and leaves
        // clearing to the caller.
        int base = static_cast<int>(vertices.size());
        if (texture) {
            // The lower corners take the larger v, as the picture's v runs downwards while y runs
            // up.
            vertices.push_back({at(-0.5f, -0.5f), c32, {uv.x, uv.y + uv.height}});
            vertices.push_back({at(-0.5f, 0.5f), c32, {uv.x, uv.y}});
            vertices.push_back({at(0.5f, 0.5f), c32, {uv.x + uv.width, uv.y}});
            vertices.push_back({at(0.5f, -0.5f), c32, {uv.x + uv.width, uv.y + uv.height}});
            indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
        } else {
            // A round dot: an octagon fan.
            vertices.push_back({at(0, 0), c32, {}});
            for (int k = 0; k < 8; ++k) {
                float t = static_cast<float>(k) * std::numbers::pi_v<float> / 4;
                vertices.push_back({at(0.5f * std::cos(t), 0.5f * std::sin(t)), c32, {}});
            }
            // The modulo closes the fan: for k = 7 the last index is base + 1, the first rim
            // point.
            for (int k = 0; k < 8; ++k) indices.insert(indices.end(), {base, base + 1 + k, base + 1 + (k + 1) % 8});
        }
    }
    return texture;
}

void ParticleSystem::Draw(const RenderContext& ctx, int) {
    if (_particles.empty()) return;
    Affine2D map;
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        // Particles are already in world space, so the object's transform is left out; the map
        // comes from where the origin and the two unit axes land.
        map.o = ctx.WorldToDevice({0, 0, 0});
        map.ex = ctx.WorldToDevice({1, 0, 0}) - map.o;
        map.ey = ctx.WorldToDevice({0, 1, 0}) - map.o;
    } else {
        map = ctx.LocalToDevice(*transform());
    }
    _vertices.clear();
    _indices.clear();
    const Texture* texture = BuildMesh(_vertices, _indices);
    if (!_indices.empty()) ctx.DrawMesh(texture, map, _vertices, _indices);
}

}  // namespace Engine
