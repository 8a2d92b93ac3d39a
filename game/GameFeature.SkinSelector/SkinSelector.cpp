/*
 * Runs the popup in which tower or nonogram skins are browsed, bought and chosen. A servant for
 * one kind of skin turns the tables, the inventory and the cat count into a list of models, and
 * the selector makes one cell for each. A clicked cell reports back, and the selector looks up its
 * model by index: a locked skin shows a hint bubble, an unowned one starts a purchase, an owned
 * one is selected and the popup closes. The cell's SkinIndex must therefore stay equal to the
 * model's place in the list. The provider loads the prefab and passes the servant in as an
 * injection argument, which has to happen before Awake.
 */
#include "GameFeature.SkinSelector/SkinSelector.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "Core/Exceptions.h"
#include "FrameworkScene/Audio/Taptic.h"
#include "FrameworkScene/FA.h"
#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/Noticer.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "FrameworkScene/SfxPlayer.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/NonogramSkinKey.h"
#include "GameBase/TowerSkinKey.h"
#include "GameData/SkinTables.h"
#include "GameData/Tables.h"
#include "GameData/Texts.h"
#include "GameModels/CatRepo.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/NonogramSkinInven.h"
#include "GameModels/TowerSkinInven.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "GameModels/Wallet.h"
#include "GameServices/Transactor.h"
#include "Localization/Formatter.h"
#include "Localization/TextKeys.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/Tasks.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/ScrollRect.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::SkinSelector {

using Keys = ::Localization::SkinSelector;

// --- events ---

void SkinEventLogger::Log(const std::string& suffix, const char* parameter, int skinKey) const {
    Framework::FA::Begin(_prefix + suffix).Add(parameter, static_cast<std::int32_t>(skinKey)).Log();
}

void SkinEventLogger::Log(const std::string& suffix) const { Framework::FA::Log(_prefix + suffix); }

// --- servants ---

SkinSelectorServantBase::SkinSelectorServantBase(Engine::InjectContext& context, std::string prefix)
    : _userData(context.TryResolve<GameModels::UserData>()),
      _userPref(context.TryResolve<GameModels::UserPref>()),
      _wallet(context.TryResolve<GameModels::Wallet>()),
      _transactor(context.TryResolve<GameServices::Transactor>()),
      _logger(std::move(prefix)) {
    // Falls back to the user data's own wallet when the container offers none. Everything here is
    // resolved as optional, so the methods below test for null.
    if (!_wallet && _userData) _wallet = _userData->Wallet;
}

SkinModel SkinSelectorServantBase::BuildModel(int index, int key, bool owned, GameBase::Gold price, int unlockCatCount, bool premium,
                                              bool badge) const {
    SkinModel m;
    m.SkinKey = key;
    m.SkinIndex = index;
    m.Price = price;
    m.UnlockCatCount = unlockCatCount;
    m.IsPremium = premium;
    const int cats = _userData ? _userData->CatRepo->Count() : 0;
    // Ownership wins over the cat count, so an owned skin never locks again. With a requirement of
    // 5, a player with 3 cats sees an unowned skin as locked, and with 5 as unlocked. Without user
    // data the count is 0, which unlocks only skins that require no cats.
    m.OwnState = owned ? SkinOwnState::Owned : cats >= unlockCatCount ? SkinOwnState::UnlockedUnowned : SkinOwnState::Locked;
    // True only for a skin that can be bought right now; a locked or owned skin is never
    // purchasable, whatever the wallet holds.
    m.IsPurchasable = m.OwnState == SkinOwnState::UnlockedUnowned && _wallet && _wallet->Affordable(price);
    m.IsNotiBadgeActive = badge;
    return m;
}

int SkinSelectorServant_TowerSkin::SelectedSkinKey() const {
    // Without preferences the key reads as 0, and the setter below drops its value silently.
    return _userPref ? static_cast<int>(_userPref->SelectedTowerSkinKey.Get()) : 0;
}

void SkinSelectorServant_TowerSkin::SetSelectedSkinKey(int key) {
    if (_userPref) _userPref->SelectedTowerSkinKey.Set(static_cast<GameBase::TowerSkinKey>(key));
}

