#pragma once
// A small particle system drawn as quads (a sprite's picture, or round dots when none is
// set) in the object's space or in world space.
//
// While playing it emits rateOverTime particles a second and its bursts, for `duration`
// seconds (again and again when looping); each particle starts at a point of the shape
// with a random lifetime, speed, size, rotation and colour between the main module's
// bounds, falls by gravityModifier x 9.81, and fades and shrinks over its life as the
// over-lifetime settings say. Stop ends the emission (particles alive finish their
// lives, or go at once with StopEmittingAndClear). Emit adds particles at once, whether
// playing or not; GetParticles and SetParticles read and replace the live ones.
//
// Under a UI canvas, a ParticleGraphic on the same object draws the particles with the
// canvas (in its order, under its groups' fade); cameras then leave the system alone.
//
// Random draws come from the system's own generator, seeded with randomSeed, or from the
// engine's shared generator on each Play when useAutoRandomSeed is set (the default).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Core/Random.h"
#include "engine/Render/Renderer2D.h"

namespace Engine {

struct MinMaxFloat {
    float min = 0, max = 0;
    MinMaxFloat() = default;
    MinMaxFloat(float v) : min(v), max(v) {}  // NOLINT: a constant converts implicitly
    MinMaxFloat(float a, float b) : min(a), max(b) {}
};

struct MinMaxColor {
    Color min = Color::white(), max = Color::white();
    MinMaxColor() = default;
    MinMaxColor(Color c) : min(c), max(c) {}  // NOLINT
    MinMaxColor(Color a, Color b) : min(a), max(b) {}
};

struct Particle {
    Vector3 position;         // in the simulation space
    Vector3 velocity;
    float rotation = 0;       // degrees
    float angularVelocity = 0;
    float startSize = 1;
    Color startColor = Color::white();
    float startLifetime = 1;
    float remainingLifetime = 1;
    std::uint32_t randomSeed = 0;
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Circle, Cone, Box };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
    float time = 0;
    int count = 1;
};

class ParticleSystem : public Renderer2D {
public:
    struct MainModule {
        float duration = 1;
        bool loop = true;
        bool playOnAwake = true;
        MinMaxFloat startLifetime{1};
        MinMaxFloat startSpeed{1};
        MinMaxFloat startSize{0.1f};
        MinMaxFloat startRotation{0};
        MinMaxFloat startAngularVelocity{0};
        MinMaxColor startColor{};
        float gravityModifier = 0;
        int maxParticles = 1000;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        bool useUnscaledTime = false;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;
        std::vector<ParticleBurst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float radius = 0.5f;        // circle and cone base
        float angle = 25;           // cone: spread around +y, degrees
        float arc = 360;            // circle: degrees from +x counter-clockwise
        Vector3 scale{1, 1, 1};     // box size
        Vector3 position{0, 0, 0};  // offset of the shape
    };
    struct OverLifetime {
        bool enabled = false;
        float from = 1;  // multiplier at birth
        float to = 0;    // multiplier at death
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    OverLifetime alphaOverLifetime;
    OverLifetime sizeOverLifetime;
    std::shared_ptr<Sprite> sprite;  // null: round dots

    std::uint32_t randomSeed = 0;
    bool useAutoRandomSeed = true;

    void Play();
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause();
    void Clear();
    // Adds count particles now, as the shape and main module say.
    void Emit(int count);
    // Moves the simulation on by dt seconds (what each frame does).
    void Simulate(float dt);

    bool isPlaying() const { return _playing && !_paused; }
    bool isPaused() const { return _paused; }
    bool isEmitting() const { return _playing && !_paused && _emitting; }
    // Not playing and no particle alive.
    bool isStopped() const { return !_playing && _particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds since Play in the current cycle.
    float time() const { return _time; }

    // Copies up to out.size() live particles; returns how many.
    int GetParticles(std::span<Particle> out) const;
    const std::vector<Particle>& Particles() const { return _particles; }
    // Replaces the live particles (up to maxParticles); ones with no life left go.
    void SetParticles(std::span<const Particle> particles);

    void Draw(const RenderContext& ctx, int part) override;
    void CollectDrawItems(const Camera* camera, std::vector<DrawItem>& out) override;
    // The live particles as a mesh in the simulation space (y up): with a texture, quads
    // of the sprite; without, octagon dots. Returns the texture (null for dots).
    const Texture* BuildMesh(std::vector<RenderVertex>& vertices, std::vector<int>& indices) const;
    // Set by a ParticleGraphic: the canvas draws the particles, not the cameras.
    void SetDrawnByCanvas(bool drawn) { _drawnByCanvas = drawn; }
    bool drawnByCanvas() const { return _drawnByCanvas; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    float Draw01() { return _random.Value(); }
    float Between(const MinMaxFloat& r) { return r.min + (r.max - r.min) * Draw01(); }
    void EmitOne();

    std::vector<Particle> _particles;
    XoshiroRandom _random;
    float _time = 0;
    double _emitDebt = 0;
    std::vector<bool> _burstDone;
    bool _playing = false;
    bool _paused = false;
    bool _emitting = false;
    bool _drawnByCanvas = false;
    std::vector<RenderVertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace Engine
