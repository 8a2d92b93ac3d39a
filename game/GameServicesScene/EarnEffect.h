#pragma once
// Currency arriving: particles appear at a point of the screen, scatter, and fly one
// after another into a target; each arrival can call back (the money effect raises the
// displayed value by one there, so the widget counts up in step with the particles).
//
// Particle i of a stream arrives about 1.2 + move delay + 0.13 i seconds after the
// start, in index order; the stream's task completes 0.3 s after the last arrival (at
// once for a count of 0).
#include <functional>
#include <memory>

#include "engine/Core/Math.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace GameServices {

// Returns a 2D world position. Made from a transform it returns the transform's
// position and remembers it; once the transform is destroyed, the last one remembered.
class TargetPositionProvider {
public:
    TargetPositionProvider() = default;
    explicit TargetPositionProvider(std::function<Engine::Vector2()> get) : _get(std::move(get)) {}
    static TargetPositionProvider FromTransform(Engine::Transform* target);
    Engine::Vector2 operator()() const { return _get ? _get() : Engine::Vector2{0, 0}; }

private:
    std::function<Engine::Vector2()> _get;
};

// (particle, count, index) when particle index of count arrives.
using ReachCallback = std::function<void(Engine::GameObject* particle, int count, int index)>;

class EarnEffect {
public:
    // The template instantiated under the effect canvas at the HUD position (z kept),
    // its image fading in over 0.3 s, with the particle-appears sound.
    static Engine::GameObject* InstantiateOneParticle(const Engine::Prefab& particleTemplate, Engine::Vector2 hudPosition);
    static Engine::Task<void> PlayAsync(std::shared_ptr<const Engine::Prefab> particleTemplate, int count,
                                        Engine::Vector2 hudCenter, TargetPositionProvider target, float moveDelay,
                                        ReachCallback onReach = {});
    // The same, with the arrival effect instantiated where each particle lands.
    static Engine::Task<void> PlayWithArrivalAsync(std::shared_ptr<const Engine::Prefab> particleTemplate, int count,
                                                   Engine::Vector2 hudCenter, TargetPositionProvider target,
                                                   float moveDelay, ReachCallback onReach,
                                                   std::shared_ptr<const Engine::Prefab> pangFx);
    // The flight to the target; on arrival (when the particle still exists) the arrival
    // sound, a light haptic, the particle shrinking away and the arrival effect
    // (pangFx, when given) under the particle's parent.
    static Engine::Task<void> MoveOneParticleAsync(Engine::Ref<Engine::GameObject> particle, float duration,
                                                   TargetPositionProvider target,
                                                   std::shared_ptr<const Engine::Prefab> pangFx = {});
    // The flight's step fractions: x eases in by a sine, y by a cube, so the path bends.
    static float TranslateProgressX(float progress, float previousProgress);
    static float TranslateProgressY(float progress, float previousProgress);
};

class EarnEffectPlayerUtils {
public:
    // A uniform whole angle 0..359 and distance 120..149 (canvas units), moved as a
    // relative anchored-position move with ease out-cubic.
    static Engine::Task<void> ShootParticleToRandomDirectionAsync(Engine::Ref<Engine::GameObject> particle, float duration);
};

}  // namespace GameServices