bool SkinSelectorServant_TowerSkin::TransactPurchase(int key) {
    const auto skin = static_cast<GameBase::TowerSkinKey>(key);
    const auto& row = GameData::Tables::TowerSkin()[skin];
    // The wallet is checked again although the selector has done so, because the balance may have
    // changed while the player was answering the question. On failure no transaction is started.
    if (!_transactor || !_wallet || !_wallet->Affordable(row.Price())) {
        Log.Error("금화가 부족하거나 거래를 시작할 수 없습니다: " + GameBase::TowerSkinKeyUtils::ToStringFast(skin));
        return false;
    }
    return _transactor->ExecuteTowerSkinPurchase(skin);
}

std::vector<SkinModel> SkinSelectorServant_TowerSkin::BuildSkinModels() const {
    std::vector<SkinModel> models;
    const auto& table = GameData::Tables::TowerSkin();
    int index = 0;
    for (auto key : GameBase::TowerSkinKeyUtils::All) {
        const auto& row = table[key];
        const bool owned = _userData && _userData->TowerSkinInven->Has(key);
        // The index counts up with the list, so it equals the model's position and the selector
        // can use it to find the model again. Tower skins never carry a badge.
        models.push_back(BuildModel(index++, static_cast<int>(key), owned, row.Price(), row.UnlockCatCount,
                                    GameBase::TowerSkinKeyUtils::IsPremium(key), false));
    }
    return models;
}

int SkinSelectorServant_NonogramSkin::SelectedSkinKey() const {
    return _userPref ? static_cast<int>(_userPref->NonogramGame.SelectedSkinKey()) : 0;
}

void SkinSelectorServant_NonogramSkin::SetSelectedSkinKey(int key) {
    if (_userPref) _userPref->NonogramGame.SetSelectedSkinKey(static_cast<GameBase::NonogramSkinKey>(key));
}

bool SkinSelectorServant_NonogramSkin::TransactPurchase(int key) {
    const auto skin = static_cast<GameBase::NonogramSkinKey>(key);
    const auto& row = GameData::Tables::NonogramSkin()[skin];
    if (!_transactor || !_wallet || !_wallet->Affordable(row.Price())) {
        Log.Error("금화가 부족하거나 거래를 시작할 수 없습니다: " + GameBase::NonogramSkinKeyUtils::ToStringFast(skin));
        return false;
    }
    return _transactor->ExecuteNonogramSkinPurchase(skin);
}

std::vector<SkinModel> SkinSelectorServant_NonogramSkin::BuildSkinModels() const {
    std::vector<SkinModel> models;
    const auto& table = GameData::Tables::NonogramSkin();
    int index = 0;
    // Cells appear in the sequence of Ordered, so a skin's index need not equal its key; code that
    // looks up a model has to use the index.
    for (auto key : GameBase::NonogramSkinKeyUtils::Ordered) {
        const auto& row = table[key];
        const bool owned = _userData && _userData->NonogramSkinInven->Has(key);
        // Only this one skin is advertised, and only until it is owned.
        const bool badge = key == GameBase::NonogramSkinKey::SkyNight && !owned;
        models.push_back(BuildModel(index++, static_cast<int>(key), owned, row.Price(), row.UnlockCatCount,
                                    GameBase::NonogramSkinKeyUtils::IsPremium(key), badge));
    }
    return models;
}

// --- one cell ---

namespace {
// Both overloads accept null, so optional template parts need no test at the call. The component
// version switches the whole object the component sits on.
void SetActive(Engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}
void SetActive(Engine::Component* c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}
}  // namespace

// The three buttons lead to the same OnClick, and the selector decides from the model what a click
// means. The cell and select buttons ignore clicks on the skin already in use, so it is not
// selected a second time.
void SkinCell::Awake() {
    Engine::Ref<SkinCell> self(this);
    if (_cellButton)
        _cellButton->onClick.AddListener([self] {
            if (self && !self->IsSelected() && self->OnClick) self->OnClick(self.get());
        });
    if (_purchaseButton)
        _purchaseButton->onClick.AddListener([self] {
            if (self && self->OnClick) self->OnClick(self.get());
        });
    if (_selectButton)
        _selectButton->onClick.AddListener([self] {
            if (self && !self->IsSelected() && self->OnClick) self->OnClick(self.get());
        });
}

// The selected state is not stored separately: the visible group is the state. A cell without that
// group never counts as selected.
bool SkinCell::IsSelected() const { return _selectedGroup && _selectedGroup->activeSelf(); }

