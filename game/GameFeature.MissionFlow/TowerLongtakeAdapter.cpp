#include "GameFeature.MissionFlow/TowerLongtakeAdapter.h"

#include "GameUtils/LongtakeFlag.h"
#include "engine/DI/DiContainer.h"

namespace GameFeature::MissionFlow {

struct TowerLongtakeAdapter::Hold {
    std::shared_ptr<GameUtils::ILongtakeFlag> Flag;  // declared first: outlives Lock
    GameUtils::LongtakeLock Lock;
};

TowerLongtakeAdapter::TowerLongtakeAdapter(Engine::InjectContext& context) : _container(context.Container().weak_from_this()) {}

TowerLongtakeAdapter::~TowerLongtakeAdapter() = default;

void TowerLongtakeAdapter::Set() {
    auto container = _container.lock();
    auto flag = container ? container->TryResolve<GameUtils::ILongtakeFlag>() : nullptr;
    // Without a tower flag the hold is empty, so the counts still pair.
    auto hold = std::make_unique<Hold>();
    if (flag) hold->Lock = flag->Lock();
    hold->Flag = std::move(flag);
    _holds.push_back(std::move(hold));
}

void TowerLongtakeAdapter::Unset() {
    if (_holds.empty()) return;
    _holds.pop_back();
}

}  // namespace GameFeature::MissionFlow
