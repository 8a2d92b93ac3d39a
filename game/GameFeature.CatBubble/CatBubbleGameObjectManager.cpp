/*
 * Turns a request for a bubble into a prefab instance standing over a cat, and takes it away
 * again. Spawn gets the template from the catalog, instantiates it, sets its active state,
 * initialises the view and hangs it under the cat's node; the caller receives a handle, not the
 * view. UpdatePosition moves only those nodes, and the views follow as children. Destroy unwraps
 * the handle and drops the object at once or after its hide animation.
 */
#include "GameFeature.CatBubble/CatBubbleGameObjectManager.h"

#include <exception>
#include <string>

#include "Core/Exceptions.h"
#include "CoreScene/GlobalStage.h"
#include "GameFeature.CatBubble/CatBubbleResourceCatalog.h"
#include "GameFeature.CatBubble/CatBubbleViews.h"
#include "WorldObjects/CatPoseAnimationController.h"
#include "WorldObjects/TowerActor.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Transform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/Task.h"

namespace GameFeature::CatBubble {

using GameBase::CatType;

namespace {

// The object is held as a Ref and tested after the wait, since it may have been destroyed in the
// meantime.
Engine::Task<void> DestroyLaterAsync(Engine::Ref<Engine::GameObject> object, double seconds) {
    co_await Engine::Delay(seconds);
    if (object) Engine::Destroy(object.get());
}

}  // namespace

CatBubbleGameObjectManager::CatBubbleGameObjectManager(std::weak_ptr<Engine::DiContainer> container, Engine::Transform* root,
                                                       std::shared_ptr<WorldObjects::ICatActorProvider> cats,
                                                       std::shared_ptr<CatBubbleResourceCatalog> catalog)
    : _container(std::move(container)), _root(root), _cats(std::move(cats)), _catalog(std::move(catalog)) {}

Engine::Vector2 CatBubbleGameObjectManager::PoseOffset(GameBase::CatPoseType pose) {
    switch (pose) {
        case GameBase::CatPoseType::Sit: return {0, 3};
        case GameBase::CatPoseType::Lie: return {0.9f, 2.2f};
        case GameBase::CatPoseType::Bread: return {-0.8f, 2.2f};
        case GameBase::CatPoseType::Bindoong: return {0.9f, 2.2f};
    }
    throw Core::ArgumentOutOfRangeException("pose", static_cast<int>(pose));
}

// A cat without an animation controller counts as sitting. A negative world X scale means a
// mirrored cat, so the offset changes side: a lying cat at (5, 1) gets its bubble at (5.9, 3.2), a
// mirrored one at (4.1, 3.2).
Engine::Vector3 CatBubbleGameObjectManager::BubblePosition(const WorldObjects::CatActor& cat) {
    const auto pose = cat.AnimationController ? cat.AnimationController->Pose() : GameBase::CatPoseType::Sit;
    Engine::Vector2 offset = PoseOffset(pose);
    if (cat.transform()->lossyScale().x < 0) offset.x = -offset.x;
    const Engine::Vector2 at = cat.Position();
    return {at.x + offset.x, at.y + offset.y, 0};
}

Engine::Transform* CatBubbleGameObjectManager::ParentOf(CatType cat) {
    // The cat type's value is the index, so it must be below CatTypeUtils::Count. An emptied Ref
    // is filled again on the next call; without a root the result is null.
    auto& parent = _parents[static_cast<std::size_t>(cat)];
    if (!parent && _root) parent = Engine::GameObject::Create("", _root.get())->transform();
    return parent.get();
}

void CatBubbleGameObjectManager::UpdatePosition(GameBase::CatTypeBitField cats) {
    if (!_cats) return;
    for (CatType cat : GameBase::CatTypeUtils::All) {
        if (!cats[cat]) continue;
        WorldObjects::CatActor* actor = (*_cats)[cat];
        // The node of an absent or destroyed cat stays where it was last put.
        if (!actor || actor->IsDestroyed()) continue;
        if (Engine::Transform* parent = ParentOf(cat)) parent->SetPosition(BubblePosition(*actor));
    }
}

std::shared_ptr<ICatBubble> CatBubbleGameObjectManager::Spawn(CatBubbleType type, CatType cat, bool active) {
    const std::shared_ptr<Engine::Prefab>& prefab = _catalog->PrefabFor(type);
    auto container = _container.lock();
    // Instantiating through the injection container lets a view's Inject receive its services; the
    // fallback makes the view without them.
    Engine::GameObject* go = container ? container->InstantiatePrefab(*prefab, Core::GlobalStage::Get())
                                       : Engine::Instantiate(*prefab, Core::GlobalStage::Get());
    auto* view = go->GetComponent<CatBubbleBase>();
    if (!view) {
        // Removed before the throw, so a failed spawn leaves no object behind on the stage.
        Engine::DestroyImmediate(go);
        throw Core::InvalidOperationException(std::string("A bubble template without its view: ") + prefab->name);
    }
    // Activation precedes Init, so an OnEnable that runs here sees a view without a cat and has to
    // cope with that.
    view->SetBubbleActive(active);
    WorldObjects::CatActor* actor = _cats ? (*_cats)[cat] : nullptr;
    view->Init(type, actor);
    Engine::Transform* parent = ParentOf(cat);
    // Places the node now, because the next UpdatePosition may come later and a reused node still
    // stands where the cat was before.
    if (parent && actor && !actor->IsDestroyed()) parent->SetPosition(BubblePosition(*actor));
    go->transform()->SetParent(parent, false);
    auto handle = std::make_shared<CatBubbleViewHandle>(view);
    return handle;
}

// A null bubble, another kind of ICatBubble or a handle whose view is gone ends quietly. Standard
// exceptions are logged and not passed on, so the caller can go on to present the next bubble.
void CatBubbleGameObjectManager::Destroy(const std::shared_ptr<ICatBubble>& bubble) {
    try {
        auto* handle = dynamic_cast<CatBubbleViewHandle*>(bubble.get());
        CatBubbleBase* view = handle ? handle->View() : nullptr;
        if (!view) return;
        Engine::GameObject* go = view->gameObject();
        // Also true when only a parent is inactive, such as the root; a hide animation would not
        // be seen then, so it is skipped.
        if (!go->activeInHierarchy()) {
            Engine::Destroy(go);
            return;
        }
        view->Hide();
        DestroyLaterAsync(Engine::Ref<Engine::GameObject>(go), DestroyDelaySeconds).Forget();
    } catch (const std::exception& e) {
        _logger.Error(std::string("버블 파괴 중 오류: ") + e.what());
    }
}

}  // namespace GameFeature::CatBubble
