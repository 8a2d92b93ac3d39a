/*
 * Stacks the tower's floors and keeps the roof, the move-in box and the lobby in line with them.
 * TowerActor instantiates a floor per cat, lets the BoxActor show what the cat owns and spawn it,
 * then records the floor in a list, a bit mask and an index table that must agree. Placement of
 * the move-in box and the roof is worked out from the number of floors, so the roof has to be
 * repositioned after the stack changes. A tap on the lock goes to the event bus, and its answer
 * chooses the feedback. The provider at the end reads the cats through the tower and copes with a
 * tower that is gone.
 */
#include "WorldObjects/TowerActor.h"

#include <limits>
#include <string>

#include "Core/Exceptions.h"
#include "CoreScene/CameraRegistry.h"
#include "FrameworkScene/Audio/Taptic.h"
#include "FrameworkScene/SfxPlayer.h"
#include "GameAsset/PrefabCaches.h"
#include "GameBase/TowerLayoutCalculator.h"
#include "GameBase/TransformContainer.h"
#include "GameData/Texts.h"
#include "GameBase/TowerSkinKey.h"
#include "GameModels/CatRepo.h"
#include "GameModels/UserPref.h"
#include "Localization/Formatter.h"
#include "WorldObjects/TowerTemplates.h"
#include "WorldObjects/TowerWorldObjects.h"
#include "WorldObjects/VornikController.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Text.h"
#include "engine/UI/Tweens/UITweens.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Render/SpriteAtlas.h"