void SkinCell::LoadContents(const SkinModel& model, bool selected) {
    _skinKey = model.SkinKey;
    _skinIndex = model.SkinIndex;
    const bool locked = model.OwnState == SkinOwnState::Locked;
    SetActive(_lockedGroup, locked);
    SetActive(_unlockedGroup, !locked);
    SetActive(_selectedGroup, selected);
    // At most one of the two buttons shows: select for an owned skin that is not in use, purchase
    // for an unlocked one not yet owned. A locked cell has neither.
    SetActive(_selectButton, model.OwnState == SkinOwnState::Owned && !selected);
    SetActive(_purchaseButton, model.OwnState == SkinOwnState::UnlockedUnowned);
    if (!locked) {
        if (_skinIcon && _skinIconCollection)
            if (auto sprite = _skinIconCollection->At(model.SkinKey)) _skinIcon->SetSprite(sprite);
    } else if (_config) {
        // Premium and ordinary skins have different locked looks. A scheme without a lock sprite
        // leaves the template's icon in place.
        const auto& scheme = _config->GetCellScheme(model.IsPremium);
        if (_lockedIcon && scheme.LockSprite) _lockedIcon->SetSprite(scheme.LockSprite);
        SetActive(_lockedRibbon, scheme.RibbonOn);
    }
    if (model.OwnState == SkinOwnState::UnlockedUnowned) {
        // A price of zero shows the free text in place of the number, and such a skin is later
        // bought without a question.
        const bool free = model.Price == GameBase::Gold::Zero;
        SetActive(_priceText, !free);
        SetActive(_freeText, free);
        if (_priceText && !free) _priceText->SetText(std::to_string(model.Price.Raw()));
        SetPurchasableLook(model.IsPurchasable);
    }
    SetActive(_notiBadge, model.IsNotiBadgeActive);
}

// Used when the cell is filled and again after a purchase has lowered the balance. It changes only
// the button's look: an unaffordable skin can still be clicked, and the selector then tells the
// player that the gold is short.
void SkinCell::SetPurchasableLook(bool purchasable) {
    if (!_purchaseButton) return;
    auto* image = dynamic_cast<Engine::Image*>(_purchaseButton->targetGraphic());
    if (!image) return;
    image->SetPixelsPerUnitMultiplier(purchasable ? 2.3f : 1.0f);
    // Null clears the override and brings back the image's own sprite.
    image->SetOverrideSprite(purchasable ? nullptr : _purchaseButtonBrown);
}

void SkinCell::PlaySelectionChange(bool selected) {
    if (selected) {
        SetActive(_selectedGroup, true);
        SetActive(_selectButton, false);
        if (_selectedGroup) {
            if (auto* check = _selectedGroup->transform()->Find("@CheckMark")) {
                // The starting values are set before the tweens, which run from the current ones.
                // The mark shrinks from double size in 0.4 seconds and is fully opaque after 0.2,
                // halfway through.
                check->SetLocalScale({2, 2, 1});
                Engine::DOScale(*check, 1.0f, 0.4f).SetEase(Engine::Ease::OutBack);
                if (auto* image = check->gameObject()->GetComponent<Engine::Image>()) {
                    auto color = image->color();
                    color.a = 0;
                    image->SetColor(color);
                    Engine::DOFade(*image, 1.0f, 0.2f);
                }
            }
        }
        HideBadge();
    } else {
        SetActive(_selectedGroup, false);
        // The cell that loses the selection gets its select button back, but only if it is
        // unlocked.
        SetActive(_selectButton, _unlockedGroup && _unlockedGroup->activeSelf());
    }
}

// Swaps the purchase button for the select button. Buying does not select the skin, and a badge
// stays until the skin is chosen.
void SkinCell::ShowAsOwned() {
    SetActive(_selectButton, true);
    SetActive(_purchaseButton, false);
}

void SkinCell::HideBadge() { SetActive(_notiBadge, false); }

// --- the selector ---

