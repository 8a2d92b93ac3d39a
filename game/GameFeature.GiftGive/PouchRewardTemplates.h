#pragma once
// The pouch popup drawn with the UI kit: a cream card with its title, the pouches'
// layouts for 2, 4 and 6, the open-all and OK buttons, and the reward views (a kit
// icon with its amount). Register puts the popup under "PouchRewardPopup" for the
// popup opener (the card over the shared dimmed background, closed by OK or the back
// key). Nothing in the game registers or opens it (the giving is dormant).
#include <memory>

namespace Engine {
class Transform;
}
namespace Framework {
class SystemContainer;
}
class PouchRewardCatalog;
class PouchRewardPopup;

class PouchRewardTemplates {
public:
    static std::shared_ptr<PouchRewardCatalog> MakeCatalog();
    static PouchRewardPopup* BuildPopup(Engine::Transform* parent);
    static void Register(std::shared_ptr<Framework::SystemContainer> system, float popupAnimationSeconds = 0.18f);
};