namespace WorldObjects {

using GameBase::ConfigConstants;
using GameBase::TowerLayoutCalculator;

// ---- cat actor ----

Engine::Vector2 CatActor::Position() const {
    const Engine::Vector3 p = transform()->position();
    return {p.x, p.y};
}

bool CatActor::IsDestroyed() const { return gameObject()->IsDestroyed(); }

void CatActor::SetActive(bool active) { gameObject()->SetActive(active); }

// ---- floor ----

Engine::Vector2 BoxActor::Position() const {
    const Engine::Vector3 p = transform()->position();
    return {p.x, p.y};
}

void BoxActor::SetActive(bool active) { gameObject()->SetActive(active); }

// Keeps a copy of the model and sets interiors and treasures on or off by ownership, so calling it
// again with a newer model also hides what is no longer owned.
void BoxActor::LoadContents(const GameModels::CatModel& model) {
    Model = model;
    for (std::size_t i = 0; i < Interiors.size(); ++i) {
        // An empty slot is skipped but still counts, because the position in the list is the
        // interior's index.
        if (!Interiors[i]) continue;
        Interiors[i]->SetActive(model.InteriorInven.Owns(GameBase::InteriorIndexUtils::FromIndex(static_cast<int>(i))));
    }
    if (Engine::Transform* treasures = transform()->Find("Treasures")) {
        for (int c = 0; c < treasures->childCount(); ++c) {
            Engine::Transform* child = treasures->GetChild(c);
            int index = -1;
            try {
                // Treasure nodes are named by their index, so "12" is treasure 12. A name that
                // doesn't begin with a number throws and the node keeps its state; trailing text
                // is ignored, so "3b" would count as 3.
                index = std::stoi(child->gameObject()->GetName());
            } catch (const std::exception&) {
                continue;
            }
            // Numbers outside 0 to 255 are passed over before the cast to the enum.
            if (index < 0 || index > 255) continue;
            child->gameObject()->SetActive(model.TreasureInven.Owns(static_cast<GameBase::TreasureIndex>(index)));
        }
    }
}

// Needs the template's cat controller and throws without it. The actor is held by reference for
// GetCatActor.
CatActor* BoxActor::SpawnCatActor(const GameModels::CatModel& model, std::shared_ptr<CatActorServant> servant) {
    if (!CatController) throw Core::InvalidOperationException("BoxActor has no cat controller");
    _catActor = CatController->SpawnCatActor(model, std::move(servant));
    return _catActor.get();
}

// Null both for an index outside the list and for an empty slot, so callers have one check to
// make.
Engine::GameObject* BoxActor::GetInterior(GameBase::InteriorIndex index) const {
    const int i = GameBase::InteriorIndexUtils::ToIndex(index);
    if (i < 0 || i >= static_cast<int>(Interiors.size())) return nullptr;
    return Interiors[static_cast<std::size_t>(i)];
}

// Shows the piece whatever the stored model says about ownership. The interior is activated before
// the cat is offered to it.
void BoxActor::ShowInterior(GameBase::InteriorIndex index, bool tryAttachCat) {
    Engine::GameObject* interior = GetInterior(index);
    if (!interior) return;
    interior->SetActive(true);
    if (tryAttachCat && CatController) CatController->TryAttachCatToInterior(interior->transform());
}

// A missing treasure is logged as an error at each call, which makes this unsuitable as a quiet
// test for existence.
Engine::GameObject* BoxActor::GetTreasure(GameBase::TreasureIndex index) const {
    Engine::Transform* treasures = transform()->Find("Treasures");
    Engine::Transform* found = treasures ? treasures->Find(GameBase::TreasureIndexUtils::ToStringFast(index)) : nullptr;
    if (!found) {
        _logger.Error("Treasure not found: " + GameBase::TreasureIndexUtils::ToStringFast(index));
        return nullptr;
    }
    return found->gameObject();
}

void BoxActor::ShowTreasure(GameBase::TreasureIndex index) {
    if (Engine::GameObject* t = GetTreasure(index)) t->SetActive(true);
}

// ---- move-in box ----

void MoveInBoxActor::Inject(Engine::InjectContext& context) {
    // May stay null; AddMoveInBox then supplies the tower's own bus, and without any bus a tap
    // counts as refused.
    _worldObjectEventBus = context.TryResolve<WorldObjectEventBus>();
}

void MoveInBoxActor::Awake() {
    // The bubble shows only after a refused tap.
    if (_lockSpeechBubbleGO) _lockSpeechBubbleGO->SetActive(false);
}

void MoveInBoxActor::OnDestroy() {
    // The box and lock tweens are bound to these transforms by SetTarget, which is how Kill finds
    // them; a tween left running would write to a destroyed transform.
    if (_boxGO) Engine::Tweens::Kill(_boxGO->transform());
    if (_lockGO) Engine::Tweens::Kill(_lockGO->transform());
}

// The level is kept as well as shown, because HandleOnClickLock sends it with the tap.
void MoveInBoxActor::Decorate(GameBase::TowerLevel unlockLevel) {
    _unlockLevel = unlockLevel;
    if (_lockSpeechBubbleText) {
        _lockSpeechBubbleText->SetText(Localization::Formatter::Format(
            GameData::Texts::Get(Localization::TowerScene::Bubble_NotFoundCat), GameBase::TowerLevelUtils::ToStringFast(unlockLevel)));
    }
}

// From now on a tap returns LockAnimation at once, with no sound, no bubble and no event.
void MoveInBoxActor::DisableLockInteraction() { _lockInteractable = false; }

void MoveInBoxActor::HideLock() {
    if (_lockGO) _lockGO->SetActive(false);
    if (_lockSpeechBubbleGO) _lockSpeechBubbleGO->SetActive(false);
}

void MoveInBoxActor::ForceDeactivateLockGlow() {
    if (_lockGlow) _lockGlow->SetActive(false);
}

void MoveInBoxActor::ShakeBoxAndLock() {
    Framework::SfxPlayer::SafePlay("Sfx_BookClose");
    if (_boxGO) {
        Engine::Transform* box = _boxGO->transform();
        Engine::DOPunchPosition(*box, {0.2f, 0.001f, 0}, 0.4f, 40, 90).SetTarget(box);
        Engine::DOPunchRotation(*box, {0, 0, 0.2f}, 0.4f, 10, 1).SetTarget(box);
    }
    if (_lockGO) {
        Engine::Transform* lock = _lockGO->transform();
        // The lock follows the box 0.15 seconds later, as if shaken by it.
        Engine::DOPunchRotation(*lock, {0, 0, 3}, 0.6f, 7, 1).SetDelay(0.15f).SetTarget(lock);
    }
}

void MoveInBoxActor::PlayLockAppear() {
    if (!_lockGO) return;
    Engine::Transform* lock = _lockGO->transform();
    // The scale at the time of the call is the one the lock grows back to, so the lock must be at
    // rest: with scale 1 it starts at 0.7 and returns to 1, but a call halfway through would
    // settle on a smaller size.
    const Engine::Vector3 scale = lock->localScale();
    lock->SetLocalScale({scale.x * 0.7f, scale.y * 0.7f, 1});
    Engine::DOScale(*lock, scale, 0.3f).SetEase(Engine::Ease::OutBack).SetTarget(lock);
    if (auto* sprite = _lockGO->GetComponent<Engine::SpriteRenderer>()) {
        Engine::Color c = sprite->color();
        c.a = 0;
        sprite->SetColor(c);
        // Bound to the transform, not the sprite, so one Kill stops both the fade and the scaling.
        Engine::DOFade(*sprite, 1, 0.15f).SetTarget(lock);
    }
}

// Asks the event bus what the tap means. Impact gets a light tap and a small punch; any other
// answer is played as a refusal, with sound, warning, bubble and wobble. The answer is returned
// for the caller to act on.
MoveInBoxActionType MoveInBoxActor::HandleOnClickLock() {
    if (!_lockInteractable) return MoveInBoxActionType::LockAnimation;
    const MoveInBoxActionType action = _worldObjectEventBus ? _worldObjectEventBus->RaiseClickMoveInBox(_unlockLevel)
                                                            : MoveInBoxActionType::LockAnimation;
    Engine::Transform* lock = _lockGO ? _lockGO->transform() : nullptr;
    if (action == MoveInBoxActionType::Impact) {
        Framework::Taptic::Impact(Framework::ImpactFeedback::Light);
        if (lock) Engine::DOPunchRotation(*lock, {0, 0, 3}, 0.6f, 7, 1).SetTarget(lock);
        return action;
    }
    Framework::SfxPlayer::SafePlay("Sfx_Cling");
    Framework::Taptic::Notification(Framework::NotificationFeedback::Warning);
    if (_lockSpeechBubbleGO) {
        // Switching it off and on gives a bubble that is already showing a fresh start.
        _lockSpeechBubbleGO->SetActive(false);
        _lockSpeechBubbleGO->SetActive(true);
        Engine::Transform* bubble = _lockSpeechBubbleGO->transform();
        // An earlier pop must be stopped before the scale is reset, or both would drive it.
        Engine::Tweens::Kill(bubble);
        bubble->SetLocalScale({0.6f, 0.6f, 1});
        Engine::DOScale(*bubble, 1.0f, 0.25f).SetEase(Engine::Ease::OutBack).SetTarget(bubble);
    }
    // A count of 0 from Restart means no tween was bound to the lock, and a new punch is made just
    // then, so quick taps don't pile wobbles on top of one another.
    if (lock) {
        // The lock's own refusal: a wobble, replayed from its start on every refused tap.
        if (Engine::Tweens::Restart(lock) == 0) Engine::DOPunchRotation(*lock, {0, 0, 12}, 0.5f, 8, 1).SetTarget(lock);
    }
    return action;
}

// ---- tower ----

void TowerActor::Inject(Engine::InjectContext& context) {
    _transforms = context.TryResolve<GameBase::TransformContainer>();
    _userPref = context.TryResolve<GameModels::UserPref>();
    _eventBus = context.TryResolve<WorldObjectEventBus>();
    // Held weakly, so the tower doesn't keep the container alive; users lock it and skip injection
    // when it has gone.
    _container = context.Container().weak_from_this();
}

void TowerActor::Awake() {
    _boxes.reserve(Capacity);
    // 0 is a valid floor index, so -1 marks a cat without a floor.
    _catTypeToBoxIndexMap.fill(-1);
    if (!_catActorServant) _catActorServant = std::make_shared<CatActorServant>();
}

void TowerActor::OnEnable() {
    // The roof is a separate reference that may be unset or destroyed, so it is switched by hand
    // to follow the tower.
    if (Engine::Transform* roof = _roof.get()) roof->gameObject()->SetActive(true);
}

void TowerActor::OnDisable() {
    if (Engine::Transform* roof = _roof.get()) roof->gameObject()->SetActive(false);
}

// Looks the floor up through the index table and throws when the cat has none; use HasBox or
// TryGet when that is a normal case.
BoxActor& TowerActor::operator[](GameBase::CatType cat) const {
    const int index = _catTypeToBoxIndexMap.at(static_cast<std::size_t>(cat));
    if (!_boxMask[cat] || index < 0) throw Core::KeyNotFoundException(GameBase::CatTypeUtils::ToStringFast(cat));
    return *_boxes.at(static_cast<std::size_t>(index));
}

// Returns false when the mask has no such cat. If the mask has it but no floor in the list does,
// the records disagree, and that throws instead of passing as absent.
bool TowerActor::TryGet(GameBase::CatType cat, BoxActor*& box) const {
    box = nullptr;
    if (!_boxMask[cat]) return false;
    for (BoxActor* b : _boxes) {
        if (b->CatType() == cat) {
            box = b;
            return true;
        }
    }
    throw Core::KeyNotFoundException(GameBase::CatTypeUtils::ToStringFast(cat));
}

// Adds one floor at the given storey and records it. The index table stores the place in the list,
// not the storey number, and the roof isn't moved here.
BoxActor* TowerActor::AddBox(const Engine::Prefab& prefab, int floor, const GameModels::CatModel& model) {
    if (!_catActorServant) _catActorServant = std::make_shared<CatActorServant>();
    // Injection is handed to Instantiate as a callback, so it is given the new root during
    // instantiation.
    auto inject = [this](Engine::GameObject& root) {
        if (auto container = _container.lock()) container->InjectGameObject(root);
    };
    Engine::GameObject* go = Engine::Instantiate(prefab, transform(), inject);
    // Higher floors lie 0.001 nearer than the one below: floor 2 is placed at z 0.008.
    go->transform()->SetLocalPosition(
        {0, TowerLayoutCalculator::CalculateBoxLocalY(floor), 0.01f - 0.001f * static_cast<float>(floor)});
    auto* box = go->GetComponent<BoxActor>();
    if (!box) throw Core::InvalidOperationException("The floor template \"" + prefab.name + "\" has no BoxActor");
    box->LoadContents(model);
    box->SpawnCatActor(model, _catActorServant);
    _boxes.push_back(box);
    // The key is the type set on the floor's template, not the model's type.
    _boxMask.Set(box->CatType());
    // Count already includes the new floor, so the first one gets index 0; this has to follow the
    // push.
    _catTypeToBoxIndexMap.at(static_cast<std::size_t>(box->CatType())) = Count() - 1;
    return box;
}

// The position in the cat list is the storey number. BoxPrefabSource, when set, replaces the floor
// cache.
void TowerActor::AddBoxes(const GameModels::CatRepo& catRepo) {
    for (int i = 0; i < catRepo.Count(); ++i) {
        const GameModels::CatModel& model = catRepo[i];
        std::shared_ptr<Engine::Prefab> prefab =
            BoxPrefabSource ? BoxPrefabSource(model.Type) : GameAsset::BoxPrefabCache::Get(model.Type, true);
        if (!prefab) {
            _logger.Error("No floor template for " + GameBase::CatTypeUtils::ToStringFast(model.Type));
            continue;
        }
        AddBox(*prefab, i, model);
    }
}

void TowerActor::AddMoveInBoxOnTop(GameBase::TowerLevel unlockLevel, bool repositionRoof) {
    AddMoveInBox(unlockLevel, repositionRoof);
}

MoveInBoxActor* TowerActor::AddMoveInBox(GameBase::TowerLevel unlockLevel, bool repositionRoof) {
    if (_moveInBox) {
        _logger.Error("There's already MoveInBox.");
        Engine::Destroy(_moveInBox.get());
        // Cleared straight away so that the old box no longer counts as a storey, even if the
        // template turns out to be missing below.
        _moveInBox = nullptr;
    }
    if (!MoveInBoxPrefab) {
        _logger.Error("No move-in box template");
        return nullptr;
    }
    Engine::Transform* parent = _transforms && _transforms->BoxFrameRoot ? _transforms->BoxFrameRoot.get() : nullptr;
    auto inject = [this](Engine::GameObject& root) {
        if (auto container = _container.lock()) container->InjectGameObject(root);
    };
    Engine::GameObject* go = Engine::Instantiate(*MoveInBoxPrefab, parent, inject);
    // Count is the index of the first free storey: with three floors (0 to 2) the box takes place
    // 3. World space is used because the parent isn't the tower node.
    go->transform()->SetPosition({0, TowerLayoutCalculator::CalculateBoxWorldY(Count()), 0});
    go->transform()->SetRotation(Engine::Quaternion::identity());
    _moveInBox = go;
    auto* actor = go->GetComponent<MoveInBoxActor>();
    if (actor) {
        if (!actor->_worldObjectEventBus) actor->_worldObjectEventBus = _eventBus;
        actor->Decorate(unlockLevel);
    }
    // RepositionRoof looks at _moveInBox, so it must come after the new box is stored.
    if (repositionRoof && _roof) RepositionRoof();
    return actor;
}

// Leaves the roof where it is; call RepositionRoof afterwards to lower it.
void TowerActor::RemoveMoveInBox() {
    if (_moveInBox) Engine::Destroy(_moveInBox.get());
    _moveInBox = nullptr;
}

// The lobby and background are set up even for a null roof; the rest needs one. A repeated call
// keeps the existing lobby but places the background again.
void TowerActor::RegisterRoofAndLobby(Engine::Transform* roof) {
    _roof = roof;
    const std::string skin = SkinName();
    if (!transform()->Find("LobbyAnchor")) {
        // The lobby of the chosen skin, made by its spawner at the foot of the tower.
        auto* anchor = Engine::GameObject::Create("LobbyAnchor", transform());
        // Inactive while the spawner's fields are filled in, so that its start-up callbacks run
        // with the container and the user preferences in place.
        anchor->SetActive(false);
        auto* spawner = anchor->AddComponent<TowerLobbySpawner>();
        spawner->_diContainer = _container;
        spawner->_userPref = _userPref;
        anchor->SetActive(true);
    }
    TowerTemplates::PlaceBackground(Core::CameraRegistry::World(), skin);
    if (!roof) return;
    TowerTemplates::DecorateRoof(roof, skin);
    roof->gameObject()->SetActive(gameObject()->activeSelf());
    RepositionRoof();
}

std::string TowerActor::SkinName() const {
    // The chosen tower skin's art; the day skin's when it has none.
    if (_userPref) {
        const std::string& name = GameBase::TowerSkinKeyUtils::ToStringFast(_userPref->SelectedTowerSkinKey.Get());
        if (Engine::SpriteAtlas::Get("TowerSkin_" + name)) return name;
    }
    return "Day";
}

void TowerActor::RepositionRoof() {
    Engine::Transform* roof = _roof.get();
    if (!roof) return;
    // The move-in box takes up a storey: two floors and a box put the roof at level 3.
    const int m = _moveInBox ? 1 : 0;
    const Engine::Vector3 local{0, TowerLayoutCalculator::CalculateRoofLocalY(Count() + m), 0};
    const Engine::Vector3 world = transform()->TransformPoint(local);
    // x and y are replaced, while the roof keeps its own depth.
    Engine::Vector3 p = roof->position();
    p.x = world.x;
    p.y = world.y;
    roof->SetPosition(p);
}

// Compares heights in the tower's local space, where the floors are placed. A local target of 10
// is 5.52 from floor 0 (4.48) and 3.44 from floor 1 (13.44), so floor 1 wins. A tie goes to the
// floor added first; an empty tower gives null.
BoxActor* TowerActor::GetNearestBox(float worldY) const {
    const float target = transform()->InverseTransformPoint({0, worldY, 0}).y;
    BoxActor* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (BoxActor* box : _boxes) {
        const float d = std::abs(box->transform()->localPosition().y - target);
        if (d < bestDistance) {
            bestDistance = d;
            best = box;
        }
    }
    return best;
}

// ---- cat actor provider ----

int CatActorProvider::Count() const { return _tower ? _tower->Count() : 0; }

// Null when the tower is gone or the floor has no cat actor; a cat without a floor throws from the
// tower's lookup.
CatActor* CatActorProvider::operator[](GameBase::CatType cat) const {
    if (!_tower) return nullptr;
    return (*_tower)[cat].GetCatActor();
}

// Floors without an actor stay in the result as null, so positions match the floor order that
// GetFloorForCat counts by.
std::vector<CatActor*> CatActorProvider::Enumerate() const {
    std::vector<CatActor*> out;
    if (!_tower) return out;
    for (BoxActor* box : *_tower) out.push_back(box->GetCatActor());
    return out;
}

// Null entries are counted too. With three floors, a cat on the second gives 2 and an absent one
// gives 4.
int CatActorProviderUtils::GetFloorForCat(const ICatActorProvider& provider, GameBase::CatType cat) {
    int floor = 1;
    for (CatActor* actor : provider.Enumerate()) {
        if (actor && actor->Model && actor->Model->Type == cat) return floor;
        ++floor;
    }
    return floor;
}

}  // namespace WorldObjects
