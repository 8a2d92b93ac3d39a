/*
 * Seats a floor's cat and answers taps on it. Seats are handled as bit sets of anchor indices: the
 * container works out which anchors can be used, and the controller remembers that set, draws an
 * anchor from it, moves the cat there and starts a pose. Spawning and showing the floor again draw
 * a new set, while a tap draws again within the remembered one, so between such calls the cat
 * keeps to one interior. A tap travels from the handler on the cat through a static callback to
 * the controller, which then asks the shared servant for the sound and the heart.
 */
#include "WorldObjects/VornikController.h"

#include <span>
#include <string>

#include "Core/Exceptions.h"
#include "Core/Sampler.h"
#include "CoreScene/GlobalStage.h"
#include "FrameworkScene/Audio/SoundAssets.h"
#include "FrameworkScene/SfxPlayer.h"
#include "GameModels/CatModel.h"
#include "WorldObjects/CatPoseAnimationController.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Animation/VectorAnimation.h"
#include "engine/Assets/Addressables.h"
#include "engine/Input/Collider2D.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Render/SpriteAtlas.h"
#include "engine/Scene/GameObject.h"
#include "engine/Tasks/Tasks.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Tweens/UITweens.h"

namespace WorldObjects {

using Core::BitField32;
using GameBase::CatPoseMask;
using GameBase::CatPoseType;

namespace {

// For log text: a mask with the first and third poses gives "Sit, Bread", and one with none of the
// four gives "0". The names must stay in the order of the CatPoseType values, because the loop
// index serves as both.
std::string MaskName(CatPoseMask mask) {
    static constexpr const char* names[] = {"Sit", "Lie", "Bread", "Bindoong"};
    std::string s;
    for (int i = 0; i < 4; ++i)
        if (GameBase::CatPoseUtils::HasFlagFast(mask, static_cast<CatPoseType>(i))) s += (s.empty() ? "" : ", ") + std::string(names[i]);
    return s.empty() ? "0" : s;
}

// One of the pose's sequences drawn by its weights.
const std::string& SampleSequence(const CatPoseDef& def) {
    // The result is a reference, so the empty name has to outlive the call.
    static const std::string none;
    if (def.SequenceNames.empty()) return none;
    const int i = Core::Sampler::FromWeights(std::span<const int>(def.Weights));
    // A negative draw falls back to the first sequence. Weights run parallel to the names; an
    // index past the names would throw.
    return def.SequenceNames.at(static_cast<std::size_t>(i < 0 ? 0 : i));
}

}  // namespace

// ---- anchors ----

BitField32 VornikAnchorContainer::GetPossibleAnchors() const {
    // Draws an interior first and then returns all its anchors, so an interior with many seats
    // enters the draw only once. With anchors 0, 1 and 2 on sibling 4 and anchor 3 on sibling 7,
    // the first set is {4, 7}, and drawing 4 returns {0, 1, 2}.
    BitField32 interiors;
    for (const VornikAnchor& a : Anchors) {
        Engine::Transform* parent = a.Transform ? a.Transform->parent() : nullptr;
        // activeSelf asks only for the interior's own switch, so a hidden floor above it does not
        // make its seats unusable.
        if (parent && parent->gameObject()->activeSelf()) interiors.Set(parent->GetSiblingIndex());
    }
    if (!interiors.Any()) return {};
    const int drawn = interiors.Random();
    // The interiors share one parent node, so the first anchor is enough to find it.
    Engine::Transform* interiorsNode = Anchors.front().Transform->parent()->parent();
    if (!interiorsNode || drawn < 0 || drawn >= interiorsNode->childCount()) return {};
    return GetPossibleAnchors(interiorsNode->GetChild(drawn));
}

BitField32 VornikAnchorContainer::GetPossibleAnchors(const Engine::Transform* interior) const {
    BitField32 set;
    for (std::size_t i = 0; i < Anchors.size(); ++i)
        if (Anchors[i].Transform && Anchors[i].Transform->parent() == interior) set.Set(static_cast<int>(i));
    return set;
}

// The reference points into this container, so it must not be kept across a change of Anchors.
const VornikAnchor& VornikAnchorContainer::GetRandomAnchorOrDefault(BitField32 set) const {
    const int i = set.Random();
    if (i < 0 || i >= static_cast<int>(Anchors.size())) return FallbackAnchor;
    return Anchors[static_cast<std::size_t>(i)];
}

bool VornikAnchorContainer::IsAttachedToScenarioAnchor(const Engine::Transform* parent, VornikAnchor& anchor) const {
    for (int i : ScenarioAnchorMask) {
        // Stopping here, not skipping, relies on the mask giving its members in ascending order.
        if (i >= static_cast<int>(Anchors.size())) break;
        if (Anchors[static_cast<std::size_t>(i)].Transform == parent) {
            anchor = Anchors[static_cast<std::size_t>(i)];
            return true;
        }
    }
    return false;
}

// Draws only among story anchors whose interior is switched on. When there are none, the caller's
// anchor is left untouched.
bool VornikAnchorContainer::TryGetRandomPossibleScenarioAnchor(VornikAnchor& anchor) const {
    BitField32 usable;
    for (int i : ScenarioAnchorMask) {
        if (i >= static_cast<int>(Anchors.size())) break;
        Engine::Transform* t = Anchors[static_cast<std::size_t>(i)].Transform;
        if (t && t->parent() && t->parent()->gameObject()->activeSelf()) usable.Set(i);
    }
    const int drawn = usable.Random();
    if (drawn < 0) return false;
    anchor = Anchors[static_cast<std::size_t>(drawn)];
    return true;
}

// ---- servant ----

void CatActorServant::PlayMeow() {
    // Counts requests, so it rises even when no sound can be played.
    ++_meowCount;
    if (!_meowSfxGroup && !_meowRequested) {
        // Set before loading, so a failed load is tried once and not again at each tap. The first
        // call blocks until the load ends.
        _meowRequested = true;
        try {
            _meowSfxGroup = Engine::Addressables::LoadAssetAsync<Framework::SfxDefGroup>(MeowGroupAddress).WaitForCompletion();
        } catch (const std::exception& e) {
            Engine::Log::Warning(std::string("The cat sounds cannot be loaded: ") + e.what());
        }
    }
    if (!_meowSfxGroup) return;
    if (auto def = _meowSfxGroup->Random()) Framework::SfxPlayer::Inst().Play(def);
}

Engine::GameObject* CatActorServant::SpawnHeartParticle(Engine::Vector3 position) {
    auto* go = Engine::GameObject::Create("HeartParticle");
    go->transform()->SetPosition(position);
    // The heart shows above the cat's head (the cat's node is at its feet).
    auto* art = Engine::GameObject::Create("Heart", go->transform());
    // The offset is scaled with the parent: at the starting scale of 0.6 the heart is 2.16 above
    // the given position, and at full scale 3.6.
    art->transform()->SetLocalPosition({0.4f, 3.6f, 0});
    auto* sprite = art->AddComponent<Engine::SpriteRenderer>();
    if (auto atlas = Engine::SpriteAtlas::Get("UI")) sprite->SetSprite(atlas->FindSprite("icon_heart"));
    sprite->SetSortingOrder(500);
    go->transform()->SetLocalScale({0.6f, 0.6f, 1});
    // The heart pops up, rises and fades; the object goes after its lifetime.
    Engine::Transform* t = go->transform();
    const Engine::Ref<Engine::GameObject> alive(go);
    auto isAlive = [alive] { return static_cast<bool>(alive); };
    Engine::DOScale(*t, 1.0f, 0.25f).SetEase(Engine::Ease::OutBack).SetTarget(t, isAlive);
    Engine::DOMoveY(*t, position.y + 2.2f, 1.2f).SetEase(Engine::Ease::OutQuad).SetTarget(t, isAlive);
    // The fade ends at 0.7 + 0.5 = 1.2 s, together with the rise.
    Engine::DOFade(*sprite, 0, 0.5f).SetDelay(0.7f).SetTarget(t, isAlive);
    // This tween is the object's timer: the destruction hangs on its completion, so killing it
    // uncompleted would leave the heart object in the scene.
    Engine::DOScale(*t, 1.0f, HeartLifetime).SetTarget(t, isAlive).OnComplete([alive] {
        if (alive) Engine::Destroy(alive.get());
    });
    return go;
}

// ---- tap handler ----

void CatTapHandler::AttachBoxCollider() {
    auto* collider = gameObject()->AddComponent<Engine::BoxCollider2D>();
    // With the size below, the box reaches from -0.5 to 3.5 in height and 2.5 to either side of
    // the cat's node.
    collider->SetOffset({0, 1.5f});
    collider->SetSize({5, 4});
}

void CatTapHandler::HandleOnTap() {
    // The payload is a reference that is tested first, so a tap after the controller has gone does
    // nothing.
    if (_onTap && _payload) _onTap(*this, *_payload);
}

// ---- controller ----

const CatPoseConfig& VornikController::PoseConfig() const { return CatPoseConfig::Instance(); }

CatActor* VornikController::GetCatActor() const { return _catActor.get(); }

// The cat is made under the global stage and moves to its seat in the last step. That step finds
// it through _catActor, so the field has to be set before. Throws when no cat template is set.
CatActor* VornikController::SpawnCatActor(const GameModels::CatModel& model, std::shared_ptr<CatActorServant> servant) {
    _catActorServant = std::move(servant);
    if (!_catActorPrefab) throw Core::InvalidOperationException("VornikController has no cat template");
    Engine::GameObject* go = Engine::Instantiate(*_catActorPrefab, Core::GlobalStage::Get());
    auto* actor = go->GetComponent<CatActor>();
    if (!actor) actor = go->AddComponent<CatActor>();
    // Links already set on the template are kept; only empty ones are filled from the same object.
    if (!actor->AnimationController) actor->AnimationController = go->GetComponent<CatPoseAnimationController>();
    if (!actor->Renderer) actor->Renderer = go->GetComponent<Engine::VectorClip>();
    actor->Init(model);
    _catActor = actor;
    _spawned = true;
    auto* tap = go->AddComponent<CatTapHandler>();
    tap->Init(this, &VornikController::HandleOnTapShared);
    tap->AttachBoxCollider();
    AttachCatToRandomAnchorOrDefault(_catAnchorContainer->GetPossibleAnchors(), true);
    return actor;
}

void VornikController::AttachCatToRandomAnchorOrDefault(BitField32 possibleAnchors, bool playPose) {
    // Remembered for HandleOnTap, which draws the next seat from this set. An empty set leads to
    // the fallback anchor, now and at later taps.
    _possibleAnchors = possibleAnchors;
    AttachCatToAnchor(_catAnchorContainer->GetRandomAnchorOrDefault(possibleAnchors), playPose);
}

void VornikController::AttachCatToAnchor(const VornikAnchor& anchor, bool playRandomPose) {
    // Recorded even when there is no cat to move.
    _currentAnchor = anchor;
    CatActor* cat = _catActor.get();
    if (!cat) return;
    Engine::Transform* t = cat->transform();
    // Passing false keeps the cat's local placement, so it takes its place relative to the new
    // seat. An anchor without a node leaves the cat under its present parent, but the drawing
    // order below still applies.
    if (anchor.Transform && t->parent() != anchor.Transform) t->SetParent(anchor.Transform, false);
    if (cat->Renderer) cat->Renderer->SetSortingOrder(anchor.CatSortingOrder);
    if (playRandomPose && cat->AnimationController) cat->AnimationController->PlayPose(PoseConfig().PickRandom(anchor.PossiblePoses));
}

// The pose is played as given, without a check against the anchor's PossiblePoses. An index
// outside the anchors throws.
void VornikController::AttachCatToAnchor(int anchorIndex, CatPoseType pose) {
    AttachCatToAnchor(_catAnchorContainer->GetAnchor(anchorIndex), false);
    if (CatActor* cat = _catActor.get(); cat && cat->AnimationController) cat->AnimationController->PlayPose(pose);
}

// A cat already on a story anchor stays there and only its pose changes; otherwise it moves to a
// random usable story anchor, or to the fallback anchor.
void VornikController::AttachCatToRandomScenarioAnchor() {
    CatActor* cat = _catActor.get();
    if (!cat) return;
    VornikAnchor anchor;
    if (!_catAnchorContainer->IsAttachedToScenarioAnchor(cat->transform()->parent(), anchor)) {
        if (_catAnchorContainer->TryGetRandomPossibleScenarioAnchor(anchor)) {
            // Takes in the interior's other anchors as well, so later taps may seat the cat on one
            // that is not a story anchor.
            _possibleAnchors = _catAnchorContainer->GetPossibleAnchors(anchor.Transform->parent());
            AttachCatToAnchor(anchor, false);
        } else {
            _possibleAnchors = {};
            anchor = _catAnchorContainer->GetFallbackAnchor();
            AttachCatToAnchor(anchor, false);
        }
    } else {
        _currentAnchor = anchor;
    }
    // The first allowed pose in this order wins, with no draw: a mask of Lie and Bread gives Lie.
    static constexpr CatPoseType order[] = {CatPoseType::Sit, CatPoseType::Lie, CatPoseType::Bread};
    for (CatPoseType pose : order) {
        if (GameBase::CatPoseUtils::HasFlagFast(anchor.PossiblePoses, pose)) {
            if (cat->AnimationController) cat->AnimationController->PlayPose(pose);
            return;
        }
    }
    // Reached when the mask allows none of the three, for example only Bindoong; the cat then sits
    // regardless.
    _logger.Error("PossiblePoses 에 선택할 수 있는 Pose 가 없습니다: " + MaskName(anchor.PossiblePoses));
    if (cat->AnimationController) cat->AnimationController->PlayPose(CatPoseType::Sit);
}

void VornikController::TryAttachCatToInterior(const Engine::Transform* interior) {
    if (!_catActor) return;
    const BitField32 set = _catAnchorContainer->GetPossibleAnchors(interior);
    // An interior without anchors leaves the cat and the remembered set as they were.
    if (set.Any()) AttachCatToRandomAnchorOrDefault(set, true);
}

void VornikController::OnEnable() {
    // A floor shown again reseats its cat as at spawning.
    if (_spawned && _catActor && _catAnchorContainer)
        AttachCatToRandomAnchorOrDefault(_catAnchorContainer->GetPossibleAnchors(), true);
}

void VornikController::HandleOnTapShared(CatTapHandler& handler, VornikController& controller) {
    controller.HandleOnTap(handler);
}

void VornikController::HandleOnTap(CatTapHandler& handler) {
    // The squash restarts from 0.94 even while an earlier one runs.
    Engine::Transform* t = handler.transform();
    // Nothing is completed here because the next line sets the scale outright.
    Engine::Tweens::Kill(t);
    t->SetLocalScale({SquashScale, SquashScale, 1});
    const Engine::Ref<Engine::Transform> alive(t);
    Engine::DOScale(*t, Engine::Vector3{1, 1, 1}, SquashSeconds)
        .SetEase(Engine::Ease::OutBack)
        .SetTarget(t, [alive] { return static_cast<bool>(alive); });

    CatActor* cat = _catActor.get();
    const CatPoseType current = cat && cat->AnimationController ? cat->AnimationController->Pose() : CatPoseType::Sit;
    const VornikAnchor* anchor = &_currentAnchor;
    const CatPoseDef* def = nullptr;
    // Looks for a seat or pose other than the present one, in at most TapDraws tries. A single
    // anchor that allows only the current pose matches all five times, and the last draw is then
    // used, so the tap still gets its answer.
    for (int draw = 0; draw < TapDraws; ++draw) {
        anchor = &_catAnchorContainer->GetRandomAnchorOrDefault(_possibleAnchors);
        def = &PoseConfig().PickRandom_NoWeight(anchor->PossiblePoses);
        if (!(*anchor == _currentAnchor) || def->Type != current) break;
    }
    // A copy, because attaching overwrites _currentAnchor, which the pointer was first set to.
    const VornikAnchor drawn = *anchor;
    AttachCatToAnchor(drawn, true);
    // Has to follow the attaching, which plays a weighted pose of its own; in the reverse order
    // that pose would replace the one drawn above.
    if (cat && cat->AnimationController && def) cat->AnimationController->SetPose(def->Type, SampleSequence(*def), 0);

    if (_catActorServant) {
        _catActorServant->PlayMeow();
        // Read after the move, so the heart appears at the new seat.
        _catActorServant->SpawnHeartParticle(t->position());
    }
}

}  // namespace WorldObjects
