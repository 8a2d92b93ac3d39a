/*
 * Builds the entrance in code instead of loading it: AddTo makes a root node under the lobby,
 * stacks the sprite pieces on it, then adds the effect holders, the animator and the tap bubble.
 * The animator's curves reach the pieces by node name, so the strings "BushLocal", "Boulder" and
 * "Portal" must stay the same in EntranceController and in AddTo. Effects are registered under
 * their addresses before the holders that refer to them are made. The placement hook runs last,
 * when the view's fields are filled in.
 */
#include "WorldObjects/OtherlandEntranceTemplate.h"

#include <memory>
#include <string>

#include "CoreScene/LayerIndex.h"
#include "CoreScene/VolatileFxBehaviour.h"
#include "FrameworkScene/TapHandler.h"
#include "WorldObjects/OtherlandEntrance.h"
#include "WorldObjects/TowerTemplates.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Animation/ParticleSystem.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/Collider2D.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Render/SpriteAtlas.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"

namespace WorldObjects {

namespace {

using Engine::GameObject;
using Engine::Transform;

// The entrance is drawn a little smaller than the lobby's art.
constexpr float ArtScale = 0.8f * 100.0f / TowerTemplates::ArtPixelsPerUnit;
// The entrance's own bush slides this far right when the entrance shows itself, and
// the boulder this far left when it opens (world units).
constexpr float BushAside = 2.3f;
// Negative is left, positive is right, as in the curves that use these two values as their end
// points.
constexpr float BoulderAside = -2.0f;

// Gives null when the atlas or the sprite in it is missing; the piece is then still built, with no
// sprite to draw, so the nodes that the animator and the view need exist either way.
std::shared_ptr<Engine::Sprite> Art(const std::string& atlas, const std::string& name) {
    auto a = Engine::SpriteAtlas::Get(atlas);
    return a ? a->FindSprite(name) : nullptr;
}

// Pieces that share a sorting order are told apart by z, where a smaller value is nearer. The
// scale set here is a default for this atlas; a caller that wants another size overwrites it on
// the returned renderer's transform.
Engine::SpriteRenderer* Piece(const std::string& name, Transform* parent, Engine::Vector2 at, std::shared_ptr<Engine::Sprite> sprite,
                              int order, float z = 0) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition({at.x, at.y, z});
    go->transform()->SetLocalScale({ArtScale, ArtScale, 1});
    auto* sr = go->AddComponent<Engine::SpriteRenderer>();
    sr->SetSprite(std::move(sprite));
    sr->SetSortingOrder(order);
    return sr;
}

Engine::AnimationCurve Curve(std::initializer_list<std::pair<float, float>> keys) {
    Engine::AnimationCurve c;
    for (auto [t, v] : keys) c.AddKey(Engine::Keyframe{t, v});
    return c;
}

// The entrance's states: one per stage, and the two moves between them.
std::shared_ptr<Engine::AnimatorController> EntranceController() {
    auto c = std::make_shared<Engine::AnimatorController>("OtherlandEntrance");
    c->AddParameter("Trigger_Obstruct", Engine::AnimatorControllerParameterType::Trigger);
    c->AddParameter("Trigger_Open", Engine::AnimatorControllerParameterType::Trigger);
    auto& layer = c->AddLayer("Base Layer");
    layer.defaultState = "State_Hidden";
    // A resting pose is three curves with a single key at time 0, so each value is constant. All
    // three properties are written in each state, moves included, so no state depends on what the
    // one before it left behind.
    auto pose = [](Engine::AnimatorState& s, float bushX, float boulderX, float portal) {
        s.curves.push_back({"BushLocal:position.x", Curve({{0, bushX}})});
        s.curves.push_back({"Boulder:position.x", Curve({{0, boulderX}})});
        s.curves.push_back({"Portal:active", Curve({{0, portal}})});
    };
    // With a trigger the transition waits for that parameter; with a null trigger it waits for the
    // state's exit time, which is how a move runs on into its resting state unprompted.
    auto go = [](Engine::AnimatorState& from, const char* to, const char* trigger) {
        Engine::AnimatorStateTransition t;
        t.destinationState = to;
        if (trigger) t.conditions.push_back({Engine::AnimatorConditionMode::If, trigger, 0});
        else t.hasExitTime = true;
        from.transitions.push_back(t);
    };
    auto& hidden = c->AddState(layer, "State_Hidden", 1, true);
    pose(hidden, 0, 0, 0);
    go(hidden, "Obstruct", "Trigger_Obstruct");
    auto& obstruct = c->AddState(layer, "Obstruct", 0.9f, false);
    // The bush first leans left to -0.15 and then slides right to 2.3. The last key's time equals
    // the 0.9 given to the state, and its value equals the next pose's bush position, so the
    // handover shows no jump; change them together.
    obstruct.curves.push_back({"BushLocal:position.x", Curve({{0, 0}, {0.15f, -0.15f}, {0.9f, BushAside}})});
    obstruct.curves.push_back({"Boulder:position.x", Curve({{0, 0}})});
    obstruct.curves.push_back({"Portal:active", Curve({{0, 0}})});
    go(obstruct, "State_Obstructing", nullptr);
    auto& obstructing = c->AddState(layer, "State_Obstructing", 1, true);
    pose(obstructing, BushAside, 0, 0);
    go(obstructing, "Open", "Trigger_Open");
    auto& open = c->AddState(layer, "Open", 1.1f, false);
    open.curves.push_back({"BushLocal:position.x", Curve({{0, BushAside}})});
    // The boulder rocks 0.12 to either side before it rolls off to -2.0, the value State_Open
    // holds.
    open.curves.push_back({"Boulder:position.x", Curve({{0, 0}, {0.2f, 0.12f}, {0.3f, -0.12f}, {1.1f, BoulderAside}})});
    // The second key at 0.5 keeps the portal off until then; without it the value would start to
    // climb at time 0. It reaches 1 at 0.55, while the boulder is still moving.
    open.curves.push_back({"Portal:active", Curve({{0, 0}, {0.5f, 0}, {0.55f, 1}})});
    go(open, "State_Open", nullptr);
    auto& opened = c->AddState(layer, "State_Open", 1, true);
    pose(opened, BushAside, BoulderAside, 1);
    return c;
}

// A burst of soft clouds (the puffs) or a slow rise of them (the smoke), for as long as
// the entrance holds the effect.
void RegisterEffect(const char* address, int burst, float rate, float speed) {
    // The addresses are shared by all lobbies, so a second lobby finds them registered and keeps
    // the first builders.
    if (Engine::Addressables::IsRegistered(address)) return;
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(address, [address, burst, rate, speed] {
        return std::make_shared<Engine::Prefab>(address, [burst, rate, speed](GameObject& root) {
            auto* ps = root.AddComponent<Engine::ParticleSystem>();
            ps->main.duration = 1;
            // A rate of 0 makes a one-shot: the clouds of the burst appear at time 0 and are gone
            // after at most 1 second. The smoke has no burst but a rate of 14, so it loops.
            ps->main.loop = rate > 0;
            ps->main.startLifetime = {0.6f, 1.0f};
            // Speeds spread from 60% of the given value up to all of it: 3 gives 1.8 to 3.
            ps->main.startSpeed = {speed * 0.6f, speed};
            ps->main.startSize = {0.5f, 0.9f};
            // Negative gravity makes the clouds drift upwards.
            ps->main.gravityModifier = -0.05f;
            ps->main.startColor = Engine::MinMaxColor(Engine::Color{1.0f, 0.96f, 0.9f, 0.9f});
            ps->emission.rateOverTime = rate;
            if (burst > 0) ps->emission.bursts = {{0, burst}};
            ps->shape.shapeType = Engine::ParticleSystemShapeType::Cone;
            ps->shape.angle = 70;
            ps->alphaOverLifetime.enabled = true;
            // If the atlas has no "puff", the particle system keeps the sprite it started with.
            if (auto sprite = Art(OtherlandEntranceTemplate::Atlas, "puff")) ps->sprite = sprite;
            // In front of the entrance's bush (13) and behind the indicator bubble (15).
            ps->SetSortingOrder(14);
        });
    });
}

}  // namespace

