/*
 * Registers the store's templates, then its popup provider, and finally spawns the attacher that
 * waits for the lobby.
 */
#include "GameFeature.PencilStore/PencilStoreInstaller.h"

#include <memory>

#include "FrameworkScene/PopupOpener.h"
#include "GameFeature.PencilStore/PencilStore.h"
#include "GameFeature.PencilStore/PencilStoreEntranceController.h"
#include "engine/Scene/GameObject.h"
#include "engine/DI/DiContainer.h"

namespace GameFeature::PencilStore {

void PencilStoreInstaller::Install(Engine::DiContainer& container) {
    PencilStoreTemplates::Register();
    // Without an opener in the container the provider is skipped, yet the attacher is still
    // created. It gets a weak reference, so it does not keep the container alive.
    if (auto opener = container.TryResolve<Framework::PopupOpener>())
        opener->RegisterCustomPopupProvider(PencilStorePopupProvider::Address, std::make_shared<PencilStorePopupProvider>());
    // The lobby's entrance joins the lobby once the tower has built it.
    Engine::GameObject::Create("PencilStoreEntranceAttacher")->AddComponent<PencilStoreEntranceAttacher>()->_diContainer =
        container.weak_from_this();
}

}  // namespace GameFeature::PencilStore
