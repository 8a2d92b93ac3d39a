/*
 * Draws the achievement cards, carries a claim from the tap to the earn effect, and drives the HUD
 * button. The popup builds its sorted rows in Awake; the list view then asks CreateNew and Recycle
 * for cards, which LoadContents fills. A tap on the claim button goes through OnClaimReward to
 * HandleOnClaimReward, which reads the result out of the open transaction, ends it, and starts the
 * card's animation and then the earn effect. Cards are reused, so LoadContents has to reset
 * whatever an earlier row left behind. The HUD button meets the popup through the fulfilled
 * storage and the user data.
 */
#include "GameFeature.Achievement/AchievementPopup.h"

#include <algorithm>

#include "CoreScene/ListView.h"
#include "FrameworkScene/Audio/Taptic.h"
#include "FrameworkScene/FA.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/SfxPlayer.h"
#include "GameBase/FlagKey.h"
#include "GameBase/PencilUpdateFlag.h"
#include "GameData/Tables.h"
#include "GameFeature.Achievement/AchievementCardThemeTable.h"
#include "GameFeature.Achievement/AchievementChecker.h"
#include "GameFeature.Achievement/AchievementStampEffect.h"
#include "GameFeature.Achievement/AchievementUtils.h"
#include "GameFeature.Achievement/FulfilledAchievementStorage.h"
#include "GameModels/UserData.h"
#include "GameServices/Commands.h"
#include "GameServices/Transactor.h"
#include "GameServicesScene/AnalyticsParamFactory.h"
#include "GameUIBase/UiKit.h"
#include "engine/Core/FrameLoop.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Text.h"

