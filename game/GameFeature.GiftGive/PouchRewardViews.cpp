/*
 * Shows a list of pouch rewards as pouches on a popup and brackets an opening effect with calls to
 * the servant. LayOut picks a layout by count, makes a pouch at each slot and has the catalog put
 * a reward view inside it. BeginEffect and EndEffect share one flag, so their servant calls stay
 * paired, also when the popup is destroyed in between.
 */
#include "GameFeature.GiftGive/PouchRewardViews.h"

#include "GameFeature.GiftGive/GiftGive.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Text.h"

void PouchRewardPresenter::SetAmount(std::optional<int> amount) {
    if (!_amountText) return;
    _amountText->gameObject()->SetActive(amount.has_value());
    if (amount) _amountText->SetText("X" + std::to_string(*amount));
}

void PouchRewardPresenter::SetIcon(std::shared_ptr<Engine::Sprite> sprite) {
    if (_icon) _icon->SetSprite(std::move(sprite));
}

PouchRewardPresenter* PouchRewardCatalog::Create(const GameBase::PouchReward& reward, Engine::Transform* parent) const {
    auto* view = Engine::Instantiate<PouchRewardPresenter>(_rewardViewTemplate, parent);
    if (!view) return nullptr;
    const std::optional<GameBase::CurrencyType> currency = reward.CurrencyType;
    if (currency) {
        // A currency without an icon in the list gives a null sprite instead of a read past its
        // end.
        const auto index = static_cast<size_t>(*currency);
        view->SetIcon(index < _currencyIcons.size() ? _currencyIcons[index] : nullptr);
    } else {
        view->SetIcon(_puzzlePieceIcon);
    }
    view->SetAmount(reward.Amount);
    return view;
}

// With 5 rewards the layout for 6 is used and its last slot stays empty.
Engine::Transform* PouchRewardPopup::LayoutFor(int count) const {
    if (count <= 2) return _layout2.get();
    if (count <= 4) return _layout4.get();
    return _layout6.get();
}

void PouchRewardPopup::LayOut(const std::vector<GameBase::PouchReward>& rewards) {
    _rewards = rewards;
    // The old pouches go at once, and with them the reward views, which are their children. Both
    // lists are emptied before the new layout is checked, so a missing layout or template leaves
    // no pouches.
    for (auto& pouch : _pouches)
        if (pouch) Engine::DestroyImmediate(pouch.get());
    _pouches.clear();
    _rewardViews.clear();
    Engine::Transform* layout = LayoutFor(static_cast<int>(rewards.size()));
    if (!layout || !_pouchTemplate.build) return;
    // Stops at the smaller of slots and rewards: 8 rewards on 6 slots show the first 6, though
    // _rewards keeps all 8.
    for (int i = 0; i < layout->childCount() && i < static_cast<int>(rewards.size()); ++i) {
        Engine::Transform* slot = layout->GetChild(i);
        Engine::GameObject* pouch = Engine::Instantiate(_pouchTemplate, _transformContainer ? _transformContainer.get() : transform());
        if (!pouch) continue;
        // The slot and the pouch have different parents, so the position is copied through
        // position() and not as a local one.
        pouch->transform()->SetPosition(slot->position());
        _pouches.emplace_back(pouch);
        // A null view is stored too, so that _rewardViews and _pouches keep the same length and
        // index.
        _rewardViews.emplace_back(_catalog ? _catalog->Create(rewards[static_cast<size_t>(i)], pouch->transform()) : nullptr);
    }
}

void PouchRewardPopup::Inject(Engine::InjectContext& context) {
    if (!_servant) _servant = context.TryResolve<IPouchRewardPopupServant>();
}

void PouchRewardPopup::BeginEffect() {
    if (_isEffectRunning || !_servant) return;
    // The flag is set after the call, so if BeforeEffect throws, no effect counts as running and
    // AfterEffect is not called for it.
    _servant->BeforeEffect();
    _isEffectRunning = true;
}

void PouchRewardPopup::EndEffect() {
    if (!_isEffectRunning) return;
    // Cleared before the servant is called, so an EndEffect from inside AfterEffect returns at
    // once.
    _isEffectRunning = false;
    if (_servant) _servant->AfterEffect();
}

void PouchRewardPopup::OnDestroy() { EndEffect(); }
