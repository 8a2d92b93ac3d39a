#pragma once
// The tower's long-take mode as the mission runner sees it: a counted flag the runner
// holds while a mission flow runs. The tower's composition binds its long-take flag
// behind this; without a binding the runner holds nothing.
#include <utility>

namespace GameFeature::MissionFlow {

class IMissionLongtakeFlag {
public:
    virtual ~IMissionLongtakeFlag() = default;
    virtual void Set() = 0;
    virtual void Unset() = 0;
};

// One hold on the flag, released once when disposed or destroyed.
class [[nodiscard]] MissionLongtakeScope {
public:
    MissionLongtakeScope() = default;
    explicit MissionLongtakeScope(IMissionLongtakeFlag* flag) : _flag(flag) {
        if (_flag) _flag->Set();
    }
    MissionLongtakeScope(MissionLongtakeScope&& other) noexcept : _flag(std::exchange(other._flag, nullptr)) {}
    MissionLongtakeScope& operator=(MissionLongtakeScope&& other) noexcept {
        if (this != &other) {
            Dispose();
            _flag = std::exchange(other._flag, nullptr);
        }
        return *this;
    }
    MissionLongtakeScope(const MissionLongtakeScope&) = delete;
    MissionLongtakeScope& operator=(const MissionLongtakeScope&) = delete;
    ~MissionLongtakeScope() { Dispose(); }
    void Dispose() {
        if (_flag) std::exchange(_flag, nullptr)->Unset();
    }

private:
    IMissionLongtakeFlag* _flag = nullptr;  // not owned: the flag outlives the flows
};

}  // namespace GameFeature::MissionFlow
