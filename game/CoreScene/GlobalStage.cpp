#include "CoreScene/GlobalStage.h"

#include "engine/Scene/RectTransform.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Core/Runtime.h"

namespace Core {

namespace {
// The stage of the current runtime.
struct Stage {
    Engine::Ref<Engine::Transform> _stage;
};
Stage& S() { return Engine::Runtime::Current().Get<Stage>(); }
}  // namespace


Engine::Transform* GlobalStage::Get() {
    // The stage lives as long as the runtime's scenes; it is made again only when
    // something tore every scene down.
    if (!S()._stage) {
        Engine::GameObject* go = Engine::GameObject::CreateUI("Stage");
        go->rectTransform()->SetSizeDelta({1080, 1920});
        Engine::DontDestroyOnLoad(go);
        go->SetActive(false);
        S()._stage = go->transform();
    }
    return S()._stage.get();
}

Engine::GameObject* GlobalStage::InstantiateThroughStageInactive(const Engine::Prefab& prefab,
                                                                 Engine::Transform* destination) {
    Engine::GameObject* instance = Engine::Instantiate(prefab, Get());
    if (!instance) return nullptr;
    instance->SetActive(false);
    instance->transform()->SetParent(destination, false);
    return instance;
}

}  // namespace Core
