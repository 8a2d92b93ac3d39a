/*
 * Implements the three bubble views, the fader they share and the handle that stands between a
 * view and the manager. Awake collects what can be faded, Init binds the view to a cat and sets
 * its icon where it has one, and Hide starts the closing tweens but leaves destruction to the
 * caller. A tap goes from HandleTap to the handler stored on the view, then through the handle to
 * the manager's handler.
 */
#include "GameFeature.CatBubble/CatBubbleViews.h"

#include "Core/Exceptions.h"
#include "GameAsset/InteriorThumbnailRepo.h"
#include "GameFeature.CatBubble/CatBubbleResourceCatalog.h"
#include "GameModels/CatRepo.h"
#include "GameModels/UserData.h"
#include "GameServices/QuestProvider.h"
#include "WorldObjects/TowerActor.h"
#include "engine/DI/DiContainer.h"
#include "engine/Input/Collider2D.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Text.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::CatBubble {

namespace {
// Text() returns a reference, so its fallback needs storage that outlives the call.
const std::string Empty;
}

// Clearing first keeps a repeated call from listing a node twice. Sprites and groups added after
// this call are not faded.
void BubbleFader::Collect(Engine::GameObject& root) {
    _sprites.clear();
    _groups.clear();
    for (auto* sprite : root.GetComponentsInChildren<Engine::SpriteRenderer>(true)) _sprites.emplace_back(sprite);
    for (auto* group : root.GetComponentsInChildren<Engine::CanvasGroup>(true)) _groups.emplace_back(group);
}

void BubbleFader::SetAlpha(float alpha) {
    _alpha = alpha;
    // Destroyed entries give null and are skipped. Only the alpha is replaced, so each sprite
    // keeps its tint.
    for (auto& s : _sprites)
        if (auto* sprite = s.get()) {
            Engine::Color c = sprite->color();
            c.a = alpha;
            sprite->SetColor(c);
        }
    for (auto& g : _groups)
        if (auto* group = g.get()) group->SetAlpha(alpha);
}

void BubbleFader::Kill() {
    for (auto& s : _sprites)
        if (auto* sprite = s.get()) Engine::Tweens::Kill(sprite);
    for (auto& g : _groups)
        if (auto* group = g.get()) Engine::Tweens::Kill(group);
}

void BubbleFader::FadeTo(float alpha, float seconds, float delay) {
    // Stops running fades first, or two tweens would drive the same alpha. _alpha takes the target
    // at once, before the tween has reached it.
    Kill();
    _alpha = alpha;
    for (auto& s : _sprites)
        if (auto* sprite = s.get()) Engine::DOFade(*sprite, alpha, seconds).SetDelay(delay);
    for (auto& g : _groups)
        if (auto* group = g.get()) Engine::DOFade(*group, alpha, seconds).SetDelay(delay);
}

void CatBubbleBase::Awake() { _fader.Collect(*gameObject()); }

void CatBubbleBase::SetBubbleActive(bool active) { gameObject()->SetActive(active); }

// --- the icon bubble ---

void CatBubble::Init(CatBubbleType type, WorldObjects::CatActor* cat) {
    std::shared_ptr<Engine::Sprite> icon;
    switch (type) {
        case CatBubbleType::MissionAccept: icon = _catalog ? _catalog->MissionAcceptSprite() : nullptr; break;
        case CatBubbleType::CatRelationshipMaxEvent: icon = _catalog ? _catalog->BoxCompleteThanksSprite() : nullptr; break;
        case CatBubbleType::Chore: icon = _catalog ? _catalog->ChoreSprite() : nullptr; break;
        // Thrown before a member is assigned, so a wrong type leaves the view unchanged.
        default: throw Core::ArgumentOutOfRangeException("type", static_cast<int>(type));
    }
    _bubbleType = type;
    if (cat) _catType = cat->Type();
    if (_iconImage) _iconImage->SetSprite(std::move(icon));
}

void CatBubble::Hide() {
    Engine::Transform* t = transform();
    // Ends an earlier tween on the transform, which would otherwise compete with the shrink.
    Engine::Tweens::Kill(t);
    Engine::DOScale(*t, 0.7f, 0.4f);
    // The fade takes half the time of the shrink, so the bubble is invisible before it reaches
    // 0.7.
    _fader.FadeTo(0, 0.2f);
    // Switched off at once, so a bubble that is still fading takes no more taps.
    if (_collider) _collider->SetEnabled(false);
}

void CatBubble::HandleTap() {
    if (_onTap) _onTap(_bubbleType, _catType);
}

// --- the speech balloon ---

void CatBubbleDummy::Hide() {
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    // InBack swells the balloon a little before it shrinks to nothing. The fade waits 0.15 s and
    // lasts 0.15 s, so both end at 0.3 s.
    Engine::DOScale(*t, 0.0f, 0.3f).SetEase(Engine::Ease::InBack);
    _fader.FadeTo(0, 0.15f, 0.15f);
    if (_collider) _collider->SetEnabled(false);
}

