#pragma once
// The haptic feedback the timeline's haptic markers give, through an interface so that
// the game's haptics (which apply the player's haptics choice) plug in at start-up and
// tests can record the calls. With none set, haptic markers do nothing.
#include <memory>

namespace TimelineUtils {

enum class ImpactFeedback : int { Light = 0, Medium = 1, Heavy = 2 };

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Impact(ImpactFeedback strength) = 0;
};

class TimelineHaptics {
public:
    static void Set(std::shared_ptr<IHaptics> haptics);
    static const std::shared_ptr<IHaptics>& Get();
};

}  // namespace TimelineUtils
