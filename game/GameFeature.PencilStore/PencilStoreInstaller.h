#pragma once
// What the tower scene binds for the pencil store: its templates, the page definitions
// and the popup provider for "PencilStorePopup" registered with the scene's popup opener.
namespace Engine {
class DiContainer;
}

namespace GameFeature::PencilStore {

class PencilStoreInstaller {
public:
    static void Install(Engine::DiContainer& container);
};

}  // namespace GameFeature::PencilStore
