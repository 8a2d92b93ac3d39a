#pragma once
// Pauses the once-a-second pencil refill while anybody holds it (earn effects counting
// pencils, the achievement popup paying pencils, the rewarded-pencil advert flow).
// The counter has no floor: an unmatched Resume drives it below zero, which reads as
// paused.
#include <cstdint>

namespace GameBase {

class PencilUpdateFlag;

// The pause taken by PencilUpdateFlag::Pause. Dispose resumes the flag once; a second
// Dispose does nothing. Destruction does not resume: a holder may equally drop the
// scope and pair its Pause with a later Resume.
class PencilUpdatePauseScope {
public:
    PencilUpdatePauseScope() = default;
    explicit PencilUpdatePauseScope(PencilUpdateFlag& flag) : _flag(&flag) {}

    void Dispose();

private:
    PencilUpdateFlag* _flag = nullptr;  // not owned; the flag outlives its holders
};

class PencilUpdateFlag {
public:
    PencilUpdateFlag() = default;
    // One shared instance per binding; scopes point at it.
    PencilUpdateFlag(const PencilUpdateFlag&) = delete;
    PencilUpdateFlag& operator=(const PencilUpdateFlag&) = delete;

    PencilUpdatePauseScope Pause() {
        ++_paused;
        return PencilUpdatePauseScope(*this);
    }
    void Resume() { --_paused; }
    bool IsPaused() const { return _paused != 0; }

private:
    std::int32_t _paused = 0;
};

inline void PencilUpdatePauseScope::Dispose() {
    if (_flag) {
        PencilUpdateFlag* flag = _flag;
        _flag = nullptr;
        flag->Resume();
    }
}

}  // namespace GameBase
