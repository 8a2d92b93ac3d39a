#include "Core/PeriodicTimer.h"

#include <cmath>

namespace Core {

bool PeriodicTimer::Update(float dt) {
    if (!(Period > 0)) return false;
    TimeLeft -= dt;
    if (TimeLeft > 0) return false;
    // Add whole periods back one at a time so the carried fraction is exactly what
    // repeated addition gives; an endless or huge deficit restarts the period instead
    // of looping without end.
    // Deliberately not a plain catch-up loop: a step of over a million periods counts as one.
    if (!std::isfinite(TimeLeft) || -TimeLeft / Period > 1e6f) {
        TimeLeft = Period;
        return true;
    }
    while (TimeLeft <= 0) TimeLeft += Period;
    return true;
}

}  // namespace Core