void CatBubbleDummy::SetText(const std::string& text) {
    if (_text) _text->SetText(text);
}

const std::string& CatBubbleDummy::Text() const { return _text ? _text->text() : Empty; }

// --- the mission requirement bubble ---

void CatMissionRequirementBubble::Inject(Engine::InjectContext& context) {
    // Both services are optional; Init tests them before use.
    _questProvider = context.TryResolve<GameServices::QuestProvider>();
    _userData = context.TryResolve<GameModels::UserData>();
}

void CatMissionRequirementBubble::Init(CatBubbleType, WorldObjects::CatActor* cat) {
    _catActor = cat;
    // Records whether Init was given a cat; _catActor is tested separately, because the cat can be
    // destroyed later.
    _hasCat = cat != nullptr;
    _catType = cat ? cat->Type() : GameBase::CatType::Normal;
    _candidates = GameBase::InteriorBitField(_catType);
    if (_questProvider) {
        // The required set names its own cat type, which selects the inventory and need not be the
        // type of the cat under the bubble. Owned interiors are filtered out only if the user
        // data, its repository and that cat's model are all found; otherwise the set stays whole.
        GameBase::InteriorBitField required = _questProvider->GetInProgressMissionRequirement();
        const GameModels::CatModel* model = nullptr;
        if (_userData && _userData->CatRepo && _userData->CatRepo->TryGet(required.CatType, model))
            required = model->InteriorInven.FilterOutOwned(required);
        _candidates = required;
    }
    PickIcon();
    // Forced, because _wasFlipped does not yet describe this cat.
    CheckFlip(true);
}

// Picks again each time the view is enabled, so the bubble can show another missing interior. With
// fewer than two candidates there is nothing to vary, and before Init there is no cat.
void CatMissionRequirementBubble::OnEnable() {
    if (!_hasCat || _candidates.Count() < 2) return;
    PickIcon();
    CheckFlip(true);
}

void CatMissionRequirementBubble::Update() { CheckFlip(false); }

void CatMissionRequirementBubble::PickIcon() {
    // Random needs a non-empty set. Without candidates the icon node keeps the sprite it has, at
    // first the chore icon from the template.
    if (_candidates.Count() == 0) {
        _shown.reset();
        return;
    }
    const int index = _candidates.BitField.Random();
    _shown = GameBase::InteriorKey(_candidates.CatType, static_cast<GameBase::InteriorIndex>(index));
    if (_iconImage) {
        std::shared_ptr<Engine::Sprite> sprite;
        // A thumbnail that fails to load leaves the sprite null, and that null is still set, so
        // the icon of an earlier pick does not stay under the new key.
        try {
            sprite = GameAsset::InteriorThumbnailRepo::Load(*_shown);
        } catch (const std::exception&) {
        }
        _iconImage->SetSprite(std::move(sprite));
    }
}

// The same test as in BubblePosition, so the body flips together with the bubble's offset.
bool CatMissionRequirementBubble::CatIsMirrored() const {
    auto* cat = _catActor.get();
    return cat && cat->transform()->lossyScale().x < 0;
}

void CatMissionRequirementBubble::CheckFlip(bool force) {
    if (!_hasCat || !_catActor) return;
    const bool flipped = CatIsMirrored();
    // Update comes here each frame, so the sprite is written only when the cat has turned; force
    // skips this test.
    if (!force && flipped == _wasFlipped) return;
    _wasFlipped = flipped;
    // The tail leans toward the side the cat faces.
    if (_body) _body->SetFlipX(flipped);
}

// Only fades, with no scale tween, unlike the other two views.
void CatMissionRequirementBubble::Hide() {
    _fader.FadeTo(0, 0.2f);
    if (_collider) _collider->SetEnabled(false);
}

// Reports a fixed type, as Init ignores the one it is given.
void CatMissionRequirementBubble::HandleTap() {
    if (_onTap) _onTap(CatBubbleType::MissionRequirement, _catType);
}

void CatBubbleViewHandle::SetTapHandler(TapHandler handler) {
    auto* v = _view.get();
    if (!v) return;
    // An empty handler is passed on as null. Wrapped in the lambda below it would look set, and a
    // tap would throw on calling it.
    if (!handler) {
        v->SetTapHandler(nullptr);
        return;
    }
    // The view keeps the lambda, so the handle is captured weakly: once its last owner lets go,
    // taps do nothing. This needs a handle owned by a shared_ptr, as Spawn makes it.
    std::weak_ptr<CatBubbleViewHandle> self = weak_from_this();
    v->SetTapHandler([self, handler = std::move(handler)](CatBubbleType type, GameBase::CatType cat) {
        if (auto handle = self.lock()) handler(*handle, type, cat);
    });
}

}  // namespace GameFeature::CatBubble
