/*
 * Adds the live parts of a board skin and decides when the skin button and its badge show. The
 * factory attaches the premium controller and the tree when the context's skin key is Premium. The
 * controller then listens for AfterFillCell and turns a filled cell into a random number of
 * sparks, while the tree answers taps with a shake and falling leaves. Sparks and leaves both come
 * from Speck, which makes a small UI object that removes itself. The components hold a raw context
 * pointer that is assigned from outside.
 */
#include "GameFeature.NonogramGame/NonogramSkinControllers.h"

#include <cmath>

#include "GameFeature.NonogramGame/BoardArt.h"
#include "GameFeature.NonogramGame/BoardView.h"
#include "GameFeature.NonogramGame/CompleteEffect.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameModels/CatRepo.h"
#include "GameModels/NonogramSkinInven.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "GameUIBase/UiKit.h"
#include "engine/Core/Random.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Tasks.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::NonogramGame {

using GameBase::NonogramSkinKey;
using GameUIBase::Palette;
using GameUIBase::UiKit;

namespace {

// One flying speck: out from the start along the direction, fading, then gone.
void Speck(Engine::Transform* parent, Engine::Vector2 from, Engine::Vector2 direction, float size, Engine::Color color,
           float seconds) {
    auto* go = Engine::GameObject::CreateUI("Spark", parent);
    auto* rt = go->rectTransform();
    // With both anchors at the parent's lower left corner, from is measured from that corner.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetSizeDelta({size, size});
    rt->SetAnchoredPosition(from);
    auto* image = go->AddComponent<Engine::Image>();
    image->SetSprite(UiKit::DiscSprite());
    image->SetColor(color);
    image->SetRaycastTarget(false);
    Engine::DOAnchorPos(*rt, from + direction, seconds).SetEase(Engine::Ease::OutQuad);
    Engine::DOFade(*image, 0, seconds).SetEase(Engine::Ease::InQuad);
    const Engine::Ref<Engine::GameObject> ref(go);
    // The lambda captures nothing and takes its values as parameters, because a coroutine copies
    // parameters into its frame, while captures would vanish with the temporary lambda at the
    // first wait. The Ref tests false if the speck was destroyed earlier, for instance along with
    // its parent.
    [](Engine::Ref<Engine::GameObject> g, double s) -> Engine::Task<void> {
        co_await Engine::Delay(s);
        if (g) Engine::Destroy(g.get());
    }(ref, seconds)
                                                      .Forget();
}

}  // namespace

void StrokeSparkBurst::Emit(int count, Engine::Vector2 position) {
    for (int i = 0; i < count; ++i) {
        // Picks the angle in degrees and converts it to radians, so sparks leave in all directions
        // and travel at least 60 units. An angle of 90 and a distance of 60 give a direction of
        // about (0, 60).
        const float angle = Engine::Random::Range(0, 360) * 3.14159265f / 180.0f;
        const float distance = 60.0f + Engine::Random::Range(0, 60);
        Speck(transform(), position, {std::cos(angle) * distance, std::sin(angle) * distance}, 34, Palette::Gold(), 0.5f);
    }
    _emitted += count;
}

// Walks the running sums 1, 9, 11, 12: a draw of 0 gives no spark, 1 to 8 give one, 9 and 10 give
// two, and 11 gives three. The weights add up to 12, which must match the range drawn in
// HandleAfterFillCell.
int NonogramSkinController_Premium::CountFromDraw(int r) {
    int acc = 0;
    for (int n = 0; n < 4; ++n) {
        acc += Weights[n];
        if (r < acc) return n;
    }
    return 3;
}

void NonogramSkinController_Premium::Start() {
    if (!_context) return;
    // The handler holds a Ref instead of a bare this, so an event that arrives after the component
    // is gone does nothing.
    const Engine::Ref<NonogramSkinController_Premium> self(this);
    _subscription = _context->EventBus.AfterFillCell.Add([self](GameBase::Nonogram::Coord c) {
        if (self) self->HandleAfterFillCell(c);
    });
    // The stroke effect sits in the board's effect root, at the middle of cell (0, 0).
    if (Engine::Transform* root = gameObject()->transform()->Find("BoardContainer/BoardOrigin/BoardEffectRoot")) {
        auto* go = Engine::GameObject::CreateUI("NonogramSkin_Premium_StrokeEffect", root);
        auto* rt = go->rectTransform();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta({0, 0});
        // Cells are 100 units wide, so (50, 50) is the middle of the first one. The zero size
        // makes the sparks' corner anchor fall on this very point.
        rt->SetLocalPosition({50, 50, 0});
        _particleSystem = go->AddComponent<StrokeSparkBurst>();
    }
}

void NonogramSkinController_Premium::OnDestroy() {
    // A zero id means Start never subscribed. Removal goes through the context, which therefore
    // has to outlive this component.
    if (_context && _subscription) _context->EventBus.AfterFillCell.Remove(_subscription);
}

