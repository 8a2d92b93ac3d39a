#pragma once
// The particles of the purchase animation fly into a target rectangle: every particle
// is noticed the first time a time step sees it, gets a random point of the target
// rectangle, and moves on a straight line from where it was noticed to that point,
// arriving when its life ends. A timeline's control clip drives the controller: the
// clip's start takes the target's place, every evaluated frame steps the particles,
// and the clip's end forgets them.
//
// In timeline files: {"type": "InteriorBoughtParticleControlTrack", "name": "Particles",
//   "clips": [{"start": 0, "duration": 1.2}]}, bound to the controller's object.
#include <array>
#include <memory>
#include <unordered_map>

#include "engine/Animation/ParticleSystem.h"
#include "engine/Animation/TimelineAsset.h"
#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"

namespace Engine {
class RectTransform;
}

namespace GameFeature::InteriorShop {

class InteriorBoughtParticleController final : public Engine::Component {
public:
    static constexpr int BufferSize = 64;

    Engine::ParticleSystem* _particleSystem = nullptr;
    Engine::RectTransform* _targetTransform = nullptr;

    struct ParticleInfo {
        Engine::Vector3 StartPosition;
        float StartProgress = 0;
        Engine::Vector2 TargetPosition;
    };

    void OnControlTimeStart();
    // The time itself is not used: each step moves the particles by their own lives.
    void SetTime(double time);
    void OnControlTimeStop();

    bool IsRunning() const { return _running; }
    Engine::Vector2 TargetPos() const { return _targetPos; }
    std::size_t RecordedCount() const { return _particleInfos.size(); }
    // Where a particle of that record stands at that progress of its life.
    static Engine::Vector3 PositionAt(const ParticleInfo& info, float progress);

private:
    Engine::Vector2 _targetPos;
    std::array<Engine::Particle, BufferSize> _particleBuffer{};
    std::unordered_map<std::uint32_t, ParticleInfo> _particleInfos;
    bool _running = false;
};

class InteriorBoughtParticleMixer final : public Engine::ITrackMixer {
public:
    void ProcessFrame(Engine::PlayableDirector& director, const Engine::TrackAsset& track, double time,
                      const std::vector<Engine::ClipWeight>& inputs, Engine::Object* binding) override;
    void OnStop(Engine::PlayableDirector& director, const Engine::TrackAsset& track, Engine::Object* binding) override;
};

class InteriorBoughtParticleControlTrack {
public:
    static constexpr const char* TypeName = "InteriorBoughtParticleControlTrack";
    // The track registry belongs to the current runtime: register in each one.
    static void Register();
};

}  // namespace GameFeature::InteriorShop
