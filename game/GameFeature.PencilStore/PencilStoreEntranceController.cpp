/*
 * Puts a pencil sign into the tower lobby and opens the store popup from taps on the left bush.
 * The attacher looks for a lobby on each update, adds the controller with its hidden view once one
 * exists, and destroys itself. The controller's Start then listens to the bush and shows the sign
 * if the store-open flag is set; otherwise it starts the unlock observer and hands it the same
 * view. That view's active state also decides whether a bush tap does anything.
 */
#include "GameFeature.PencilStore/PencilStoreEntranceController.h"

#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/SystemContainer.h"
#include "FrameworkScene/TapHandler.h"
#include "GameFeature.PencilStore/PencilStore.h"
#include "GameFeature.PencilStore/PencilStoreUnlockFlow.h"
#include "GameModels/FlagList.h"
#include "GameModels/UserData.h"
#include "GameUIBase/UiKit.h"
#include "WorldObjects/TowerWorldObjects.h"
#include "engine/DI/DiContainer.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/Ref.h"

namespace GameFeature::PencilStore {

void PencilStoreEntranceController::Start() {
    auto* lobby = GetComponentInParent<WorldObjects::TowerLobby>(true);
    if (lobby && lobby->BushLeftTapHandler) {
        // The listener holds a Ref instead of a raw this, so a tap that arrives after the
        // controller is gone does nothing.
        Engine::Ref<PencilStoreEntranceController> self(this);
        _listener = lobby->BushLeftTapHandler->OnTap.AddListener([self](Engine::GameObject*) {
            if (self) self->HandleBushTap();
        });
        _listening = true;
    }
    const bool open = _userData && GameModels::FlagListUtils::HasOpenPencilStore(*_userData->FlagList);
    if (_view) _view->SetActive(open);
    if (!open)
        if (auto container = _diContainer.lock())
            _observer = PencilStoreUnlockFlow::PencilStoreUnlockObserver::ObserveUnlockEvent(*container, _userData, _view);
}

void PencilStoreEntranceController::HandleBushTap() {
    // Bush taps arrive even while the store is locked; the hidden view ends them here.
    if (!_view || !_view->activeSelf()) return;
    auto container = _diContainer.lock();
    auto opener = container ? container->TryResolve<Framework::PopupOpener>() : nullptr;
    if (opener) opener->OpenAsync(PencilStorePopupProvider::Address).Forget();
}

void PencilStoreEntranceController::OnDestroy() {
    if (!_listening) return;
    if (auto* lobby = GetComponentInParent<WorldObjects::TowerLobby>(true))
        if (lobby->BushLeftTapHandler) lobby->BushLeftTapHandler->OnTap.RemoveListener(_listener);
}

void PencilStoreEntranceAttacher::Update() {
    auto container = _diContainer.lock();
    if (!container) {
        Engine::Destroy(gameObject());
        return;
    }
    auto lobbies = Engine::FindObjectsOfType<WorldObjects::TowerLobby>(true);
    if (lobbies.empty()) return;
    WorldObjects::TowerLobby* lobby = lobbies.front();
    // A lobby that already has a controller, even an inactive one, gets no second sign.
    if (!lobby->GetComponentInChildren<PencilStoreEntranceController>(true)) {
        auto* go = Engine::GameObject::Create("PencilStoreEntrance", lobby->transform());
        // The sign is a child object, so hiding it leaves the controller's own object active and
        // its Start can run.
        auto* view = Engine::GameObject::Create("View", go->transform());
        // A small pencil sign beside the left bush.
        view->transform()->SetLocalPosition({-6.9f, -3.4f, 0});
        view->transform()->SetLocalScale({0.01f, 0.01f, 1});
        auto* sign = view->AddComponent<Engine::SpriteRenderer>();
        sign->SetSprite(GameUIBase::UiKit::Sprite("icon_pencil"));
        sign->SetSortingOrder(13);
        view->SetActive(false);
        auto* controller = go->AddComponent<PencilStoreEntranceController>();
        controller->_view = view;
        controller->_diContainer = container;
        controller->_userData = container->TryResolve<GameModels::UserData>();
    }
    Engine::Destroy(gameObject());
}

}  // namespace GameFeature::PencilStore
