/*
 * Wires up what a nonogram level needs in one scene container: how it starts, how it is paid for
 * and how it is left. Install builds a starter and an exit that point at each other, and a servant
 * that shares one result panel manager with the exit. Leaving a level comes back through the
 * ExitToTower seam, which holds the container weakly and picks music and a follow-up screen from
 * the exit mode. StarterExitLink is bound as a disposable, so that disposing it makes the starter
 * and the exit let go of each other.
 */
#include "GameFeature.NonogramStart/NonogramStartInstaller.h"

#include <memory>

#include "App/BgmPlayerUtils.h"
#include "CoreScene/AddressableUtils.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/CatType.h"
#include "GameBase/Nonogram/NonogramLevelConverter.h"
#include "GameBase/TransformContainer.h"
#include "GameFeature.NonogramGame/AnalyticsSink.h"
#include "GameFeature.NonogramGame/NonogramGameFlow.h"
#include "GameFeature.NonogramGame/NonogramGameSeams.h"
#include "GameFeature.NonogramGame/NonogramLevelDataFactory.h"
#include "GameFeature.NonogramGame/NonogramLevelScreen.h"
#include "GameFeature.NonogramGame/NonogramMenu.h"
#include "GameFeature.NonogramGame/NonogramResult.h"
#include "GameFeature.NonogramStart/NonogramGameStartFlow.h"
#include "GameFeature.NonogramTutorial/NonogramTutorialFlow.h"
#include "GameFeature.NonogramTutorial/NonogramTutorialInstaller.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramStart/NonogramStartSeams.h"
#include "GameFeature.TowerWidgets/AUIController.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/MissionProgressModel.h"
#include "GameModels/UserData.h"
#include "GameServices/IInteriorShopStarter.h"
#include "GameServices/INonogramGalleryPopupOpener.h"
#include "GameServices/QuestProvider.h"
#include "GameServices/SessionStore.h"
#include "GameServices/Transactor.h"
#include "GameUtils/NonogramGameFlowUtils.h"
#include "engine/Core/Runtime.h"
#include "engine/DI/DiContainer.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/FrameWaits.h"

