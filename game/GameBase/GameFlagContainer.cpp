/*
 * Creates a scene's flags and binds the same instances its fields hold, so holders arriving by
 * either route share one count.
 */
#include "GameBase/GameFlagContainer.h"

namespace GameBase {

void GameFlagContainer::InstallBindings(Engine::DiContainer& container) {
    // Throws std::bad_weak_ptr, before creating any flag, if no shared_ptr owns this.
    container.BindInstance(shared_from_this());
    PencilUpdateFlag = std::make_shared<GameBase::PencilUpdateFlag>();
    container.BindInstance(PencilUpdateFlag);
    HUDWidgetHideFlag = std::make_shared<GameBase::HUDWidgetHideFlag>();
    container.BindInstance(HUDWidgetHideFlag);
    QuestWidgetDeactivateFlag = std::make_shared<GameBase::QuestWidgetDeactivateFlag>();
    container.BindInstance(QuestWidgetDeactivateFlag);
    BubbleDeactivateFlag = std::make_shared<GameBase::BubbleDeactivateFlag>();
    container.BindInstance(BubbleDeactivateFlag);
}

}  // namespace GameBase
