#pragma once
// Shared easing functions in the (start, end, value) form: value runs from 0 to 1 and
// the result from start to end along the curve. Each is made on its first read and is
// the same object on every later read, for the life of the process.
#include <functional>
#include <optional>

namespace Core {

using EaseFunc = std::function<float(float start, float end, float value)>;

class EaseCache {
public:
    static const EaseFunc& OutQuad();
    static const EaseFunc& InOutQuad();
    static const EaseFunc& OutSine();

private:
    static std::optional<EaseFunc> _outQuad;
    static std::optional<EaseFunc> _inOutQuad;
    static std::optional<EaseFunc> _outSine;
};

}  // namespace Core
