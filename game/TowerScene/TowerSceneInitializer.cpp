#include "TowerScene/TowerSceneInitializer.h"

#include <utility>
#include <vector>

#include "App/TitlePresenter.h"
#include "App/TitleUtils.h"
#include "CoreScene/AddressableUtils.h"
#include "CoreScene/CameraRegistry.h"
#include "Framework/CameraUpdateLock.h"
#include "FrameworkScene/ICameraHandler.h"
#include "FrameworkScene/InputLock.h"
#include "GameBase/MissionKey.h"
#include "GameModels/UserData.h"
#include "GameServices/QuestProvider.h"
#include "GameUtils/TowerCameraPositionResolver.h"
#include "TowerScene/TowerSceneHooks.h"
#include "WorldObjects/ITowerActor.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/Runtime.h"
#include "engine/DI/DiContainer.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"

namespace TowerScene {

namespace {

// The roofs that a tower load has taken over in this runtime.
struct TakenRoofs {
    std::vector<Engine::Ref<Engine::GameObject>> Roofs;

    // True the first time a roof is seen (and from then on it is taken).
    bool TakeFirstTime(Engine::GameObject* roof) {
        std::erase_if(Roofs, [](const Engine::Ref<Engine::GameObject>& r) { return !r; });
        for (const auto& r : Roofs)
            if (r.get() == roof) return false;
        Roofs.emplace_back(roof);
        return true;
    }
};

// Holds the camera and leaves it where it is: the tower's scrolling camera until the
// camera handlers are built.
class StillCameraHandler final : public Framework::ICameraHandler {
public:
    void OnEnable(Engine::Camera*) override {}
};

// The touches stay locked while this runs. The task keeps the lock alive: the runtime
// may drop the task after the project container that owns the lock is gone.
Engine::Task<void> HoldFor(std::shared_ptr<Framework::InputLock> lock, double seconds) {
    auto scope = lock->Lock();
    co_await Engine::Delay(seconds);
}

// The scroll lock held by a glide; the flag is kept alive as long as its hold.
struct ScrollHold {
    std::shared_ptr<Framework::CameraScrollLockFlag> Flag;
    Framework::CameraScrollLockFlag::Scope Scope;
};

}  // namespace

TowerSceneHooks& TowerSceneHooks::Current() { return Engine::Runtime::Current().Get<TowerSceneHooks>(); }

void TowerSceneInitializer::Inject(Engine::InjectContext& context) {
    _diContainer = context.Container().weak_from_this();
    _inputLock = context.Resolve<Framework::InputLock>();
    _cameraOwnership = context.TryResolve<Framework::CameraOwnership>();
    _cameraScrollLockFlag = context.Resolve<Framework::CameraScrollLockFlag>();
    _cameraPositionResolver = context.Resolve<GameUtils::TowerCameraPositionResolver>();
    _userData = context.Resolve<GameModels::UserData>();
    _questProvider = context.Resolve<GameServices::QuestProvider>();
}

void TowerSceneInitializer::Awake() {
    if (!_towerActor || !_userData) {
        Logger.Error("타워 씬 초기화에 필요한 항목이 없습니다.");
        return;
    }
    _towerActor->AddBoxes(*_userData->CatRepo);
    GameBase::CatType nextCat{};
    GameBase::TowerLevel unlockLevel{};
    if (_questProvider->TryGetNextCatToUnlock(nextCat, unlockLevel)) _towerActor->AddMoveInBoxOnTop(unlockLevel, false);

    Engine::Transform* roof = _roofAnchorOverride;
    if (!roof) {
        if (App::TitleTowerSkiner* skiner = App::TitleTowerSkiner::Instance()) roof = skiner->RoofAnchor;
    }
    _towerActor->RegisterRoofAndLobby(roof);
    const float roofY = roof ? roof->position().y : App::TitleUtils::CalculateRoofY(*_userData);

    Engine::Camera* camera = Core::CameraRegistry::World();
    if (camera) {
        App::TitleUtils::ResetCameraProperties(*camera, roofY);
        std::shared_ptr<Framework::ICameraHandler> handler;
        if (const auto& make = TowerSceneHooks::Current().MakeMainCameraHandler)
            handler = make(camera, *_towerActor, *_cameraScrollLockFlag);
        if (!handler) handler = std::make_shared<StillCameraHandler>();
        if (_cameraOwnership) _mainCameraScope = _cameraOwnership->GiveOwnership(std::move(handler));
    } else {
        Logger.Error("월드 카메라가 없습니다.");
    }

    // A roof seen for the first time was just shown by the title: enter at once.
    _enteredAtOnce = roof ? Engine::Runtime::Current().Get<TakenRoofs>().TakeFirstTime(roof->gameObject()) : true;
    const float restY = _cameraPositionResolver->ResolveY();
    if (_enteredAtOnce) {
        LoadTowerWidgetCanvas(false);
        if (camera) {
            Engine::Vector3 p = camera->transform()->position();
            p.y = restY;
            camera->transform()->SetPosition(p);
        }
        return;
    }
    LoadTowerWidgetCanvas(true);
    HoldFor(_inputLock, EnterInputLockSeconds).Forget();
    if (camera) PlayEnterSequence(camera, restY);
}

void TowerSceneInitializer::PlayEnterSequence(Engine::Camera* camera, float toY) {
    auto hold = std::make_shared<ScrollHold>(ScrollHold{_cameraScrollLockFlag, _cameraScrollLockFlag->Lock()});
    Engine::Transform* t = camera->transform();
    const Engine::Ref<Engine::Transform> alive(t);
    Engine::DOMoveY(*t, toY, EnterGlideSeconds)
        .SetDelay(EnterGlideDelay)
        .SetEase(Engine::Ease::InOutQuad)
        .SetTarget(this, [alive] { return static_cast<bool>(alive); })
        .OnKill([hold] { hold->Scope.Dispose(); });
}

void TowerSceneInitializer::LoadTowerWidgetCanvas(bool playEnterFx) {
    if (!Engine::Addressables::IsRegistered(TowerWidgetCanvasAddress)) {
        Logger.Info("HUD 템플릿이 등록되지 않았습니다: " + std::string(TowerWidgetCanvasAddress));
        return;
    }
    const Engine::Ref<TowerSceneInitializer> self(this);
    auto run = [](Engine::Ref<TowerSceneInitializer> self, bool playEnterFx) -> Engine::Task<void> {
        auto load = Core::AddressableUtils::LoadPrefabAsync(TowerWidgetCanvasAddress);
        std::shared_ptr<Engine::Prefab> prefab = co_await load;
        // A load that completes after the scene is gone does nothing.
        if (!self || !prefab) co_return;
        auto container = self->_diContainer.lock();
        if (!container) co_return;
        Engine::GameObject* hud = container->InstantiatePrefab(*prefab, self->_towerWidgetCanvasRoot);
        if (playEnterFx) {
            if (const auto& fx = TowerSceneHooks::Current().PlayTowerWidgetEnterFx) fx(hud);
        }
    };
    run(self, playEnterFx).Forget();
}

void TowerSceneInitializer::OnDestroy() {
    // The glide stops with the scene; its kill releases the scroll lock.
    Engine::Tweens::Kill(this);
    _mainCameraScope.Dispose();
}

}  // namespace TowerScene
