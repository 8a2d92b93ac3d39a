#pragma once
// Pauses the once-a-second pencil refill while anybody holds it (earn effects counting
// pencils, the achievement popup paying pencils, the rewarded-pencil advert flow).
// The counter has no floor: an unmatched Resume drives it below zero, which reads as
// paused.
#include <cstdint>
#include <utility>

namespace GameBase {

class PencilUpdateFlag;

// The pause taken by PencilUpdateFlag::Pause: resumes the flag once, when disposed or
// destroyed, whichever comes first. Move-only, so a pause has exactly one owner and
// is released exactly once.
class PencilUpdatePauseScope {
public:
    PencilUpdatePauseScope() = default;
    explicit PencilUpdatePauseScope(PencilUpdateFlag& flag) : _flag(&flag) {}
    PencilUpdatePauseScope(PencilUpdatePauseScope&& other) noexcept : _flag(std::exchange(other._flag, nullptr)) {}
    PencilUpdatePauseScope& operator=(PencilUpdatePauseScope&& other) noexcept {
        if (this != &other) {
            Dispose();
            _flag = std::exchange(other._flag, nullptr);
        }
        return *this;
    }
    PencilUpdatePauseScope(const PencilUpdatePauseScope&) = delete;
    PencilUpdatePauseScope& operator=(const PencilUpdatePauseScope&) = delete;
    ~PencilUpdatePauseScope() { Dispose(); }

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

    [[nodiscard]] PencilUpdatePauseScope Pause() {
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
