#pragma once
// An event placed on an animation: when the animation passes its time, every
// IAnimationEventReceiver on the animated object is told the function name and the
// parameters (as a clip's events call a method of a component on the object).
#include <string>

namespace Engine {

struct AnimationEvent {
    float time = 0;  // seconds into the animation
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

}  // namespace Engine
