/*
 * Turns clip weights and curve values into a position for the bound group's target. On each frame
 * the mixer finds the group behind the binding, sums the curve values of the clips it is given
 * into one weight per axis, and passes both sums to Blend, which interpolates between the anchors.
 * A clip's curves are parsed from its data on first use and kept in the mixer.
 */
#include "TimelineUtils/WeightedPosition.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"

namespace TimelineUtils {

void WeightedPositionTransformGroup::Awake() {
    if (!Target) Target = transform();
}

WeightedPositionControlAsset WeightedPositionControlAsset::FromClip(const Engine::TimelineClip& clip) {
    WeightedPositionControlAsset asset;
    // A key missing from the clip's data leaves that axis with a default-constructed curve.
    if (clip.data.contains("_weightCurveX")) asset._weightCurveX = Engine::AnimationCurve::FromJson(clip.data["_weightCurveX"]);
    if (clip.data.contains("_weightCurveY")) asset._weightCurveY = Engine::AnimationCurve::FromJson(clip.data["_weightCurveY"]);
    return asset;
}

Engine::Vector3 WeightedPositionMixerBehaviour::Blend(const WeightedPositionTransformGroup& group, float weightX,
                                                      float weightY) {
    const Engine::Vector3 a = group.TransformA->position();
    const Engine::Vector3 b = group.TransformB->position();
    const float wx = std::clamp(weightX, 0.0f, 1.0f);
    const float wy = std::clamp(weightY, 0.0f, 1.0f);
    return {a.x + wx * (b.x - a.x), a.y + wy * (b.y - a.y), 0};
}

void WeightedPositionMixerBehaviour::ProcessFrame(Engine::PlayableDirector&, const Engine::TrackAsset&, double,
                                                  const std::vector<Engine::ClipWeight>& inputs, Engine::Object* binding) {
    WeightedPositionTransformGroup* group = dynamic_cast<WeightedPositionTransformGroup*>(binding);
    if (!group) {
        // The track may be bound to the group itself or to the game object that carries it.
        if (auto* go = dynamic_cast<Engine::GameObject*>(binding)) group = go->GetComponent<WeightedPositionTransformGroup>();
    }
    if (!group || group->IsDestroyed() || !group->Target || !group->TransformA || !group->TransformB) return;
    float weightX = 0, weightY = 0;
    for (const Engine::ClipWeight& input : inputs) {
        if (!input.clip) continue;
        auto it = _behaviours.find(input.clip);
        // The cache is keyed by the clip's address, so a clip must stay in place while the mixer
        // lives, and later changes to its data are not picked up.
        if (it == _behaviours.end())
            it = _behaviours.emplace(input.clip, WeightedPositionControlAsset::FromClip(*input.clip).CreatePlayable()).first;
        const double duration = input.clip->duration;
        // A clip without length is evaluated at 0 instead of dividing by zero.
        const auto t = static_cast<float>(duration > 0 ? input.localTime / duration : 0.0);
        // Two clips at weight 0.5 with curve values 1 and 0.4 give 0.7; between anchors at x 2 and
        // 10 the target lands at 7.6.
        weightX += input.weight * it->second.WeightCurveX.Evaluate(t);
        weightY += input.weight * it->second.WeightCurveY.Evaluate(t);
    }
    group->Target->SetPosition(Blend(*group, weightX, weightY));
}

}  // namespace TimelineUtils
