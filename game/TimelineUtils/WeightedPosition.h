#pragma once
// The track that moves an object between two anchors. Its bound object is a
// WeightedPositionTransformGroup; each clip carries two weight curves over its
// normalised time (0 to 1), one per axis. Every evaluated frame the track adds up the
// clips' curve values, each times its clip's weight, clamps each sum to 0 ... 1 and puts
// the target at A + weight × (B − A) per axis, at depth 0. With no active clip the
// target sits at A.
//
// In timeline files: {"type": "WeightedPositionControlTrack", "name": "Move",
//   "clips": [{"start": 0, "duration": 1, "_weightCurveX": [[0, 0], [1, 1]], "_weightCurveY": 0}]}
#include <memory>
#include <unordered_map>

#include "engine/Animation/AnimationCurve.h"
#include "engine/Animation/TimelineAsset.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class Transform;
}

namespace TimelineUtils {

class WeightedPositionTransformGroup : public Engine::Component {
public:
    // The transform moved (its own transform unless another is set).
    Engine::Ref<Engine::Transform> Target;
    Engine::Ref<Engine::Transform> TransformA;
    Engine::Ref<Engine::Transform> TransformB;

protected:
    void Awake() override;
};

struct WeightedPositionPlayableBehaviour {
    Engine::AnimationCurve WeightCurveX;
    Engine::AnimationCurve WeightCurveY;
};

// A clip's settings, read from its data.
class WeightedPositionControlAsset {
public:
    Engine::AnimationCurve _weightCurveX;
    Engine::AnimationCurve _weightCurveY;
    static WeightedPositionControlAsset FromClip(const Engine::TimelineClip& clip);
    WeightedPositionPlayableBehaviour CreatePlayable() const { return {_weightCurveX, _weightCurveY}; }
};

class WeightedPositionMixerBehaviour final : public Engine::ITrackMixer {
public:
    void ProcessFrame(Engine::PlayableDirector& director, const Engine::TrackAsset& track, double time,
                      const std::vector<Engine::ClipWeight>& inputs, Engine::Object* binding) override;
    // The position for the two weights (each clamped to 0 ... 1) between the group's
    // anchors, at depth 0.
    static Engine::Vector3 Blend(const WeightedPositionTransformGroup& group, float weightX, float weightY);

private:
    std::unordered_map<const Engine::TimelineClip*, WeightedPositionPlayableBehaviour> _behaviours;
};

class WeightedPositionControlTrack {
public:
    static constexpr const char* TypeName = "WeightedPositionControlTrack";
    static std::unique_ptr<Engine::ITrackMixer> CreateTrackMixer() { return std::make_unique<WeightedPositionMixerBehaviour>(); }
};

}  // namespace TimelineUtils