void SkinSelector::Inject(Engine::InjectContext& context) {
    // The system container's services come first, and the direct lookups below fill only what is
    // still missing.
    if (auto system = context.TryResolve<Framework::SystemContainer>()) {
        _inputLock = system->InputLock;
        _globalPopupOpener = system->GlobalPopupOpener;
    }
    if (!_inputLock) _inputLock = context.TryResolve<Framework::InputLock>();
    if (!_globalPopupOpener) _globalPopupOpener = context.TryResolve<Framework::GlobalPopupOpener>();
    _displayValues = context.TryResolve<GameModels::DisplayValues>();
    _wallet = context.TryResolve<GameModels::Wallet>();
    if (!_wallet)
        if (auto user = context.TryResolve<GameModels::UserData>()) _wallet = user->Wallet;
    // The servant arrives as an argument of this one popup, since it decides which kind of skin is
    // shown.
    if (auto servant = context.Args().Find<ISkinSelectorServant>()) _servant = servant;
}

void SkinSelector::Awake() {
    SetActive(_lockedBubble, false);
    // Leaving here keeps _opened false, so OnDestroy logs no closing event for a popup that never
    // logged an opening.
    if (!_servant) {
        Log.Error("서번트가 없습니다");
        return;
    }
    _opened = true;
    const int current = _servant->SelectedSkinKey();
    _servant->Logger().Log("_PopupOpen", "CurrentSkinKey", current);
    _skinModels = _servant->BuildSkinModels();
    Engine::Ref<SkinSelector> self(this);
    constexpr int Columns = 3;
    constexpr float CellWidth = 280, CellHeight = 330, Gap = 20;
    for (const SkinModel& model : _skinModels) {
        if (!_cellPrefab || !_root) break;
        auto* cell = Engine::Instantiate<SkinCell>(*_cellPrefab, _root);
        if (!cell) continue;
        cell->gameObject()->SetName(std::to_string(model.SkinKey));
        if (auto* rt = cell->gameObject()->rectTransform()) {
            // Index 4 gives column 1 and row 1: x is 0 and y is -(20 + 165) - 350 = -535. Index 0
            // gives x -300 and y -185. The (col - 1) centres the grid, which holds only for three
            // columns.
            const int col = model.SkinIndex % Columns, row = model.SkinIndex / Columns;
            rt->SetAnchorMin({0.5f, 1});
            rt->SetAnchorMax({0.5f, 1});
            rt->SetAnchoredPosition({(col - 1) * (CellWidth + Gap), -(Gap + CellHeight / 2) - row * (CellHeight + Gap)});
        }
        cell->LoadContents(model, model.SkinKey == current);
        cell->OnClick = [self](SkinCell* c) {
            if (self) self->HandleClick(c);
        };
    }
    if (auto* content = dynamic_cast<Engine::RectTransform*>(_root)) {
        // Rounds up, so a part-filled row counts in full: 7 skins make (7 + 2) / 3 = 3 rows and a
        // height of 20 + 3 * 350 = 1070. Without this the scroll area would not match the cells.
        const int rows = (static_cast<int>(_skinModels.size()) + Columns - 1) / Columns;
        content->SetSizeDelta({content->sizeDelta().x, Gap + rows * (CellHeight + Gap)});
    }
    // The cells were added after the bubble was made, so it moves to the end of its siblings;
    // otherwise cells under the same parent would be drawn over it.
    if (_lockedBubble) _lockedBubble->transform()->SetAsLastSibling();
}

std::vector<SkinCell*> SkinSelector::Cells() const {
    std::vector<SkinCell*> cells;
    if (!_root) return cells;
    // Children without a SkinCell are passed over, so other objects may share the root.
    for (int i = 0; i < _root->childCount(); ++i)
        if (auto* cell = _root->GetChild(i)->gameObject()->GetComponent<SkinCell>()) cells.push_back(cell);
    return cells;
}

SkinCell* SkinSelector::CellOf(int key) const {
    for (auto* cell : Cells())
        if (cell->SkinKey() == key) return cell;
    return nullptr;
}