void NonogramSkinController_Premium::HandleAfterFillCell(GameBase::Nonogram::Coord coord) {
    if (!_particleSystem) return;
    const int n = CountFromDraw(Engine::Random::Range(0, 12));
    // The burst already sits at the middle of cell (0, 0), so no half cell is added. Cell (3, 2)
    // gives (300, 190), which is 10 units below that cell's middle.
    if (n > 0) _particleSystem->Emit(n, {coord.X * 100.0f, coord.Y * 100.0f - 10.0f});
}

void TreeActor::OnPointerClick(Engine::PointerEventData&) {
    PlaySfx("Sfx_NonogramSkin_Premium_Bush");
    ++_shakes;
    if (_crown) {
        // Stops a shake still running and straightens the crown first; otherwise quick taps would
        // start a new shake from a tilted angle.
        Engine::Tweens::Kill(_crown);
        _crown->SetLocalEulerAngles({0, 0, 0});
        Engine::DOPunchRotation(*_crown, {0, 0, 8}, 0.6f, 8);
    }
    if (!_leafRoot) return;
    const int count = Engine::Random::Range(_emitCountMin, _emitCountMax);
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(Engine::Random::Range(-150, 150));
        // A leaf drifts outwards by 0.3 of its starting x while it falls at least 260 units: one
        // starting at x = 100 moves 30 sideways.
        Speck(_leafRoot, {x, 120}, {x * 0.3f, -260.0f - Engine::Random::Range(0, 160)}, 30, Palette::Hex(0x6FA36A), 1.2f);
    }
}

bool NonogramSkinBadgeController::ShouldActivate() const {
    if (!_context || !_context->Record) return false;
    // A player without the night sky gets the badge whatever the preference says; the preference
    // of this save counts once that skin is owned.
    if (!_context->Record->NonogramSkinInven->Has(NonogramSkinKey::SkyNight)) return true;
    return GameModels::UserPref(static_cast<std::uint32_t>(_saveId)).NonogramPremiumSkinNotiBadgeOn.Value();
}

void NonogramSkinBadgeController::Refresh() {
    if (ShouldActivate()) {
        if (_badge) _badge->SetActive(true);
        return;
    }
    if (_badge) _badge->SetActive(false);
    // Ends the checks that Update makes every frame. _context and its Record must be in place
    // before Start, since without them ShouldActivate is false and the component removes itself at
    // once.
    Engine::Destroy(this);
}

bool NonogramSkinButtonHider::IsSkinUnlocked() const {
    if (!_context || !_context->Record) return false;
    // Three cats or two skins are enough. Without a context or record the answer is false, so the
    // button is hidden.
    return _context->Record->CatRepo->Count() > 2 || _context->Record->NonogramSkinInven->Count() > 1;
}

void NonogramSkinButtonHider::Start() { gameObject()->SetActive(IsSkinUnlocked()); }

void NonogramSkinControllerFactory::AddControllerIfNecessary(NonogramGameContext& context) {
    if (!context.Skin || context.Skin->Key != NonogramSkinKey::Premium) return;
    // _context must be set before the controller's Start runs, because Start returns without
    // subscribing when it is null.
    context.Activity->AddComponent<NonogramSkinController_Premium>()->_context = &context;
}

void NonogramSkinControllerFactory::AddBackground(NonogramGameContext& context, Engine::Transform* anchor) {
    if (!context.Skin || context.Skin->Key != NonogramSkinKey::Premium) return;
    // A round tree at the lower left, beside the board: tap it and it shakes.
    auto* tree = UiKit::Box("Tree", anchor, {0, 0}, {150, 620}, {300, 420});
    // The trunk and the leaves turn their raycast targets off, which leaves this area to take the
    // tap for the TreeActor on the same object.
    tree->AddComponent<RaycastArea>();
    auto* trunk = UiKit::Box("Trunk", tree->transform(), {0.5f, 0}, {0, 70}, {56, 150});
    UiKit::Panel(trunk, Palette::Hex(0x8A6A55), 20)->SetRaycastTarget(false);
    auto* crown = UiKit::Box("Crown", tree->transform(), {0.5f, 0}, {0, 240}, {10, 10});
    // Puts the pivot on the crown's lower edge, so the shake swings it from where it meets the
    // trunk.
    crown->rectTransform()->SetPivot({0.5f, 0});
    // Each row is a disc's x, y and diameter around the crown's centre: {0, 120, 200} is a disc
    // 200 wide, 120 above it.
    const float blobs[4][3] = {{-70, 40, 170}, {70, 40, 170}, {0, 120, 200}, {0, 10, 190}};
    for (const auto& b : blobs) {
        auto* blob = UiKit::Box("Leaves", crown->transform(), {0.5f, 0.5f}, {b[0], b[1]}, {b[2], b[2]});
        auto* image = blob->AddComponent<Engine::Image>();
        image->SetSprite(UiKit::DiscSprite());
        image->SetColor(Palette::Hex(0x6FA36A));
        image->SetRaycastTarget(false);
    }
    auto* actor = tree->AddComponent<TreeActor>();
    actor->_crown = crown->transform();
    actor->_leafRoot = tree->transform();
}

}  // namespace GameFeature::NonogramGame
