#pragma once
// The installer that creates the game-wide flags of a scene and binds them. Components
// receive the container and reach the flags through its fields. (The save flag lives
// for the whole run and is bound by the project-wide installer instead.)
#include <memory>

#include "GameBase/DeactivateFlag.h"
#include "GameBase/HUDWidgetHideFlag.h"
#include "GameBase/PencilUpdateFlag.h"
#include "engine/DI/DiContainer.h"
#include "engine/DI/Installer.h"

namespace GameBase {

class GameFlagContainer final : public Engine::Installer, public std::enable_shared_from_this<GameFlagContainer> {
public:
    std::shared_ptr<GameBase::PencilUpdateFlag> PencilUpdateFlag;
    std::shared_ptr<GameBase::HUDWidgetHideFlag> HUDWidgetHideFlag;
    std::shared_ptr<GameBase::QuestWidgetDeactivateFlag> QuestWidgetDeactivateFlag;
    std::shared_ptr<GameBase::BubbleDeactivateFlag> BubbleDeactivateFlag;

    // Binds this container (it must be held by a shared_ptr), then creates and binds,
    // in this order, the pencil update flag, the HUD hide flag, the quest-widget flag and
    // the bubble flag, storing each in its field.
    void InstallBindings(Engine::DiContainer& container) override;
};

}  // namespace GameBase
