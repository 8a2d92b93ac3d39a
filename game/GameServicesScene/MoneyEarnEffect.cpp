#include "GameServicesScene/MoneyEarnEffect.h"

#include "Core/Exceptions.h"
#include "GameAsset/Catalogs.h"
#include "GameServicesScene/EarnEffect.h"
#include "GameUIBase/MoneyWidgets.h"
#include "engine/Tasks/FrameWaits.h"

namespace GameServices {

namespace {
std::shared_ptr<GameAsset::EarnEffectCatalog> Catalog() {
    auto catalog = GameAsset::EarnEffectCatalog::Instance();
    if (!catalog) throw Core::InvalidOperationException("the earn effect catalogue \"EarnEffectCatalog\" could not be loaded");
    return catalog;
}

// The widget on screen now; when that is the fallback widget, it is also held visible
// until the stream ends (its own timed hold of 1.92 s is shorter than a long stream).
TargetPositionProvider CurrentTarget(GameBase::CurrencyType currency, GameUIBase::FallbackVisibleScope* hold = nullptr) {
    GameUIBase::IMoneyWidget* widget = GameUIBase::MoneyWidgetRegistry::GetCurrentMoneyWidget(currency);
    if (hold) *hold = GameUIBase::FallbackVisibleScope(GameUIBase::MoneyWidgetRegistry::FallbackControllerOf(widget));
    return TargetPositionProvider::FromTransform(widget ? widget->EffectAnchor() : nullptr);
}
}  // namespace

MoneyEarnEffect::MoneyEarnEffect(std::shared_ptr<GameModels::DisplayValues> displayValues,
                                 std::shared_ptr<GameBase::PencilUpdateFlag> pencilUpdateFlag)
    : _displayValues(std::move(displayValues)), _pencilUpdateFlag(std::move(pencilUpdateFlag)) {}

Engine::Task<void> MoneyEarnEffect::PlayAsync(GameBase::Gold amount, Engine::Vector2 hudPosition, float moveDelay) {
    auto catalog = Catalog();
    auto values = _displayValues;
    // The target is chosen once, at the start (this may show the fallback widget).
    GameUIBase::FallbackVisibleScope hold;
    TargetPositionProvider target = CurrentTarget(GameBase::CurrencyType::Gold, &hold);
    ReachCallback increaseGold = [values](Engine::GameObject*, int, int) {
        if (values) values->IncreaseGold();
    };
    co_await EarnEffect::PlayWithArrivalAsync(catalog->GoldParticle, amount.Raw(), hudPosition, target, moveDelay,
                                              increaseGold, catalog->PangFx);
}

Engine::Task<void> MoneyEarnEffect::PlayAsync(GameBase::Pencil amount, Engine::Vector2 hudPosition, float moveDelay) {
    // Nothing would ever arrive to resume a pause for no pencils: take none.
    if (amount.Raw() <= 0) co_return;
    auto catalog = Catalog();
    auto values = _displayValues;
    // The pause is released by the last particle's arrival, or, if that never comes
    // (a failed or abandoned stream), when this task ends. The hold keeps the flag alive
    // for as long as any particle's callback can still release it.
    struct PauseHold {
        std::shared_ptr<GameBase::PencilUpdateFlag> Flag;  // destroyed after the scope
        GameBase::PencilUpdatePauseScope Scope;
        void Dispose() { Scope.Dispose(); }
    };
    auto pause = std::make_shared<PauseHold>();
    pause->Flag = _pencilUpdateFlag;
    if (pause->Flag) pause->Scope = pause->Flag->Pause();
    GameUIBase::FallbackVisibleScope hold;
    TargetPositionProvider target = CurrentTarget(GameBase::CurrencyType::Pencil, &hold);
    ReachCallback increasePencil = [values, pause](Engine::GameObject*, int count, int index) {
        if (values) values->IncreasePencil(GameBase::Pencil::One);
        if (index + 1 == count) pause->Dispose();
    };
    co_await EarnEffect::PlayWithArrivalAsync(catalog->PencilParticle, amount.Raw(), hudPosition, target, moveDelay,
                                              increasePencil, catalog->PangFx);
    pause->Dispose();
}

Engine::Task<void> MoneyEarnEffect::PlayAsync(const GameBase::Money& money, Engine::Vector2 hudPosition, float moveDelay) {
    switch (money.CurrencyType) {
        case GameBase::CurrencyType::Pencil: return PlayAsync(GameBase::Pencil(money.Amount), hudPosition, moveDelay);
        case GameBase::CurrencyType::Gold: return PlayAsync(GameBase::Gold(money.Amount), hudPosition, moveDelay);
        default: break;
    }
    throw Core::ArgumentOutOfRangeException("currencyType", static_cast<int>(money.CurrencyType));
}

Engine::Task<void> MoneyEarnEffect::SpawnAndMoveParticleAsync(GameBase::CurrencyType currency, Engine::Vector2 hudPosition,
                                                              float moveDuration, float moveDelay) {
    auto catalog = Catalog();
    const auto& particleTemplate = (*catalog)[currency];
    if (!particleTemplate) co_return;
    Engine::Ref<Engine::GameObject> particle(EarnEffect::InstantiateOneParticle(*particleTemplate, hudPosition));
    GameUIBase::FallbackVisibleScope hold;
    TargetPositionProvider target = CurrentTarget(currency, &hold);
    co_await Engine::Delay(moveDelay);
    co_await EarnEffect::MoveOneParticleAsync(particle, moveDuration, target, catalog->PangFx);
}

GameBase::PencilUpdatePauseScope MoneyEarnEffect::PausePencilUpdate() {
    if (!_pencilUpdateFlag) return {};
    return _pencilUpdateFlag->Pause();
}

void MoneyEarnEffect::ResumePencilUpdate() {
    if (_pencilUpdateFlag) _pencilUpdateFlag->Resume();
}

}  // namespace GameServices
