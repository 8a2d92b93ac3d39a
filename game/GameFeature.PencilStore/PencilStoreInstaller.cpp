#include "GameFeature.PencilStore/PencilStoreInstaller.h"

#include <memory>

#include "FrameworkScene/PopupOpener.h"
#include "GameFeature.PencilStore/PencilStore.h"
#include "engine/DI/DiContainer.h"

namespace GameFeature::PencilStore {

void PencilStoreInstaller::Install(Engine::DiContainer& container) {
    PencilStoreTemplates::Register();
    if (auto opener = container.TryResolve<Framework::PopupOpener>())
        opener->RegisterCustomPopupProvider(PencilStorePopupProvider::Address, std::make_shared<PencilStorePopupProvider>());
}

}  // namespace GameFeature::PencilStore
