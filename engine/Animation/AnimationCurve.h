#pragma once
// A curve of keyframes: cubic Hermite between keys from each key's out-tangent and the
// next key's in-tangent (slopes in value per second), the first or last value outside
// them. Keys are kept sorted by time.
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line between two keys (tangents along it).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: slow in and out.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    // [[t, v], ...] gives straight segments between the points; [{"t": 0, "v": 1,
    // "in": 0, "out": 0}, ...] gives keys with their tangents (missing ones straight);
    // a plain number is a constant. Throws nlohmann::json errors on other shapes.
    static AnimationCurve FromJson(const nlohmann::json& j);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }
    void AddKey(Keyframe key);
    // The time of the last key (0 when empty).
    float Duration() const { return _keys.empty() ? 0 : _keys.back().time; }

private:
    std::vector<Keyframe> _keys;
};

}  // namespace Engine
