/*
 * Wires the Otherland into a scene's container and into the entrance placement hook. Install
 * registers prefab builders first, then binds the services, then stores two callbacks that look
 * those services up when they run, not while Install does. Both callbacks hold the container
 * weakly and do nothing useful once it is gone.
 */
#include "GameFeature.Otherland/OtherlandInstaller.h"

#include <memory>

#include "FrameworkScene/BackKeyInputManager.h"
#include "FrameworkScene/InputLock.h"
#include "GameFeature.Otherland/OtherlandActivity.h"
#include "GameFeature.Otherland/OtherlandEntranceController.h"
#include "GameFeature.Otherland/OtherlandEntranceStageManager.h"
#include "GameFeature.Otherland/OtherlandTemplates.h"
#include "GameUtils/TowerCameraPositionResolver.h"
#include "ScenarioPlayer.Impl/DivineMessage.h"
#include "ScenarioPlayer.Impl/ScenarioSeams.h"
#include "ScenarioPlayer.Impl/ScenarioTemplates.h"
#include "engine/Assets/Addressables.h"
#include "WorldObjects/OtherlandEntrance.h"
#include "WorldObjects/OtherlandEntranceTemplate.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"

namespace GameFeature::Otherland {

void OtherlandInstaller::Install(Engine::DiContainer& container) {
    OtherlandTemplates::Register();
    // An address that is already registered is left alone, so an earlier registration of the
    // scenario templates stays in place.
    if (!Engine::Addressables::IsRegistered(ScenarioPlayer::DivineMessagePlayer::Address)) ScenarioPlayer::ScenarioTemplates::Register();
    container.Bind<OtherlandEntranceStageManager>();
    container.Bind<OtherlandEntranceNewMark>();
    container.Bind<OtherlandEntranceStageAdvanceFlow>();
    container.Bind<OtherlandActivityStarter>();
    // A player the container can already resolve is kept. Otherwise the factory takes the player's
    // dependencies from the container at the time it runs.
    if (!container.TryResolve<ScenarioPlayer::DivineMessagePlayer>()) {
        container.Bind<ScenarioPlayer::DivineMessagePlayer>().FromFactory([](Engine::DiContainer& c) {
            return std::make_shared<ScenarioPlayer::DivineMessagePlayer>(
                c.Resolve<Framework::InputLock>(), c.Resolve<Framework::BackKeyInputManager>(), ScenarioPlayer::ScenarioSeams::Music(&c));
        });
    }
    // The query below is bound into this same container, so a strong pointer in its lambda would
    // form a cycle and keep the container alive.
    std::weak_ptr<Engine::DiContainer> weak = container.weak_from_this();
    container.BindInstance(std::make_shared<GameUtils::OtherlandEntranceNewMarkQuery>(GameUtils::OtherlandEntranceNewMarkQuery{[weak] {
        auto c = weak.lock();
        auto mark = c ? c->TryResolve<OtherlandEntranceNewMark>() : nullptr;
        return mark && static_cast<bool>(*mark);
    }}));

    // Each entrance view the lobby builds gets its controller.
    WorldObjects::OtherlandEntrancePlacement::Current().OnPlaced = [weak](WorldObjects::OtherlandEntrance& view) {
        auto c = weak.lock();
        if (!c) return;
        auto* controller = view.gameObject()->AddComponent<OtherlandEntranceController>();
        // These fields are filled after AddComponent returns, so code that runs inside that call
        // cannot rely on them.
        controller->_view = &view;
        controller->_container = weak;
        controller->_stageManager = c->Resolve<OtherlandEntranceStageManager>();
        controller->_newMark = c->Resolve<OtherlandEntranceNewMark>();
        controller->_bubbleManager = std::make_shared<OtherlandEntranceBubbleManager>(
            view.transform()->Find(WorldObjects::OtherlandEntranceTemplate::BubbleContainerName));
    };
}

}  // namespace GameFeature::Otherland
