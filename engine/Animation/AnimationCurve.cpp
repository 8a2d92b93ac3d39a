/*
 * Holds keyframes in time order and interpolates between them. The factories and FromJson only
 * choose keys and tangents; the constructor sorts them and AddKey inserts in place, because the
 * binary search in Evaluate depends on that order.
 */
#include "engine/Animation/AnimationCurve.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // Stable, so two keys at the same time keep their given order. Between other keys such a pair
    // makes a step: the curve arrives at the first value and goes on from the second.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& j) {
    if (j.is_number()) return Constant(0, 0, j.get<float>());
    std::vector<Keyframe> keys;
    std::vector<bool> hasIn, hasOut;
    for (const auto& k : j) {
        Keyframe key;
        bool in = false, out = false;
        if (k.is_array()) {
            key.time = k.at(0).get<float>();
            key.value = k.at(1).get<float>();
        } else {
            key.time = k.at("t").get<float>();
            key.value = k.at("v").get<float>();
            if (k.contains("in")) key.inTangent = k["in"].get<float>(), in = true;
            if (k.contains("out")) key.outTangent = k["out"].get<float>(), out = true;
        }
        keys.push_back(key);
        hasIn.push_back(in);
        hasOut.push_back(out);
    }
    // Missing tangents point straight at the neighbouring key.
    for (size_t i = 0; i < keys.size(); ++i) {
        // [[0, 1], [2, 5]] gives both keys a slope of 2 on the side where they face each other. An
        // end key has no neighbour on its outer side, and keys at equal times would divide by
        // zero, so those tangents stay 0.
        if (!hasIn[i] && i > 0 && keys[i].time != keys[i - 1].time)
            keys[i].inTangent = (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time);
        if (!hasOut[i] && i + 1 < keys.size() && keys[i + 1].time != keys[i].time)
            keys[i].outTangent = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
    }
    return AnimationCurve(std::move(keys));
}

void AnimationCurve::AddKey(Keyframe key) {
    auto at = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    _keys.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    auto hi = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // Tangents are slopes per second while s runs from 0 to 1, hence the factor dt. With flat keys
    // (0, 0) and (2, 4), time 0.5 gives s = 0.25, h01 = 0.15625 and a result of 0.625.
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace Engine