void SkinSelector::HandleClick(SkinCell* cell) {
    // Guards the lookup below against a null cell or an index outside the model list.
    if (!cell || cell->SkinIndex() < 0 || cell->SkinIndex() >= static_cast<int>(_skinModels.size())) return;
    const SkinModel& model = _skinModels[cell->SkinIndex()];
    switch (model.OwnState) {
        case SkinOwnState::Locked: {
            Framework::Taptic::Impact(Framework::ImpactFeedback::Light);
            if (!_lockedBubble) return;
            // Switched off first, so that a bubble already open over another cell is activated
            // afresh at the new place with the new text.
            _lockedBubble->SetActive(false);
            _lockedBubble->transform()->SetPosition(cell->transform()->position());
            if (auto* text = _lockedBubble->GetComponentInChildren<Engine::Text>(true))
                text->SetText(Localization::Formatter::Format(GameData::Texts::Get(Keys::Bubble_Locked), std::to_string(model.UnlockCatCount)));
            _lockedBubble->SetActive(true);
            // Remembers where the list stood, so that Update can tell when the player scrolls
            // away.
            if (_scrollRect && _scrollRect->content()) _lockedBubblePopScrollContentY = _scrollRect->content()->anchoredPosition().y;
            return;
        }
        case SkinOwnState::UnlockedUnowned:
            Framework::Taptic::Selection();
            PurchaseAsync(cell).Forget();
            return;
        case SkinOwnState::Owned:
            Framework::Taptic::Selection();
            SelectAsync(model.SkinKey).Forget();
            return;
    }
}

void SkinSelector::RaiseSelect(int key) {
    // Both hooks are optional and receive the same key; the second takes it as a NonogramSkinKey.
    if (GameServices::ISkinSelector::OnSelect) GameServices::ISkinSelector::OnSelect(key);
    if (GameFeature::NonogramGame::ISkinSelector::OnSelect)
        GameFeature::NonogramGame::ISkinSelector::OnSelect(static_cast<GameBase::NonogramSkinKey>(key));
}

Engine::Task<void> SkinSelector::SelectAsync(int key) {
    // The popup may be destroyed during either wait, so after them it is reached only through this
    // Ref.
    Engine::Ref<SkinSelector> self(this);
    // Has to be read before the new key is stored, or the cell that loses the selection could not
    // be found by its key.
    const int previous = _servant->SelectedSkinKey();
    _servant->SetSelectedSkinKey(key);
    if (auto* clicked = CellOf(key)) clicked->HideBadge();
    auto inputLock = _inputLock;  // outlives the scope below
    // Blocks input from here until just before the popup closes, so no second click can start
    // while the change is shown.
    std::optional<Framework::InputLock::LockScope> lock;
    if (inputLock) lock.emplace(inputLock->Lock());
    for (auto* cell : Cells()) {
        if (cell->SkinKey() == key) cell->PlaySelectionChange(true);
        else if (cell->IsSelected() || cell->SkinKey() == previous) cell->PlaySelectionChange(false);
    }
    _servant->Logger().Log("_SkinSelected", "TargetSkinKey", key);
    // Listeners hear of the new skin after 0.1 seconds. The further 0.4 bring the total to 0.5,
    // enough for the check mark's 0.4 second animation to finish before the popup leaves.
    co_await Engine::Delay(0.1);
    if (self) self->RaiseSelect(key);
    co_await Engine::Delay(0.4);
    lock.reset();
    // Must come before the exit, so that this automatic close does not play the usual closing
    // sound.
    Framework::PopupSfxPlayBehaviour::SuppressPlayCloseForAMoment();
    if (self) Framework::PopupExitUtils::ExitNearestPopup(self->gameObject());
}

// Answers whether the purchase may go ahead. The model is taken by value because the coroutine
// waits for the player and must not depend on the caller's copy. A free skin passes without a
// question.
Engine::Task<bool> SkinSelector::ConfirmAsync(SkinModel model) {
    if (model.Price == GameBase::Gold::Zero) co_return true;
    if (!_wallet || !_wallet->Affordable(model.Price)) {
        Framework::Taptic::Notification(Framework::NotificationFeedback::Warning);
        if (_globalPopupOpener) Framework::GlobalPopupOpenerUtils::Alert_Ok(*_globalPopupOpener, GameData::Texts::Get(Keys::Popup_NotEnoughGoldCan));
        co_return false;
    }
    // With no way to ask, the answer counts as no, and a priced skin is never bought unasked.
    if (!_globalPopupOpener) co_return false;
    auto& ask = Framework::GlobalPopupOpenerUtils::Notice_YesNo(*_globalPopupOpener, GameData::Texts::Get(Keys::Popup_AskPurchaseSkin));
    ask.SetYesTextAsDefault().SetNoTextAsDefault();
    auto answer = ask.WaitForInputAsync();
    const bool yes = co_await answer;
    co_return yes;
}

