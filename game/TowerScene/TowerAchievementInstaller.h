#pragma once
// The tower's achievement services: the checker, the set of fulfilled achievements and
// the toast lock, bound into the scene container; the watch that marks achievements
// fulfilled as transactions change the record and the daemon that toasts them under
// the toast lock live with the scene and are disposed with it.
namespace Engine {
class DiContainer;
}

namespace TowerScene {

class TowerAchievementInstaller {
public:
    static void Install(Engine::DiContainer& container);
};

}  // namespace TowerScene