namespace GameFeature::NonogramStart {

namespace NG = GameBase::Nonogram;
namespace NGame = GameFeature::NonogramGame;

namespace {

const Core::DebugLogger Logger{"NonogramStartInstaller"};

// The level's events go to the framework's analytics, one sink per runtime.
struct StartState {
    NGame::FrameworkAnalyticsSink Analytics;
};

// Owns a share of both objects, so they are still there to be unlinked when the container disposes
// it. The destructor calls Dispose as well, which covers a link dropped without an explicit call.
class StarterExitLink final : public Engine::IDisposable {
public:
    StarterExitLink(std::shared_ptr<NGame::NonogramGameStarter> starter, std::shared_ptr<NGame::NonogramGameExit> exit)
        : _starter(std::move(starter)), _exit(std::move(exit)) {}
    ~StarterExitLink() override { Dispose(); }
    void Dispose() override {
        // The exchange empties the member first, so a second Dispose, such as the destructor's
        // after an explicit one, finds null and skips the block.
        if (auto starter = std::exchange(_starter, nullptr)) {
            starter->_exit.reset();
            starter->_servant.reset();
            starter->_onLevelCreated = nullptr;
        }
        if (auto exit = std::exchange(_exit, nullptr)) {
            exit->_starter.reset();
            // Also releases what the lambda captured, the user record among it.
            exit->_tryPayLevel = nullptr;
        }
    }

private:
    std::shared_ptr<NGame::NonogramGameStarter> _starter;
    std::shared_ptr<NGame::NonogramGameExit> _exit;
};

// The gallery popup's template (registered by the tower scene's composition).
constexpr const char* GalleryAddress = "NonogramGallery";

// Waits 0.4 s before asking for the popup. The caller forgets the task, so it takes a weak pointer
// by value: if the opener has gone by then, nothing opens. Once locked, the opener is held until
// the open call has finished.
Engine::Task<void> OpenWaitForUpdatesAsync(std::weak_ptr<Framework::PopupOpener> opener) {
    co_await Engine::Delay(0.4);
    if (auto o = opener.lock()) {
        auto open = o->OpenAsync("WaitForUpdatesPopup");
        co_await open;
    }
}

// Runs when a level has been left. With the container gone there is no scene to return to, so it
// only logs a warning. The key in left matters for the gallery alone; the other modes ignore it.
void ExitToTower(const std::weak_ptr<Engine::DiContainer>& weak, NG::NonogramGameExitMode mode, NG::NonogramLevelKey left) {
    auto container = weak.lock();
    if (!container) {
        Logger.Warning("타워 씬이 없어 레벨 종료를 처리하지 못했습니다");
        return;
    }
    // The hook may be empty. It runs before the switch, so the camera is placed before a popup or
    // the shop is asked for.
    if (auto& place = NonogramStartSeams::Current().PlaceTowerCamera) place();
    switch (mode) {
        case NG::NonogramGameExitMode::Gallery: {
            App::BgmPlayerUtils::PlayNonogramGallery();
            // The gallery opens at the theme and level just left.
            if (auto opener = container->TryResolve<GameServices::INonogramGalleryPopupOpener>())
                opener->OpenAsync(Core::AddressableUtils::LoadPrefabAsync(GalleryAddress), NG::NonogramLevelConverter::ToThemeLevelKey(left))
                    .Forget();
            break;
        }
        case NG::NonogramGameExitMode::InteriorShop: {
            App::BgmPlayerUtils::PlayTowerScene();
            // The shop opens for the cat that requested the current mission; without a progress
            // model or a mission key this stays Normal.
            GameBase::CatType cat = GameBase::CatType::Normal;
            if (auto progress = container->TryResolve<GameModels::MissionProgressModel>()) {
                GameBase::MissionKey key;
                if (progress->TryGetMissionKey(key)) cat = key.Requester;
            }
            if (auto shop = container->TryResolve<GameServices::IInteriorShopStarter>()) shop->StartAsync(cat).Forget();
            break;
        }
        case NG::NonogramGameExitMode::WaitForUpdates:
            App::BgmPlayerUtils::PlayTowerScene();
            OpenWaitForUpdatesAsync(container->TryResolve<Framework::PopupOpener>()).Forget();
            break;
        default:
            App::BgmPlayerUtils::PlayTowerScene();
            break;
    }
}

}  // namespace

// The order counts: the starter is bound before the start flow is built from the container, and
// the exit comes after both because it needs the starter, the panels and the flow.
void NonogramStartInstaller::Install(Engine::DiContainer& container) {
    NGame::NonogramMenuPopup::Register();
    NGame::NonogramResultScreen::Register();
    NGame::NonogramLevelScreen::Register();

    auto system = container.TryResolve<Framework::SystemContainer>();
    auto record = container.TryResolve<GameModels::UserData>();
    auto transactor = container.TryResolve<GameServices::Transactor>();

    auto panels = std::make_shared<NGame::NonogramResultPanelManager>();
    panels->Servant = std::make_shared<NGame::NonogramResultServant>(transactor, record,
                                                                     container.TryResolve<GameServices::QuestProvider>());
    container.BindInstance(panels);

    auto starter = std::make_shared<NGame::NonogramGameStarter>();
    if (auto transforms = container.TryResolve<GameBase::TransformContainer>()) starter->_activityRoot = transforms->ActivityRoot.get();
    starter->_userData = record;
    if (record) starter->_saveId = record->SaveId;
    starter->_sessionStore = container.TryResolve<GameServices::SessionStore>();
    starter->_transactor = transactor;
    starter->_displayValues = container.TryResolve<GameModels::DisplayValues>();
    starter->_system = system;
    // The starter gets a bare address, so the sink has to outlive it; it lives in the runtime's
    // state and not in this container.
    starter->_analytics = &Engine::Runtime::Current().Get<StartState>().Analytics;
    // Every level carries its tutorial flow, which removes itself where none belongs.
    NonogramTutorial::NonogramTutorialInstaller::Install(container);
    starter->_onLevelCreated = [](NGame::NonogramGameContext& context) {
        NonogramTutorial::NonogramTutorialFlow::AddTo(context);
        // The tower stays switched off for as long as a level is open (every level:
        // started from the tower or as the next one from a result).
        if (context.Activity) context.Activity->AddComponent<TowerWidgets::TowerSceneVisibilityDeactivateBehaviour>();
    };
    container.BindInstance(starter);

    Engine::InjectContext context(container);
    auto startFlow = std::make_shared<NonogramGameStartFlow>(context);
    container.BindInterfacesTo<NonogramGameStartFlow, GameServices::INonogramGameStartFlow>().FromInstance(startFlow);

    auto servant = std::make_shared<NGame::NonogramGameServant>();
    servant->_system = system;
    servant->_transactor = transactor;
    servant->_resultPanelManager = panels;
    container.BindInstance(servant);

    auto exit = std::make_shared<NGame::NonogramGameExit>();
    exit->_starter = starter;
    exit->_resultPanelManager = panels;
    exit->_system = system;
    // Weak, so that the exit's callback does not keep the start flow alive.
    const std::weak_ptr<NonogramGameStartFlow> weakFlow = startFlow;
    // The next level is paid for as from the tower; an unaffordable one opens the
    // not-enough-pencil popup and keeps the old level.
    exit->_tryPayLevel = [weakFlow, record](NG::NonogramLevelKey key) {
        auto flow = weakFlow.lock();
        if (!flow) return false;
        // The same specs serve the check and the payment, so the price tested is the price passed
        // on.
        const GameServices::NonogramLevelUnlockSpecs specs = flow->SummarizeUnlockSpecs(key);
        if (specs.CannotUnlock()) {
            flow->OpenNotEnoughPencilAsync().Forget();
            return false;
        }
        // Stays empty without a user record; the level data is then created with no switch-off
        // level.
        std::optional<NG::NonogramLevelIndex> switchOff;
        if (record) switchOff = record->NonogramProgress->EasySwitchOffLevel();
        // Pays and writes the board, which the exit then loads.
        return flow->LoadOrUnlockLevel(NGame::NonogramLevelDataFactory::Create(key, switchOff), specs).has_value();
    };
    container.BindInstance(exit);
    // Set only now because the exit did not exist when the starter was configured. Together with
    // exit->_starter this closes the cycle that StarterExitLink later cuts.
    starter->_exit = exit;
    starter->_servant = servant;

    // The starter and the exit know each other: the scene's end breaks the cycle.
    container.BindInterfacesTo<StarterExitLink, Engine::IDisposable>().FromInstance(std::make_shared<StarterExitLink>(starter, exit));

    // The seam may outlast this scene, so it holds the container weakly and a late call ends in
    // ExitToTower's warning. A container not owned by a shared_ptr would give an empty pointer
    // here, with the same result.
    const std::weak_ptr<Engine::DiContainer> weak = container.weak_from_this();
    NGame::NonogramGameSeams::Current().ExitToTower = [weak](NG::NonogramGameExitMode mode, NG::NonogramLevelKey left) {
        ExitToTower(weak, mode, left);
    };
}

}  // namespace GameFeature::NonogramStart
