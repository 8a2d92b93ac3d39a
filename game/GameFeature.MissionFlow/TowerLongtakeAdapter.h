#pragma once
// The tower's long-take flag behind the mission runner's long-take seam. The tower flag
// is looked up in the scene container at each hold (it may be bound after the adapter)
// and is held through its own lock, so nesting with other long takes stays counted.
#include <memory>
#include <vector>

#include "GameFeature.MissionFlow/MissionLongtakeFlag.h"

namespace Engine {
class DiContainer;
class InjectContext;
}
namespace GameUtils {
class ILongtakeFlag;
}

namespace GameFeature::MissionFlow {

class TowerLongtakeAdapter final : public IMissionLongtakeFlag {
public:
    explicit TowerLongtakeAdapter(Engine::InjectContext& context);
    ~TowerLongtakeAdapter() override;

    void Set() override;
    // Gives back the newest hold; an unmatched Unset is ignored.
    void Unset() override;
    int HoldCount() const { return static_cast<int>(_holds.size()); }

private:
    std::weak_ptr<Engine::DiContainer> _container;
    struct Hold;  // the flag kept alive for as long as its lock
    std::vector<std::unique_ptr<Hold>> _holds;
};

}  // namespace GameFeature::MissionFlow
