/*
 * Makes the cats' animations loadable by address and assembles cat objects around them.
 * RegisterAddresses has to run before any clip is loaded; for the templates that load happens
 * inside each builder, so RegisterTemplates itself loads nothing. Template and CreateCat build the
 * same chain on one object: the pose controller points to the clip controller, which points to the
 * clip.
 */
#include "WorldObjects/CatClips.h"

#include "WorldObjects/CatPoseAnimationController.h"
#include "WorldObjects/CatPoseConfig.h"
#include "engine/Animation/VectorAnimation.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"

namespace WorldObjects {

void CatClips::RegisterAddresses() {
    Engine::VectorAnimationAsset::RegisterResourceDecoder();
    for (GameBase::CatType cat : GameBase::CatTypeUtils::All) {
        const std::string address = GameBase::CatTypeUtils::GetCatClipAddress(cat);
        Engine::Addressables::RegisterFile(address, "Cats/" + address + ".vanim");
    }
    Engine::Addressables::RegisterFile(CatPoseConfig::Address, "CatPoseConfig.json");
}

std::shared_ptr<Engine::VectorAnimationAsset> CatClips::Load(GameBase::CatType cat) {
    const std::string address = GameBase::CatTypeUtils::GetCatClipAddress(cat);
    auto clip = Engine::Addressables::LoadAssetAsync<Engine::VectorAnimationAsset>(address).WaitForCompletion();
    if (!clip) Engine::Log::Error("The cat clip \"" + address + "\" could not be loaded");
    return clip;
}

void CatClips::RegisterTemplates() {
    for (GameBase::CatType cat : GameBase::CatTypeUtils::All) {
        // The cat is captured by value because the builder runs after this loop has moved on. The
        // inner function captures the loaded clip, so all objects made from one template share a
        // single asset.
        Engine::Addressables::RegisterBuilder<Engine::Prefab>(GameBase::CatTypeUtils::GetCatAddress(cat), [cat] {
            auto clip = Load(cat);
            return std::make_shared<Engine::Prefab>(GameBase::CatTypeUtils::GetCatAddress(cat), [clip](Engine::GameObject& root) {
                auto* renderer = root.AddComponent<Engine::VectorClip>();
                renderer->SetAsset(clip);
                auto* player = root.AddComponent<Engine::VectorClipController>();
                player->SetClip(renderer);
                root.AddComponent<CatPoseAnimationController>()->_swfClipController = player;
            });
        });
    }
}

CatPoseAnimationController* CatClips::CreateCat(const std::string& name, Engine::Transform* parent,
                                                std::shared_ptr<Engine::VectorAnimationAsset> clip) {
    Engine::GameObject* go = Engine::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    auto* renderer = go->AddComponent<Engine::VectorClip>();
    renderer->SetAsset(std::move(clip));
    auto* player = go->AddComponent<Engine::VectorClipController>();
    player->SetClip(renderer);
    auto* pose = go->AddComponent<CatPoseAnimationController>();
    // This link must be set before the first pose is held, because the pose controller hands the
    // pointer to its looper once, when it creates it. The template above wires the same parts, so
    // a change here belongs there too.
    pose->_swfClipController = player;
    return pose;
}

}  // namespace WorldObjects
