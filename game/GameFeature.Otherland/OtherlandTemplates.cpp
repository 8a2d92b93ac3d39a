/*
 * Builds the Otherland's UI in code and registers it under the addresses other code loads it by.
 * The helpers at the top supply art, curves and animator transitions. The prefab functions then
 * create the object trees and store raw pointers to the children in the components that drive
 * them. Several names tie the parts together: animator curves reach a child by its object name,
 * and flowers are found by the cat's enum value. When art is missing the layout is still built,
 * with coloured panels in place of the sprites.
 */
#include "GameFeature.Otherland/OtherlandTemplates.h"

#include <cmath>
#include <memory>
#include <string>

#include "CoreScene/LayerIndex.h"
#include "FrameworkScene/InjectTargetList.h"
#include "GameData/Tables.h"
#include "GameData/Texts.h"
#include "GameFeature.Otherland/OtherlandActivity.h"
#include "GameFeature.Otherland/OtherlandTotemZone.h"
#include "GameUIBase/UiKit.h"
#include "Localization/TextKeys.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Animation/ParticleSystem.h"
#include "engine/Assets/Addressables.h"
#include "engine/Render/SpriteAtlas.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/ParticleGraphic.h"
#include "engine/UI/Selectable.h"

namespace GameFeature::Otherland {

namespace {

using Engine::GameObject;
using GameUIBase::Palette;
using GameUIBase::UiKit;

// Null tells the callers there is no art: ArtImage and the veil draw a panel, the leaves keep the
// particle system's own sprite, and the greeting button gets no energetic sprite.
std::shared_ptr<Engine::Sprite> Art(std::string_view name) {
    auto atlas = Engine::SpriteAtlas::Get("Otherland");
    return atlas ? atlas->FindSprite(name) : nullptr;
}

// An image of an Otherland sprite kept at its aspect, or a plain rounded box of the
// fallback colour when the atlas is missing.
Engine::Image* ArtImage(GameObject* go, std::string_view sprite, Engine::Color fallback, bool raycast = false) {
    Engine::Image* image = nullptr;
    if (auto s = Art(sprite)) {
        image = go->AddComponent<Engine::Image>();
        image->SetSprite(std::move(s));
        image->SetPreserveAspect(true);
    } else {
        image = UiKit::Panel(go, fallback, 24);
    }
    // Set on both branches, so sprite and panel treat taps alike. Decorations default to false:
    // the totem and its glow overlap the tree, and a tap on them must pass through to the tree's
    // button.
    image->SetRaycastTarget(raycast);
    return image;
}

// Keys are pairs of time in seconds and value. Callers pass a single key to hold a property steady
// for the whole state.
Engine::AnimationCurve Curve(std::initializer_list<std::pair<float, float>> keys) {
    Engine::AnimationCurve c;
    for (auto [t, v] : keys) c.AddKey(Engine::Keyframe{t, v});
    return c;
}

void Transition(Engine::AnimatorState& from, const char* to, const char* trigger) {
    Engine::AnimatorStateTransition t;
    // The destination is stored by name, so a transition may point to a state that is added later,
    // as "Enter" does with "Veiled". With a trigger the state waits for it. With null it moves on
    // by exit time, once its clip has run.
    t.destinationState = to;
    if (trigger) t.conditions.push_back({Engine::AnimatorConditionMode::If, trigger, 0});
    else t.hasExitTime = true;
    from.transitions.push_back(t);
}

// The veil: closes while "Enter" plays, stays closed, opens on "Exit".
std::shared_ptr<Engine::AnimatorController> VeilController() {
    auto c = std::make_shared<Engine::AnimatorController>("OtherlandTransition");
    c->AddParameter(OtherlandTransition::ExitTrigger, Engine::AnimatorControllerParameterType::Trigger);
    auto& layer = c->AddLayer("Base Layer");
    layer.defaultState = OtherlandTransition::EnterState;
    auto& enter = c->AddState(layer, OtherlandTransition::EnterState, 0.6f, false);
    enter.curves.push_back({"alpha", Curve({{0, 0}, {0.6f, 1}})});
    // The part before the colon is the child's object name, so it must match the "Glow" box in
    // TransitionPrefab. Curves without a prefix act on the animator's own object. The last key at
    // 0.6 falls on the end of the 0.6 second state, so the veil is fully closed when the state is
    // left.
    enter.curves.push_back({"Glow:scale.x", Curve({{0, 0.4f}, {0.6f, 1}})});
    enter.curves.push_back({"Glow:scale.y", Curve({{0, 0.4f}, {0.6f, 1}})});
    Transition(enter, "Veiled", nullptr);
    auto& veiled = c->AddState(layer, "Veiled", 1, true);
    // Loops with alpha held at 1, so the veil can stay closed for as long as loading takes. Only
    // the exit trigger leads out.
    veiled.curves.push_back({"alpha", Curve({{0, 1}})});
    Transition(veiled, "Leave", OtherlandTransition::ExitTrigger);
    auto& leave = c->AddState(layer, "Leave", 0.6f, false);
    // Starts from the values "Enter" ended on, alpha 1 and glow scale 1, so nothing jumps. The
    // glow keeps growing to 1.8 while everything fades out.
    leave.curves.push_back({"alpha", Curve({{0, 1}, {0.6f, 0}})});
    leave.curves.push_back({"Glow:scale.x", Curve({{0, 1}, {0.6f, 1.8f}})});
    leave.curves.push_back({"Glow:scale.y", Curve({{0, 1}, {0.6f, 1.8f}})});
    return c;
}

// The bluebird hops where it sits until it flies off to the upper right.
std::shared_ptr<Engine::AnimatorController> BluebirdController(float x, float y) {
    // The curves below write absolute positions, so x and y must be the place where the bird's box
    // is laid out. ActivityPrefab passes 250 and 520 to both.
    auto c = std::make_shared<Engine::AnimatorController>("Bluebird");
    c->AddParameter("Fly", Engine::AnimatorControllerParameterType::Trigger);
    c->AddParameter("StopJumping", Engine::AnimatorControllerParameterType::Trigger);
    auto& layer = c->AddLayer("Base Layer");
    layer.defaultState = "Jumping";
    auto& jumping = c->AddState(layer, "Jumping", 1.4f, true);
    jumping.curves.push_back({"position.x", Curve({{0, x}})});
    // The bird rests for 0.9 seconds, then makes one hop of 18 and a smaller one of 12. With y =
    // 520 it peaks at 538 after 1.0 second and at 532 after 1.2, is back at 520 by 1.3 and stays
    // there until the 1.4 second loop restarts.
    jumping.curves.push_back({"position.y", Curve({{0, y}, {0.9f, y}, {1.0f, y + 18}, {1.1f, y}, {1.2f, y + 12}, {1.3f, y}})});
    Transition(jumping, "Flying", "Fly");
    auto& flying = c->AddState(layer, "Flying", 1.6f, false);
    // From (250, 520) the flight ends at (950, 1420) after 1.6 seconds. The extra key at 0.3 makes
    // the bird lift by 40 first and then climb more steeply.
    flying.curves.push_back({"position.x", Curve({{0, x}, {1.6f, x + 700}})});
    flying.curves.push_back({"position.y", Curve({{0, y}, {0.3f, y + 40}, {1.6f, y + 900}})});
    flying.curves.push_back({"rotation.z", Curve({{0, 0}, {0.3f, 18}})});
    Transition(flying, "Gone", nullptr);
    // Holds the end point of the flight and has no transition out, so the bird does not drop back
    // to its perch.
    auto& gone = c->AddState(layer, "Gone", 1, true);
    gone.curves.push_back({"position.x", Curve({{0, x + 700}})});
    gone.curves.push_back({"position.y", Curve({{0, y + 900}})});
    return c;
}

// A lookup in the colour scheme that throws must not stop the activity from being built, so the
// flower falls back to rose.
Engine::Color BloomColor(GameBase::CatType cat) {
    try {
        return GameData::Tables::CatColorScheme()[cat].RibbonFront;
    } catch (const std::exception&) {
        return Palette::Rose();
    }
}

Engine::Prefab ActivityPrefab() {
    return Engine::Prefab::UI(OtherlandActivity::Address, [](GameObject& root) {
        UiKit::Stretch(&root);
        auto* bg = GameObject::CreateUI("Background", root.transform());
        UiKit::Stretch(bg);
        auto* bgImage = ArtImage(bg, "otherland_bg", Palette::Lilac(), true);
        // ArtImage keeps the aspect, which would leave bare strips here. The background has to
        // fill the stretched rectangle on screens of other shapes too.
        bgImage->SetPreserveAspect(false);
        auto* activity = root.AddComponent<OtherlandActivity>();

        auto* zoneGo = GameObject::CreateUI("TotemZone", root.transform());
        UiKit::Stretch(zoneGo);
        auto* zone = zoneGo->AddComponent<OtherlandTotemZone>();
        // The click listeners capture this checked reference instead of the raw pointer, so a
        // click that arrives after the zone is destroyed does nothing.
        Engine::Ref<OtherlandTotemZone> zoneRef(zone);

        auto* tree = UiKit::Box("Tree", zoneGo->transform(), {0.5f, 0.5f}, {0, -170}, {860, 928});
        // The pivot sits at the bottom centre, so y = -170 is the tree's foot and its top reaches
        // -170 + 928 = 758. It also keeps the foot still while HandleOnClickTree scales the tree.
        static_cast<Engine::RectTransform*>(tree->transform())->SetPivot({0.5f, 0});
        auto* treeImage = ArtImage(tree, "tree", Palette::Sage(), true);
        auto* treeButton = tree->AddComponent<Engine::Button>();
        treeButton->SetTargetGraphic(treeImage);
        treeButton->onClick.AddListener([zoneRef] {
            if (zoneRef) zoneRef->HandleOnClickTree();
        });
        zone->_tree = tree->transform();
        auto* leaves = GameObject::CreateUI("TreeLeafParticle", tree->transform());
        auto* ps = leaves->AddComponent<Engine::ParticleSystem>();
        ps->main.loop = false;
        ps->main.startLifetime = {0.8f, 1.2f};
        ps->main.startSpeed = {60, 140};
        ps->main.startSize = {24, 40};
        ps->main.gravityModifier = 40;
        // With no looping and a rate of zero the system releases nothing by itself. Leaves come
        // from the Emit call in HandleOnClickTree.
        ps->emission.rateOverTime = 0;
        if (auto s = Art("leaf")) ps->sprite = s;
        leaves->AddComponent<Engine::ParticleGraphic>();  // drawn with the activity's canvas
        // From the canopy's edge, clear of the totem in front of the trunk.
        leaves->rectTransform()->SetAnchoredPosition({0, 180});
        ps->shape.shapeType = Engine::ParticleSystemShapeType::Circle;
        ps->shape.radius = 330;
        ps->shape.arc = 180;  // the upper half: the leaves start in the crown
        zone->_treeLeafParticle = ps;

        // Created before the totem, so it is drawn behind it. SetEnergetic fades it through the
        // canvas group added below.
        auto* glow = UiKit::Box("TotemEnergetic", zoneGo->transform(), {0.5f, 0.5f}, {0, -300}, {520, 790});
        static_cast<Engine::RectTransform*>(glow->transform())->SetPivot({0.5f, 0});
        ArtImage(glow, "totem_glow", Palette::Gold());
        zone->_totemEnergetic = glow->AddComponent<Engine::CanvasGroup>();
        auto* totem = UiKit::Box("Totem", zoneGo->transform(), {0.5f, 0.5f}, {0, -250}, {330, 616});
        static_cast<Engine::RectTransform*>(totem->transform())->SetPivot({0.5f, 0});
        ArtImage(totem, "totem", Palette::Peach());

        // One flower per kind of cat, in cat order along an arc under the totem.
        auto* flowers = GameObject::CreateUI("Flowers", zoneGo->transform());
        UiKit::Stretch(flowers);
        constexpr int count = GameBase::CatTypeUtils::Count;
        for (int i = 0; i < count; ++i) {
            const auto cat = static_cast<GameBase::CatType>(i);
            // Runs from 0 for the first cat to 1 for the last, which places x between -440 and
            // 440. The divisor needs more than one kind of cat.
            const float t = static_cast<float>(i) / (count - 1);
            const float x = -440 + 880 * t;
            // The ends of the arc lie at -470 and the middle, t = 0.5, at -470 - 90 = -560.
            // Flowers with an odd index sit 40 higher, so neighbours are staggered and crowd each
            // other less.
            const float y = -470 - 90 * std::sin(t * 3.14159265f) + (i % 2 ? 40.0f : 0.0f);
            auto* f = UiKit::Box("Flower_" + std::string(GameBase::CatTypeUtils::ToStringFast(cat)), flowers->transform(),
                                 {0.5f, 0.5f}, {x, y}, {110, 140});
            auto* flower = f->AddComponent<OtherlandTotemFlower>();
            auto* bud = UiKit::Box("Bud", f->transform(), {0.5f, 0.5f}, {0, -10}, {80, 106});
            ArtImage(bud, "flower_bud", Palette::Sage());
            auto* bloom = UiKit::Box("Flower", f->transform(), {0.5f, 0.5f}, {0, 0}, {110, 128});
            // The cat's colour is set on whatever ArtImage returned, so it tints the sprite and
            // also replaces the rose of the fallback panel.
            ArtImage(bloom, "flower_bloom", Palette::Rose())->SetColor(BloomColor(cat));
            // Starts as a bud. The zone's Start then picks bud or bloom from the model.
            bloom->SetActive(false);
            flower->Bud = bud;
            flower->Flower = bloom;
            // The slot is the cat's enum value, the same index GetFlowerForCat reads.
            zone->_flowers[static_cast<std::size_t>(i)] = flower;
        }

        auto* bird = UiKit::Box("Bluebird", zoneGo->transform(), {0.5f, 0.5f}, {250, 520}, {140, 120});
        auto* birdImage = ArtImage(bird, "bluebird", Palette::Sky(), true);
        auto* bluebird = bird->AddComponent<BluebirdActor>();
        auto* birdButton = bird->AddComponent<Engine::Button>();
        birdButton->SetTargetGraphic(birdImage);
        Engine::Ref<BluebirdActor> birdRef(bluebird);
        birdButton->onClick.AddListener([birdRef] {
            if (birdRef) birdRef->HandleOnClick();
        });
        auto* birdAnimator = bird->AddComponent<Engine::Animator>();
        // The same numbers as the bird's box above. If one is moved alone, the bird jumps when the
        // animator starts.
        birdAnimator->SetRuntimeAnimatorController(BluebirdController(250, 520));
        bluebird->_animator = birdAnimator;
        zone->_bluebird = bluebird;

        auto* helloContainer = UiKit::Box("HelloButtonContainer", zoneGo->transform(), {0.5f, 0}, {0, 200}, {520, 160});
        auto* hello = UiKit::MakeButton("HelloButton", helloContainer->transform(), {0.5f, 0.5f}, {0, 0}, {480, 150},
                                        Engine::Color::white(), GameData::Texts::Get(Localization::TotemMessage::HelloButton));
        hello->onClick.AddListener([zoneRef] {
            if (zoneRef) zoneRef->HandleOnClickHelloButton();
        });
        zone->_helloButtonContainer = helloContainer;
        // Null when the button's graphic is not an image. SetEnergetic then leaves the button's
        // look as it is.
        zone->_helloButton = dynamic_cast<Engine::Image*>(hello->targetGraphic());
        zone->_energeticButtonSprite = Art("button_energetic");

        // The close button reaches the activity the way the back key does.
        auto* close = UiKit::MakeCloseButton("CloseButton", root.transform(), {1, 1}, {-90, -110}, {120, 120});
        Engine::Ref<OtherlandActivity> activityRef(activity);
        close->onClick.AddListener([activityRef] {
            if (activityRef) activityRef->Invoke();
        });
        activity->_closeButton = close->gameObject();
        // The zone gets its context through Inject, so it must be listed here. Left out, its Start
        // would fall back to an empty context.
        root.AddComponent<Framework::InjectTargetList>()->Targets = {activity, zone};
    });
}

Engine::Prefab TransitionPrefab() {
    return Engine::Prefab::UI(OtherlandTransition::Address, [](GameObject& root) {
        Core::LayerIndexUtils::SetLayer(root, Core::LayerIndex::UI);
        root.AddComponent<Engine::Canvas>()->SetSortingOrder(OtherlandTemplates::VeilSortingOrder);
        root.AddComponent<Engine::CanvasScaler>();
        root.AddComponent<Engine::GraphicRaycaster>();
        // Invisible from the start, so the veil does not flash at full strength before the
        // animator first writes alpha.
        root.AddComponent<Engine::CanvasGroup>()->SetAlpha(0);
        auto* veil = GameObject::CreateUI("Veil", root.transform());
        UiKit::Stretch(veil);
        // Does not go through ArtImage, since the veil has to cover the whole rectangle and not
        // keep its aspect. Slicing stretches the middle of the sprite and spares its borders.
        if (auto s = Art("veil")) {
            auto* image = veil->AddComponent<Engine::Image>();
            image->SetSprite(s);
            image->SetType(Engine::Image::Type::Sliced);
        } else {
            UiKit::Panel(veil, Palette::Hex(0x4E4A7A), 0);
        }
        auto* glow = UiKit::Box("Glow", root.transform(), {0.5f, 0.5f}, {0, 0}, {900, 1370});
        ArtImage(glow, "totem_glow", Palette::Gold());
        auto* transition = root.AddComponent<OtherlandTransition>();
        // Sits on the root next to the canvas group, so the plain "alpha" curve fades veil and
        // glow together and "Glow" is found as a child.
        auto* animator = root.AddComponent<Engine::Animator>();
        animator->SetRuntimeAnimatorController(VeilController());
        transition->_animator = animator;
    });
}

Engine::Prefab BloomFxPrefab() {
    return Engine::Prefab::UI(OtherlandTotemFlowerBloomFx::Address, [](GameObject& root) {
        // Sizes and offsets repeat those of a flower in ActivityPrefab. Sync overwrites them,
        // along with the sprites and the colour, before the effect plays.
        static_cast<Engine::RectTransform*>(root.transform())->SetSizeDelta({110, 140});
        auto* fx = root.AddComponent<OtherlandTotemFlowerBloomFx>();
        auto* bud = UiKit::Box("Bud", root.transform(), {0.5f, 0.5f}, {0, -10}, {80, 106});
        ArtImage(bud, "flower_bud", Palette::Sage());
        auto* flower = UiKit::Box("Flower", root.transform(), {0.5f, 0.5f}, {0, 0}, {110, 128});
        ArtImage(flower, "flower_bloom", Palette::Rose());
        fx->_bud = bud->transform();
        fx->_flower = flower->transform();
    });
}

template <class F>
void RegisterPrefab(const char* address, F make) {
    // Stores a builder and builds nothing yet, so art is looked up when the prefab is made and not
    // at registration. Each run of the builder yields a new Prefab object.
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(address, [make] { return std::make_shared<Engine::Prefab>(make()); });
}

}  // namespace

void OtherlandTemplates::Register() {
    RegisterPrefab(OtherlandActivity::Address, [] { return ActivityPrefab(); });
    RegisterPrefab(OtherlandTransition::Address, [] { return TransitionPrefab(); });
    RegisterPrefab(OtherlandTotemFlowerBloomFx::Address, [] { return BloomFxPrefab(); });
}

}  // namespace GameFeature::Otherland