namespace GameFeature::Achievement {

using GameBase::AchievementKey;
using GameBase::AchievementStage;
using GameData::AchievementConditionType;
using GameUIBase::Palette;
using F = GameServicesScene::AnalyticsParamFactory;
using Framework::FA;

namespace {

int StageNumber(AchievementStage stage) { return static_cast<int>(stage); }

}  // namespace

// --- card ---

Engine::Vector2 AchievementCard::CellPosition(bool five, int index) {
    // Centres the row of cells on x = 0. Five cells run from (0 - 2) * 150 = -300 to 300, three
    // from -210 to 210. The index is not checked; LoadCells also passes 3 and 4 for a three-stage
    // card, whose extra cells are switched off.
    const float spacing = five ? 150.0f : 210.0f;
    const int count = five ? 5 : 3;
    return {(static_cast<float>(index) - static_cast<float>(count - 1) / 2) * spacing, CellY};
}

// Hashes key and stage instead of drawing random numbers, so the falling stamp and the one left on
// the cell match, also after a reload. Unsigned arithmetic lets the products wrap. The angle lies
// in -30 to 29.7 degrees and the offsets in -1.5 to 1.48. Key 1 with stage 0 gives h = 673, 673 %
// 200 = 73 and an angle of -8.1; h2 is 667550, whose remainder of 50 gives an x offset of -0.5.
std::pair<float, Engine::Vector2> AchievementCard::StampTransform(AchievementKey key, AchievementStage stage) {
    const std::uint32_t h = (static_cast<std::uint32_t>(key) * 673u) ^ (static_cast<std::uint32_t>(stage) * 389u);
    const float angle = (static_cast<float>(h % 200u) - 100.0f) * 0.01f * 30.0f;
    const std::uint32_t h2 = (h * 991u) ^ h;
    const std::uint32_t h3 = (h2 * 991u) ^ h2;
    return {angle, {static_cast<float>(h2 % 150u) / 50.0f - 1.5f, static_cast<float>(h3 % 150u) / 50.0f - 1.5f}};
}

void AchievementCard::LoadContents(const GameData::AchievementInfo& row, AchievementStage stage, int currentValue,
                                   bool unlocked) {
    // The fields come first because the refresh methods below read them and take no arguments.
    _row = row;
    _theme = &(*_cardThemeTable)[row.CardThemeKey];
    _key = row.Key;
    _stage = stage;
    _currentValue = currentValue;
    _unlocked = unlocked;
    RefreshTitleAndConditionDesc();
    if (_conditionDescText) _conditionDescText->SetColor(_theme->ConditionDescColor);
    if (_cardImage) _cardImage->SetColor(_theme->CardColor);
    if (_progressSlotImage) _progressSlotImage->SetColor(Palette::Hex(0xFFFFFF, 0.8f));
    if (_progressBar) _progressBar->SetColor(_theme->ProgressBarColor);
    const bool gold = GameData::AchievementUtils::IsRewardGold(row.ConditionType);
    if (_rewardGold) _rewardGold->SetActive(gold);
    if (_rewardPencil) _rewardPencil->SetActive(!gold);
    // LoadCells has to run before RefreshProgress, since it sets _is5, which places the arrow.
    // RefreshProgress also has the last word on the reward icons set above: it hides both unless
    // the stage can be claimed.
    LoadCells();
    RefreshProgress();
    if (_lockedLayer) _lockedLayer->SetActive(!unlocked);
    // A bubble opened for an earlier row must not stay open on a reused card.
    if (_lockedBubble) _lockedBubble->SetActive(false);
}

void AchievementCard::LoadCells() {
    _is5 = _row.Is5;
    const int count = _row.StageCount();
    // Goes over all five cells even for three stages, because the card may have shown a five-stage
    // row before.
    for (int i = 0; i < 5; ++i) {
        const bool used = i < count;
        const auto index = static_cast<size_t>(i);
        if (_cells[index]) {
            _cells[index]->gameObject()->SetActive(used);
            _cells[index]->gameObject()->rectTransform()->SetAnchoredPosition(CellPosition(_is5, i));
            _cells[index]->SetColor(_theme->CellColor);
        }
        if (_cellIcons[index]) {
            if (auto sprite = GameUIBase::UiKit::Sprite(_theme->CellIcon)) _cellIcons[index]->SetSprite(sprite);
        }
        // Stages before the current one are stamped: at stage 2 these are cells 0 and 1. The
        // completed state is tested on its own and stamps each used cell, whatever number it has.
        const bool stamped = used && (GameBase::AchievementKeyUtils::IsAllCompleted(_stage) || i < StageNumber(_stage));
        if (_stamps[index]) {
            _stamps[index]->gameObject()->SetActive(stamped);
            if (stamped) SetCellToCompleted(i);
        }
    }
}

void AchievementCard::SetCellToCompleted(int stage) {
    const auto index = static_cast<size_t>(stage);
    if (!_stamps[index]) return;
    // The cell index is the number of the stage it stands for, so this gives the same lean and
    // offset that the claim's stamp effect used.
    const auto [angle, offset] = StampTransform(_key, static_cast<AchievementStage>(stage));
    const Engine::Vector2 cell = CellPosition(_is5, stage);
    auto* rt = _stamps[index]->gameObject()->rectTransform();
    rt->SetAnchoredPosition({cell.x + offset.x, cell.y + offset.y});
    rt->SetLocalEulerAngles({0, 0, angle});
    _stamps[index]->gameObject()->SetActive(true);
}

void AchievementCard::RefreshTitleAndConditionDesc() {
    if (_unlocked) {
        if (_titleText) _titleText->SetText(AchievementUtils::FormatTitleText(_key, _stage));
        if (_conditionDescText) _conditionDescText->SetText(AchievementUtils::FormatConditionText(_row, _stage));
    } else {
        if (_titleText) _titleText->SetText(AchievementUtils::FormatTitleTextAsLocked(_key));
        if (_conditionDescText) _conditionDescText->SetText(AchievementUtils::FormatConditionTextAsLocked(_row));
    }
}

// Puts the card in one of three states: nothing to do (completed or locked), in progress, or
// claimable. The two containers, the reward icons and the claim button are used without a test, so
// a template has to set them.
void AchievementCard::RefreshProgress() {
    const bool completed = GameBase::AchievementKeyUtils::IsAllCompleted(_stage);
    if (_progressSlotImage) _progressSlotImage->gameObject()->SetActive(!completed);
    if (_completedRibbon) _completedRibbon->SetActive(completed);
    const bool gold = GameData::AchievementUtils::IsRewardGold(_row.ConditionType);
    // Leaves before a cell or a goal is looked up, because a completed achievement has no current
    // stage to look them up for.
    if (completed || !_unlocked) {
        _progressOnGoingContainer->SetActive(false);
        _progressCompletedContainer->SetActive(false);
        if (_progressCellArrow) _progressCellArrow->gameObject()->SetActive(false);
        _rewardGold->SetActive(false);
        _rewardPencil->SetActive(false);
        _claimRewardButton->SetActive(false);
        return;
    }
    const Engine::Vector2 cell = CellPosition(_is5, StageNumber(_stage));
    if (_progressCellArrow) {
        _progressCellArrow->gameObject()->SetActive(true);
        _progressCellArrow->gameObject()->rectTransform()->SetAnchoredPosition({cell.x, CellY - 68});
    }
    const int goal = _row.GetGoalForStage(_stage);
    // The value does not start again after a claim; it is compared with the next goal. With a
    // value of 12 and goals of 5, 10 and 20, claiming the first stage makes the second claimable
    // at once, and the third then shows 12 / 20.
    if (_currentValue < goal) {
        _progressOnGoingContainer->SetActive(true);
        _progressCompletedContainer->SetActive(false);
        _claimRewardButton->SetActive(false);
        _rewardGold->SetActive(false);
        _rewardPencil->SetActive(false);
        if (_progressBar) {
            // A sliced bar as wide as the share reached (at least its rounded ends).
            const float share = goal > 0 ? std::clamp(static_cast<float>(_currentValue) / static_cast<float>(goal), 0.0f, 1.0f) : 0;
            auto* rt = _progressBar->gameObject()->rectTransform();
            // At 3 of 12 the share is 0.25, the width 147 and the x position (147 - 588) / 2 =
            // -220.5, which keeps the left end of a centred bar at -294 while it grows to the
            // right. A share of 0.01 would give 5.88 and is raised to 42; a share of 0 hides the
            // bar instead of showing that stub.
            const float width = std::max(ProgressBarHeight, ProgressBarWidth * share);
            rt->SetSizeDelta({width, ProgressBarHeight});
            rt->SetAnchoredPosition({(width - ProgressBarWidth) / 2, 0});
            _progressBar->gameObject()->SetActive(share > 0);
        }
        if (_progressText) _progressText->SetText(std::to_string(_currentValue) + " / " + std::to_string(goal));
        if (_progressCellArrow) _progressCellArrow->SetColor(_theme->ProgressBarColor);
    } else {
        _progressOnGoingContainer->SetActive(false);
        _progressCompletedContainer->SetActive(true);
        _rewardGold->SetActive(gold);
        _rewardPencil->SetActive(!gold);
        _claimRewardButton->SetActive(true);
        if (_progressCellArrow) _progressCellArrow->SetColor(Engine::Color(254 / 255.0f, 239 / 255.0f, 19 / 255.0f, 1));
    }
    Engine::FrameLoop::Main().RequestFrame();
}

void AchievementCard::HandleOnClickClaimReward() {
    Framework::Taptic::Impact(Framework::ImpactFeedback::Medium);
    // The card changes nothing itself: the popup decides whether the claim goes through and then
    // calls PlayClaimRewardAndAdvanceAsync.
    if (OnClaimReward) OnClaimReward(*this, _key, _stage);
}

void AchievementCard::HandleOnClickLockedLayer() {
    if (_lockedBubble) {
        // Closed first, so that a repeated tap opens the bubble anew instead of finding it open.
        _lockedBubble->SetActive(false);
        _lockedBubble->SetActive(true);
    }
    Framework::Taptic::Notification(Framework::NotificationFeedback::Warning);
}

// Moves _stage at once but redraws the card only after the stamp. The card can be destroyed or
// reused during the wait, so what is needed afterwards is kept in locals and the card is reached
// through self.
Engine::Task<Engine::Vector3> AchievementCard::PlayClaimRewardAndAdvanceAsync(AchievementStage newStage) {
    const Engine::Ref<AchievementCard> self(this);
    _claimRewardButton->SetActive(false);
    const AchievementKey key = _key;
    const AchievementStage oldStage = _stage;
    _stage = newStage;
    Engine::GameObject* target = _rewardGold->activeSelf() ? _rewardGold.get() : _rewardPencil.get();
    // Taken before the wait as the fallback start for the earn effect, in case the card no longer
    // shows this achievement by then.
    const Engine::Vector3 remembered = target->transform()->position();
    // The stamp comes down on the old stage's cell, leaning as the cell's stamp will.
    const int oldNumber = StageNumber(oldStage);
    // Without a template, or without a cell for the old stage, the stamp is left out and the claim
    // runs on with the same timing.
    if (_stampEffectTemplate.build && oldNumber >= 0 && oldNumber < static_cast<int>(_cells.size()) && _cells[static_cast<size_t>(oldNumber)]) {
        Engine::Transform* parent = _stampEffectParent ? _stampEffectParent.get() : transform();
        if (auto* fx = Engine::Instantiate<AchievementStampEffect>(_stampEffectTemplate, parent)) {
            const auto [angle, offset] = StampTransform(key, oldStage);
            Engine::Transform* cellTransform = _cells[static_cast<size_t>(oldNumber)]->transform();
            // The effect has another parent than the cell, so its place is handed over in world
            // space. Sending the offset through the cell's transform applies the card's scale to
            // it.
            fx->transform()->SetPosition(cellTransform->TransformPoint({offset.x, offset.y, 0}));
            fx->Play(angle);
        }
    }
    // Taps wait for the first 0.4 s of the stamp. The task keeps the lock alive: the
    // runtime may drop it after the popup and the framework's containers are gone.
    if (_inputLock) {
        // The lock is a parameter and not a capture: parameters are kept in the coroutine frame,
        // while captures would die with the lambda object at the end of this statement.
        [](std::shared_ptr<Framework::InputLock> lock) -> Engine::Task<void> {
            auto scope = lock->Lock();
            co_await Engine::Delay(0.4);
        }(_inputLock)
            .Forget();
    }
    // Twice as long as the input lock, so the list can be scrolled during the second half. That is
    // why the card is checked again below.
    co_await Engine::Delay(0.8);
    // Runs on its own, so the sound neither delays the result nor depends on the card still being
    // there.
    [] () -> Engine::Task<void> {
        co_await Engine::Delay(0.15);
        Framework::SfxPlayer::SafePlay("Sfx_Applause");
    }()
        .Forget();
    // A scrolled list may have reused the card for another achievement meanwhile.
    if (self && self->_key == key && self->gameObject()->activeInHierarchy()) {
        // The stamp goes on the old stage's cell, while the two refreshes read _stage, which
        // already holds the new one.
        self->SetCellToCompleted(StageNumber(oldStage));
        self->RefreshTitleAndConditionDesc();
        self->RefreshProgress();
        Engine::GameObject* now = self->_rewardGold->activeSelf() ? self->_rewardGold.get() : self->_rewardPencil.get();
        co_return now->transform()->position();
    }
    co_return remembered;
}

// --- popup ---

void AchievementPopup::Inject(Engine::InjectContext& context) {
    _userData = context.Resolve<GameModels::UserData>();
    _checker = context.Resolve<AchievementChecker>();
    _storage = context.Resolve<FulfilledAchievementStorage>();
    _transactor = context.Resolve<GameServices::Transactor>();
    // These two may be absent. Without the flag a pencil claim runs without a pause, and without
    // the effect nothing flies.
    _pencilUpdateFlag = context.TryResolve<GameBase::PencilUpdateFlag>();
    _earnEffect = context.TryResolve<IAchievementEarnEffect>();
}

bool AchievementPopup::IsAchievementHidden(AchievementConditionType type) const {
    switch (type) {
        case AchievementConditionType::NonogramSkinCount:
            // Both parts must hold to hide the row, so a third cat or a second skin is enough to
            // show it. The tower row below works alike, with the store flag in place of the cats.
            return _userData->CatRepo->Count() <= 2 && _userData->NonogramSkinInven->Count() == 1;
        case AchievementConditionType::TowerSkinCount:
            return _userData->FlagList->IsOff(GameBase::FlagKey::PencilStoreOpen) && _userData->TowerSkinInven->Count() == 1;
        default: return false;
    }
}

bool AchievementPopup::IsUnlocked(const GameData::AchievementInfo& row) const {
    if (row.ConditionType != AchievementConditionType::BoxInteriorCount) return true;
    // ConditionArgument is read as a cat type for this condition only, so the test above has to
    // come first.
    return _userData->CatRepo->Has(static_cast<GameBase::CatType>(row.ConditionArgument));
}

std::vector<GameData::AchievementInfo> AchievementPopup::BuildAchievementList() const {
    std::vector<GameData::AchievementInfo> list;
    for (const auto& row : _checker->Table()) {
        if (!IsAchievementHidden(row.ConditionType)) list.push_back(row);
    }
    const auto& repo = *_userData->AchievementRepo;
    // Unfinished rows come before completed ones, then fulfilled before unfulfilled, unlocked
    // before locked, and lower SortBy first. A fulfilled row with SortBy 9 thus stands above an
    // unfulfilled one with SortBy 1. Each test decides only when the two rows differ, which keeps
    // the order consistent for the sort, and full ties stay in table order.
    std::stable_sort(list.begin(), list.end(), [&](const GameData::AchievementInfo& a, const GameData::AchievementInfo& b) {
        const bool aDone = repo.IsAllCompleted(a.Key), bDone = repo.IsAllCompleted(b.Key);
        if (aDone != bDone) return bDone;
        const bool aFul = (*_storage)[a.Key], bFul = (*_storage)[b.Key];
        if (aFul != bFul) return aFul;
        const bool aUn = IsUnlocked(a), bUn = IsUnlocked(b);
        if (aUn != bUn) return aUn;
        return a.SortBy < b.SortBy;
    });
    return list;
}

void AchievementPopup::Awake() {
    // Built before the list view starts, because Recycle indexes into it. A claim does not sort it
    // again, so the cards keep their places.
    _list = BuildAchievementList();
    if (_listView) _listView->Initialize(static_cast<int>(_list.size()), AchievementCard::Height, this);
    // Both counts are taken over the whole table and not over _list, so hidden rows are part of
    // the total.
    _stampCount = _userData->AchievementRepo->CountStamps(_checker->Table());
    _totalStampCount = std::to_string(_checker->Table().CalculateTotalStampCount());
    RefreshTotal();
}

void AchievementPopup::OnEnable() {
    _stampGot = 0;
    F::Add(Framework::FA::Begin("Achievement_PopupOpen"), *_userData,
           {&F::CatCount, &F::NonogramNormalLevel, &F::NonogramHardLevel, &F::MissionCompleteCount})
        .Add("StampCount", _stampCount)
        .Log();
}

void AchievementPopup::OnDisable() { Framework::FA::Log("Achievement_PopupClosed", "StampGot", _stampGot); }

void AchievementPopup::RefreshTotal() {
    if (_totalProgress) _totalProgress->SetText(std::to_string(_stampCount) + " / " + _totalStampCount);
}

Engine::Component* AchievementPopup::CreateNew(int index, Engine::Vector2 localPosition, Engine::RectTransform* parent) {
    AchievementCard* card = _cardTemplate(parent);
    card->_stampEffectParent = transform();
    card->gameObject()->rectTransform()->SetAnchoredPosition(localPosition);
    // The card keeps this callback, so it holds a checked reference and a call after the popup is
    // gone does nothing.
    const Engine::Ref<AchievementPopup> self(this);
    card->OnClaimReward = [self](AchievementCard& c, AchievementKey key, AchievementStage stage) {
        if (self) self->HandleOnClaimReward(c, key, stage);
    };
    Recycle(card, index);
    return card;
}

void AchievementPopup::Recycle(Engine::Component* view, int index) {
    // The cast relies on CreateNew, which hands out AchievementCard objects and nothing else.
    auto* card = static_cast<AchievementCard*>(view);
    const GameData::AchievementInfo& row = _list[static_cast<size_t>(index)];
    // Viewing a card makes its entry (Stage0): the HUD button shows from then on.
    const AchievementStage stage = (*_userData->AchievementRepo)[row.Key].CurrentStage;
    card->LoadContents(row, stage, _checker->GetCurrentValueForCondition(row), IsUnlocked(row));
}

void AchievementPopup::HandleOnClaimReward(AchievementCard& card, AchievementKey key, AchievementStage stage) {
    const GameData::AchievementInfo& row = _checker->Table()[key];
    const AchievementStage next = row.GetNextStage(stage);
    // Another transaction open: the card keeps its claim button.
    if (!_transactor->BeginAchievementComplete(row, stage, next)) return;
    FA::Begin("Achievement_RewardClaimed")
        .Add("AchievementKey", static_cast<int>(key))
        .Add("AchievementStage", StageNumber(stage))
        .Add("PlayTime", static_cast<int>(_userData->CalculatePlayTime().Value()))
        .Log();
    // Counted only after the transaction has begun, so a refused claim changes neither the header
    // nor the StampGot value logged on closing.
    ++_stampCount;
    ++_stampGot;
    RefreshTotal();
    Framework::Command command;
    AchievementStage newStage = next;
    // The stage and the amount come from the commands of the transaction while it is still open.
    // If a command is not found, the stage falls back to next and the amount to 0.
    if (_transactor->TryGetCommand(Framework::CommandType::AchievementUpdateStage, command)) {
        newStage = GameServices::AchievementUpdateStageCommand(command).NewAchievementStage;
    }
    const bool gold = GameData::AchievementUtils::IsRewardGold(row.ConditionType);
    int amount = 0;
    if (gold && _transactor->TryGetCommand(Framework::CommandType::GoldPlus, command)) {
        amount = static_cast<int>(GameServices::GoldPlusCommand(command).Amount.Raw());
    } else if (!gold && _transactor->TryGetCommand(Framework::CommandType::PencilPlus, command)) {
        amount = static_cast<int>(GameServices::PencilPlusCommand(command).Amount.Raw());
    }
    // Taken before End, so the pencils are paused when the transaction closes. The scope then
    // moves into the task below, which holds it until the stamp is over and the earn effect has
    // been started.
    std::optional<GameBase::PencilUpdatePauseScope> pause;
    if (!gold && _pencilUpdateFlag) pause.emplace(_pencilUpdateFlag->Pause());
    _transactor->End();
    // Everything the task needs is passed by value, so it can finish after the popup has closed.
    // The claim itself does not wait for it, since End has already run.
    [](Engine::Task<Engine::Vector3> animation, std::shared_ptr<IAchievementEarnEffect> effect, bool gold, int amount,
       std::optional<GameBase::PencilUpdatePauseScope> pause) -> Engine::Task<void> {
        const Engine::Vector3 from = co_await animation;
        if (effect) {
            if (gold) effect->PlayGoldEarn(amount, from, 0.2f);
            else effect->PlayPencilEarn(amount, from, 0.2f);
        }
        pause.reset();
    }(card.PlayClaimRewardAndAdvanceAsync(newStage), _earnEffect, gold, amount, std::move(pause))
        .Forget();
}

// --- HUD button ---

void AchievementWidgetController::Inject(Engine::InjectContext& context) {
    _storage = context.Resolve<FulfilledAchievementStorage>();
    _userData = context.Resolve<GameModels::UserData>();
}

bool AchievementWidgetController::AnyToShow() const {
    // An entry in the record is enough, so the button stays available when nothing is waiting to
    // be claimed.
    return _storage->Any() || !_userData->AchievementRepo->ExposeData().empty();
}

void AchievementWidgetController::Awake() {
    if (_container) _container->SetActive(false);
    if (_notiBadge) _notiBadge->SetActive(false);
}

void AchievementWidgetController::Start() {
    _started = true;
    if (_notiBadge) _notiBadge->SetActive(_storage->Any());
    if (_container) _container->SetActive(AnyToShow());
    const Engine::Ref<AchievementWidgetController> self(this);
    // The id is kept so that OnDestroy can remove the handler; the checked reference covers a call
    // that comes when the widget is already gone.
    _onSetId = _storage->AddOnSet([self](AchievementKey) {
        if (!self) return;
        if (self->_container) self->_container->SetActive(true);
        if (self->_notiBadge) self->_notiBadge->SetActive(true);
    });
}

void AchievementWidgetController::OnEnable() {
    // Viewing cards adds entries to the record without a call to the handler above, so the
    // container is checked again here. Before Start has run, the decision is left to Start.
    if (_started && _container && !_container->activeSelf() && AnyToShow()) _container->SetActive(true);
}

void AchievementWidgetController::HandleOnClick() {
    // Hides the badge but leaves the marks in the storage, so the next mark set brings it back.
    if (_notiBadge) _notiBadge->SetActive(false);
}

void AchievementWidgetController::OnDestroy() {
    // An id of 0 means that Start has not registered a handler, so there is nothing to remove.
    if (_storage && _onSetId) _storage->RemoveOnSet(_onSetId);
}

}  // namespace GameFeature::Achievement
