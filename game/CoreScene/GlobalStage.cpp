#include "CoreScene/GlobalStage.h"

#include "engine/Scene/RectTransform.h"
#include "engine/Scene/SceneManager.h"

namespace Core {

Engine::Ref<Engine::Transform> GlobalStage::_stage;

Engine::Transform* GlobalStage::Get() {
    // The stage lives for the whole run; it is made again only when something tore
    // every scene down (tests).
    if (!_stage) {
        Engine::GameObject* go = Engine::GameObject::CreateUI("Stage");
        go->rectTransform()->SetSizeDelta({1080, 1920});
        Engine::DontDestroyOnLoad(go);
        go->SetActive(false);
        _stage = go->transform();
    }
    return _stage.get();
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
