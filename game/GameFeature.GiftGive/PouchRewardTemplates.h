#pragma once
// The pouch popup drawn with the UI kit: a cream card with its title, the pouches'
// layouts for 2, 4 and 6, the open-all and OK buttons, and the reward views (a kit
// icon with its amount). Nothing in the game opens it (the giving is dormant).
#include <memory>

namespace Engine {
class Transform;
}
class PouchRewardCatalog;
class PouchRewardPopup;

class PouchRewardTemplates {
public:
    static std::shared_ptr<PouchRewardCatalog> MakeCatalog();
    static PouchRewardPopup* BuildPopup(Engine::Transform* parent);
};