Engine::Task<void> SkinSelector::PurchaseAsync(SkinCell* cell) {
    Engine::Ref<SkinSelector> self(this);
    Engine::Ref<SkinCell> cellRef(cell);
    // A copy of the pointer, usable after the wait even if the selector is gone.
    auto servant = _servant;
    const int index = cell->SkinIndex();
    // Copied for the same reason. The index is kept beside it to update the stored model later.
    const SkinModel model = _skinModels[index];
    // Logged before the question, so attempts that are cancelled or too expensive count as well.
    servant->Logger().Log("_SkinPurchaseAttempt", "TargetSkinKey", model.SkinKey);
    auto confirming = ConfirmAsync(model);
    const bool confirmed = co_await confirming;
    // If the popup vanished while the question was open, nothing is bought, even after a yes.
    if (!confirmed || !self) co_return;
    if (!servant->TransactPurchase(model.SkinKey)) {
        // Refused: nothing was bought, so nothing is shown as bought.
        Log.Error("스킨 구매 거래가 거절되었습니다: " + std::to_string(model.SkinKey));
        co_return;
    }
    if (self->_displayValues) self->_displayValues->SyncGold(false);
    Framework::Noticer::Show(GameData::Texts::Get(Keys::Notice_PurchaseCompleted));
    Framework::SfxPlayer::SafePlay("Sfx_PurchaseSuccess");
    // HandleClick chooses its action from this stored state, so the next click on the cell selects
    // the skin instead of buying it again.
    self->_skinModels[index].OwnState = SkinOwnState::Owned;
    self->_skinModels[index].IsPurchasable = false;
    if (cellRef) cellRef->ShowAsOwned();
    for (auto* other : self->Cells()) {
        SkinModel& m = self->_skinModels[other->SkinIndex()];
        // The purchase may have put other skins out of reach. With 100 gold and skins at 60 and
        // 50, buying the first leaves 40, and the second turns to the unaffordable look. The loop
        // only takes that look away and never gives it back.
        if (m.IsPurchasable && self->_wallet && !self->_wallet->Affordable(m.Price)) {
            m.IsPurchasable = false;
            other->SetPurchasableLook(false);
        }
    }
    servant->Logger().Log("_SkinPurchased", "TargetSkinKey", model.SkinKey);
}

void SkinSelector::Update() {
    if (!_lockedBubble || !_lockedBubble->activeSelf() || !_scrollRect || !_scrollRect->content()) return;
    // Hides the bubble once the list has moved more than 5 units either way, since the bubble no
    // longer points at its cell. Smaller shifts are tolerated.
    if (std::abs(_scrollRect->content()->anchoredPosition().y - _lockedBubblePopScrollContentY) > 5) _lockedBubble->SetActive(false);
}

void SkinSelector::OnDestroy() {
    // Pairs with the opening event in Awake.
    if (_opened && _servant) _servant->Logger().Log("_PopupClosed");
}

// --- the provider ---

void SkinSelectorPopupProvider::SetUp(Engine::DiContainer& container) {
    // Held weakly, so the provider does not prolong the container's life. The container itself
    // must be owned by a shared_ptr, or the lock in ProvideAsync fails.
    _container = container.weak_from_this();
    // A servant made from an earlier container holds that container's services, so the next
    // opening makes a new one.
    _servant.reset();
}

Engine::Task<Engine::GameObject*> SkinSelectorPopupProvider::ProvideAsync(const Engine::InjectArgs&) {
    auto load = Engine::Addressables::LoadAssetAsync<Engine::Prefab>(_address);
    std::shared_ptr<Engine::Prefab> prefab = co_await load;
    // Locked only after the load, because the container may disappear while the prefab is loading.
    auto container = _container.lock();
    if (!container) throw Core::InvalidOperationException("The skin selector's container is gone.");
    // Made at the first opening and reused by later ones until SetUp runs again.
    if (!_servant) _servant = _makeServant(*container);
    // The caller's own arguments are not used; the servant is the one argument passed on, and the
    // selector's Inject looks it up by its interface.
    co_return Framework::PopupUtils::InstantiatePopupOnStage(*prefab, container.get(), Engine::InjectArgs::Of(_servant));
}

}  // namespace GameFeature::SkinSelector
