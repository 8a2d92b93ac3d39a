/*
 * Connects the gift giving and pouch reward screens to the tower's cats, cameras, popups and
 * transactions. GiftGiveActivityServant finds the cat nearest to a HUD point, then applies the
 * gift and passes the resulting pouch count to the popup opener. PouchRewardPopupServant serves
 * that popup, with money display, commit and an input hold around the effect. The installer
 * registers the templates and binds both servants. Many services are optional, and each method
 * decides whether a missing one is logged, replaced or an error.
 */
#include "TowerScene/TowerGiftGiveAdapters.h"

#include "Core/Exceptions.h"
#include "CoreScene/CameraExtensionMethods.h"
#include "CoreScene/CameraRegistry.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/CatType.h"
#include "GameData/GiftTable.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "GameFeature.GiftGive/PouchRewardTemplates.h"
#include "GameModels/CatFavoriteRegistry.h"
#include "GameModels/DisplayValues.h"
#include "GameServices/Transactor.h"
#include "WorldObjects/TowerActor.h"
#include "engine/DI/DiContainer.h"

namespace TowerScene {

// --- giving ---

GiftGiveActivityServant::GiftGiveActivityServant(Services services) : _s(std::move(services)) {}

namespace {

// Everything here is optional, so construction succeeds in a scene that lacks some of it. A bound
// pouch opener wins; otherwise one is built around the general PopupOpener, and with neither the
// field stays null and ProcessAfterGiftGive logs an error.
GiftGiveActivityServant::Services ServicesFrom(Engine::InjectContext& context) {
    GiftGiveActivityServant::Services s;
    s.Cats = context.TryResolve<WorldObjects::ICatActorProvider>();
    s.Favorites = context.TryResolve<GameModels::CatFavoriteRegistry>();
    s.PouchRewardPopupOpener = context.TryResolve<IPouchRewardPopupOpener>();
    if (!s.PouchRewardPopupOpener)
        if (auto opener = context.TryResolve<Framework::PopupOpener>())
            s.PouchRewardPopupOpener = std::make_shared<PouchRewardPopupOpener>(std::move(opener));
    s.CatBubbleManager = context.TryResolve<GameFeature::CatBubble::CatBubbleManager>();
    return s;
}

}  // namespace

GiftGiveActivityServant::GiftGiveActivityServant(Engine::InjectContext& context) : _s(ServicesFrom(context)) {}

// A missing provider, an unknown cat and a destroyed actor all end in the same exception, so a
// returned position belongs to a live actor.
Engine::Vector2 GiftGiveActivityServant::GetCatPosition(GameBase::CatType cat) {
    WorldObjects::CatActor* actor = _s.Cats ? (*_s.Cats)[cat] : nullptr;
    if (!actor || actor->IsDestroyed()) throw Core::KeyNotFoundException("No cat actor for " + GameBase::CatTypeUtils::ToStringFast(cat));
    return actor->Position();
}

// Returns false only when the point lies outside the vertical band, and then leaves both output
// arguments untouched. A missing camera or a scene without cats throws instead.
bool GiftGiveActivityServant::GetNearestCat(Engine::Vector2 hudPosition, GameBase::CatType& cat, Engine::Vector2& catHudPosition) {
    Engine::Camera* hud = Core::CameraRegistry::HUD();
    Engine::Camera* world = Core::CameraRegistry::World();
    if (!hud || !world) throw Core::InvalidOperationException("Finding a cat needs both the world and the HUD camera.");
    // The HUD and the world have separate cameras, so their coordinates cannot be compared
    // directly. The viewport position is the common ground: HUD to viewport here, then viewport to
    // world below.
    const Engine::Vector2 viewport = Core::CameraExtensionMethods::WorldToViewportPoint2(*hud, hudPosition);
    if (viewport.y < ViewportMinY || viewport.y > ViewportMaxY) return false;
    const Engine::Vector3 target = world->ViewportToWorldPoint({viewport.x, viewport.y, 0});

    WorldObjects::CatActor* nearest = nullptr;
    Engine::Vector2 nearestHead{};
    float best = 0;
    if (_s.Cats)
        for (WorldObjects::CatActor* actor : _s.Cats->Enumerate()) {
            if (!actor || actor->IsDestroyed()) continue;
            const Engine::Vector2 p = actor->Position();
            // Distance is measured to the head, CatHeadOffsetY above the actor's position, and the
            // same point is what the caller gets back.
            const Engine::Vector2 head{p.x, p.y + CatHeadOffsetY};
            const float dx = head.x - target.x, dy = head.y - target.y;
            // The squared distance gives the same order without a square root: offsets of (3, 4)
            // and (0, 6) give 25 and 36, so the first cat wins.
            const float d = dx * dx + dy * dy;
            // Testing nearest first lets the first live cat in, since best starts at 0 and no
            // distance could beat that.
            if (nearest && d >= best) continue;  // the first of equals stays
            nearest = actor;
            nearestHead = head;
            best = d;
        }
    // Also reached when there is no cat provider or when all the actors are destroyed.
    if (!nearest) throw Core::InvalidOperationException("고양이가 한마리도 없습니다.");
    cat = nearest->Type();
    // The search ran in world space, so the head is converted back to the HUD's space for the
    // caller.
    catHudPosition = Core::CameraExtensionMethods::WorldToWorldPoint2(*hud, *world, nearestHead);
    return true;
}

void GiftGiveActivityServant::ProcessAfterGiftGive(const GameData::GiftInfo& gift, GameBase::CatType cat) {
    GameModels::CatFavoriteRegistry scratch;
    // Without a bound registry a local one is used: the pouch count is still worked out, but
    // anything recorded in it is lost on return. The gift is applied before the opener is checked,
    // so a missing popup does not undo it.
    const int pouchCount = GiftGiveRules::GiveGift(_s.Favorites ? *_s.Favorites : scratch, gift, cat);
    if (!_s.PouchRewardPopupOpener) {
        Logger.Error("No pouch popup opener: the pouches are not shown.");
        return;
    }
    // Not awaited: a failed opening reaches the handler of unobserved task failures.
    _s.PouchRewardPopupOpener->OpenAsync(cat, pouchCount).Forget();
}

void GiftGiveActivityServant::ShowCatSpeechBubble(GameBase::CatType cat, const std::string& text, float duration) {
    if (!_s.CatBubbleManager) {
        Logger.Warning("No bubble manager: the cat's speech is not shown.");
        return;
    }
    (void)_s.CatBubbleManager->ShowSpeechBubbleImmediate(cat, text, duration);
}

// --- pouches ---

PouchRewardPopupServant::PouchRewardPopupServant(std::shared_ptr<GameModels::DisplayValues> displayValues,
                                                 std::shared_ptr<GameServices::Transactor> transactor,
                                                 std::shared_ptr<Framework::InputLock> inputLock)
    : _displayValues(std::move(displayValues)), _transactor(std::move(transactor)), _inputLock(std::move(inputLock)) {}

// Only the transactor is mandatory here; the display values and the input lock may be absent, and
// the methods that use them test for that.
PouchRewardPopupServant::PouchRewardPopupServant(Engine::InjectContext& context)
    : PouchRewardPopupServant(context.TryResolve<GameModels::DisplayValues>(), context.Resolve<GameServices::Transactor>(),
                              context.TryResolve<Framework::InputLock>()) {}

// Only gold moves a displayed amount. Tokens and pencils are accepted and ignored, while a value
// outside the enum's cases throws.
void PouchRewardPopupServant::IncreaseDisplayingMoney(GameBase::CurrencyType currencyType) {
    switch (currencyType) {
        case GameBase::CurrencyType::Gold:
            if (_displayValues) _displayValues->IncreaseGold();
            return;
        case GameBase::CurrencyType::GachaToken:
        case GameBase::CurrencyType::Pencil: return;
    }
    throw Core::ArgumentOutOfRangeException("currencyType", static_cast<int>(currencyType));
}

void PouchRewardPopupServant::CommitPouchReward(const GameBase::PouchReward& pouchReward) {
    // The pouch's transaction records nothing in this build: its begin opens none, so
    // there is nothing to end either.
    if (!_transactor || !_transactor->BeginPouchReward(pouchReward)) throw Core::InvalidOperationException("Transaction failed.");
}

Engine::Vector2 PouchRewardPopupServant::GetPuzzlePieceTweenViewportPosition(GameBase::CatType) {
    throw Core::NotSupportedException("The method or operation is not implemented.");
}

void PouchRewardPopupServant::BeforeEffect() {
    // A hold already taken is kept, so calling this twice still leaves a single lock for one
    // AfterEffect to release.
    if (_effectHold.IsHeld()) return;
    if (!_inputLock) {
        Logger.Warning("No input lock: the pouches' effect runs without holding input.");
        return;
    }
    _effectHold = _inputLock->Lock();
}

// Every path that ends the effect must come through here, because BeforeEffect leaves its lock in
// _effectHold.
void PouchRewardPopupServant::AfterEffect() { _effectHold.Dispose(); }

// --- installer ---

void GiftGiveActivityInstaller::InstallBindings(Engine::DiContainer& container) {
    // The popup templates can be registered only where a system container exists; the bindings
    // below do not depend on it.
    if (auto system = container.TryResolve<Framework::SystemContainer>()) PouchRewardTemplates::Register(system);
    // The favourites live with the running game only; nothing saves them.
    if (!container.HasBinding<GameModels::CatFavoriteRegistry>()) container.BindInstance(std::make_shared<GameModels::CatFavoriteRegistry>());
    // With bindServant off, the templates and the favourites registry are still set up, and only
    // the two servants are left out.
    if (!bindServant) return;
    container.BindInterfacesTo<GiftGiveActivityServant, IGiftGiveActivityServant>();
    container.BindInterfacesTo<PouchRewardPopupServant, IPouchRewardPopupServant>();
}

}  // namespace TowerScene