OtherlandEntrancePlacement& OtherlandEntrancePlacement::Current() {
    return Engine::Runtime::Current().Get<OtherlandEntrancePlacement>();
}

// Can be called again for the same lobby: a root that is already there is returned as it is, and
// the hook isn't called a second time. A null lobby gives null.
OtherlandEntrance* OtherlandEntranceTemplate::AddTo(Transform* lobby) {
    if (!lobby) return nullptr;
    if (Transform* existing = lobby->Find("OtherlandEntrance")) return existing->gameObject()->GetComponent<OtherlandEntrance>();
    // The numbers are burst, rate and speed.
    RegisterEffect(PuffCenterAddress, 10, 0, 3);
    RegisterEffect(PuffSideAddress, 6, 0, 4);
    RegisterEffect(SmokeAddress, 0, 14, 1.5f);

    auto* root = GameObject::Create("OtherlandEntrance", lobby);
    root->transform()->SetLocalPosition({X, Y, 0});
    auto* view = root->AddComponent<OtherlandEntrance>();
    Transform* r = root->transform();

    // In front of the lobby's hall (10), behind the lobby's bush (12): one order, drawn far to near.
    Piece("Arch", r, {0, 0}, Art(Atlas, "entrance_arch"), 11, 0.04f);
    auto* portal = Piece("Portal", r, {0, 0}, Art(Atlas, "entrance_portal"), 11, 0.03f);
    // Replaces the scale from Piece, making the portal slightly smaller than the arch around it.
    portal->transform()->SetLocalScale({ArtScale * 0.98f, ArtScale * 0.92f, 1});
    // Starts off; from here on the "Portal:active" curves switch this node.
    portal->gameObject()->SetActive(false);
    auto* eyes = Piece("Eyes", r, {0, 2.5f}, Art(Atlas, "entrance_eyes"), 11, 0.02f);
    view->_entranceEyes = eyes->gameObject();
    eyes->gameObject()->SetActive(false);
    Piece("Boulder", r, {0, 0}, Art(Atlas, "entrance_boulder"), 11, 0.01f);
    // The entrance's own bush, in the lobby skin's leaves.
    auto* bush = Piece("BushLocal", r, {0, 0}, Art("TowerSkin_Day", "bush"), 13);
    // Tall enough to hide the arch but for its mossy top.
    bush->transform()->SetLocalScale({2.4f, 3.0f, 1});
    view->BushLocal = bush->transform();

    // Each entry pairs a node name and an effect address with the view's field that receives the
    // holder.
    for (auto [name, address, field] : {std::tuple{"PuffCenter", PuffCenterAddress, &view->_puffCenter},
                                        std::tuple{"PuffSide", PuffSideAddress, &view->_puffSide},
                                        std::tuple{"Smoke", SmokeAddress, &view->_smoke}}) {
        auto* fxGo = GameObject::Create(name, r);
        // The name is a plain character pointer here, so it is turned into a string to compare the
        // text and not the addresses.
        fxGo->transform()->SetLocalPosition({std::string(name) == "PuffSide" ? 1.0f : 0.0f, 0.7f, -1});
        auto* fx = fxGo->AddComponent<Core::VolatileFxBehaviour>();
        fx->SetAddress(address);
        *field = fx;
    }

    // Added once the nodes named in the curves exist.
    auto* animator = root->AddComponent<Engine::Animator>();
    animator->SetRuntimeAnimatorController(EntranceController());
    view->_animator = animator;

    // The indicator bubble over the entrance, tapped like the bush.
    auto* container = GameObject::Create(BubbleContainerName, r);
    container->transform()->SetLocalPosition({-0.9f, 2.4f, 0});
    auto* bubble = Piece("Bubble", container->transform(), {0, 0}, Art(Atlas, "entrance_bubble"), 15);
    Core::LayerIndexUtils::SetLayer(*bubble->gameObject(), Core::LayerIndex::WorldTouchable);
    auto* collider = bubble->gameObject()->AddComponent<Engine::BoxCollider2D>();
    // Half the height as offset puts the box's lower edge on the bubble's origin: it spans 0 to
    // 1.32 in the bubble's own units.
    collider->SetOffset({0, 0.66f});
    collider->SetSize({1.2f, 1.32f});
    bubble->gameObject()->AddComponent<Framework::TapHandler>();
    // The container is what gets hidden, so the bubble inside stays active and appears as soon as
    // the container is switched on.
    container->SetActive(false);

    // A hook set after this point isn't told about this view.
    if (const auto& placed = OtherlandEntrancePlacement::Current().OnPlaced) placed(*view);
    return view;
}

}  // namespace WorldObjects
