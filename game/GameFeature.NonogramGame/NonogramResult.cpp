/*
 * Drives the result panel shown after a won level, from the earned stars through the reward to the
 * buttons that leave the level. NonogramResultPanelManager keeps one panel instance, copies the
 * level's state into NonogramResultContext, and has the presenter load its contents before the
 * panel is activated. PlayFlowAsync then either stores the win at once or, when there is new gold,
 * waits for the player to accept it. Both routes go through StoreWin, which runs the transaction
 * through the servant, and end in ShowActionButtonGroup or the failure panel. The child
 * controllers share the same context and leave through its ExitAsync.
 */
#include "GameFeature.NonogramGame/NonogramResult.h"

#include <algorithm>
#include <exception>

#include "Core/Chrono.h"
#include "Core/Exceptions.h"
#include "Core/SmallNumberUtils.h"
#include "CoreScene/GlobalStage.h"
#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "FrameworkScene/IBackKeyDelegate.h"
#include "GameBase/FlagKey.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameData/Texts.h"
#include "GameFeature.NonogramGame/BoardView.h"
#include "GameFeature.NonogramGame/CompleteEffect.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramGameStopwatch.h"
#include "GameFeature.NonogramGame/NonogramEventBus.h"
#include "GameFeature.NonogramGame/NonogramGameSeams.h"
#include "GameFeature.NonogramGame/NonogramTexts.h"
#include "GameFeature.NonogramGame/ShareUtils.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/FlagList.h"
#include "GameModels/GameSnapshot.h"
#include "GameModels/UserData.h"
#include "GameServices/QuestProvider.h"
#include "GameServices/Transactor.h"
#include "GameUIBase/UiKit.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/Tasks.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Text.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::NonogramGame {

namespace NG = GameBase::Nonogram;
using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using GameUIBase::Palette;
using GameUIBase::UiKit;
using Mode = NG::NonogramGameExitMode;

// A theme without a text must not stop the panel, so a failed lookup leaves the name empty and the
// progress part is still built. Level 3 in a theme of 10 reads as the name followed by (3/10).
std::string ThemeProgressText(NG::NonogramThemeLevelKey key) {
    std::string name;
    try {
        name = GameData::Texts::GetNonogramThemeName(key.Theme);
    } catch (const std::exception&) {
    }
    const auto difficulty = NG::NonogramThemeKeyUtils::Difficulty(key.Theme);
    return name + " <size=30>(" + std::to_string(static_cast<int>(key.Level)) + "/" +
           std::to_string(NG::NonogramDifficultyUtils::LevelPerTheme(difficulty)) + ")</size>";
}

// --- context ---

void NonogramResultContext::CopyFrom(NonogramGameContext& c) {
    // The keys, flags and counts are a snapshot, but Stopwatch, EventBus and MoneyWidgets point
    // into the level and are valid only while it exists. GameActivity is the reference to test
    // before using them after a wait.
    LevelKey = c.LevelKey();
    ThemeLevelKey = c.ThemeLevelKey;
    IsReplay = c.IsReplay;
    IsReplayedFromGallery = c.IsReplayedFromGallery;
    WrongGuessCount = c.GameModel->WrongGuessCount().Value();
    OldStarCount = c.OldStarCount();
    Chipset = c.ColorChipset();
    Stopwatch = c.Stopwatch.get();
    EventLogger = c.EventLogger;
    Exit = c.Exit;
    EventBus = &c.EventBus;
    GameActivity = Engine::Ref<GameObject>(c.Activity);
    Record = c.Record;
    DisplayValues = c.DisplayValues;
    MoneyWidgets = &c.MoneyWidgets;
}

Engine::Task<void> NonogramResultContext::ExitAsync(Mode mode, std::any arg) {
    // Without an exit handler, or once the level's activity is gone, a late click ends here with
    // no effect.
    if (!Exit || !GameActivity) co_return;
    co_await Exit->ExitAsync(GameActivity.get(), mode, std::move(arg));
}

std::string NonogramResultContext::FormatThemeProgress() const { return ThemeProgressText(ThemeLevelKey); }

// --- stars ---

GameObject* StarContainer::GetStar(int index) const {
    // Valid indices are 0 to 2, so a star count passed to the loops below must not exceed 3.
    switch (index) {
        case 0: return _starLeft;
        case 1: return _starCenter;
        case 2: return _starRight;
        default: throw Core::ArgumentOutOfRangeException("index", index);
    }
}

void StarContainer::LoadContents(int oldStarCount) {
    // Remembered so that PlayEarnStarAsync knows where the new stars begin.
    OldStarCount = oldStarCount;
    for (int i = 0; i < 3; ++i) {
        GameObject* star = GetStar(i);
        star->SetActive(i < oldStarCount);
        // The panel is reused between levels, and PlayStarEarn changes both scale and alpha, so
        // both go back to their resting values here.
        star->transform()->SetLocalScale({1, 1, 1});
        if (auto* image = star->GetComponent<Engine::Image>()) {
            Color c = image->color();
            c.a = 1;
            image->SetColor(c);
        }
    }
}

Engine::Task<void> StarContainer::PlayEarnStarAsync(int newStarCount) {
    const Engine::Ref<StarContainer> self(this);
    co_await Engine::NextFrame();
    // Plays only the stars that were not held before. With 1 old star and 3 new ones, indices 1
    // and 2 start 0.15 s apart and the applause follows 0.15 s after the second.
    for (int i = OldStarCount; i < newStarCount; ++i) {
        if (!self) co_return;
        PlayStarEarn(i);
        co_await Engine::Delay(0.15);
    }
    if (self) PlaySfx(NonogramSoundCatalog::Applause);
}

void StarContainer::PlayStarEarn(int index) {
    GameObject* star = GetStar(index);
    // The star starts transparent at three times its size and settles to full opacity and normal
    // scale. The 0.6 s tweens outlast the 0.15 s step between stars, so neighbouring stars overlap
    // in motion.
    if (auto* image = star->GetComponent<Engine::Image>()) {
        Color c = image->color();
        c.a = 0;
        image->SetColor(c);
        Engine::DOFade(*image, 1, 0.6f).SetEase(Engine::Ease::OutQuad);
    }
    star->transform()->SetLocalScale({3, 3, 1});
    Engine::DOScale(*star->transform(), 1.0f, 0.6f).SetEase(Engine::Ease::OutQuad);
    star->SetActive(true);
    PlaySfx(NonogramSoundCatalog::ResultStar);
}

// --- reward slots ---

void ResultRewardContainer::LoadContents(NG::NonogramLevelKey levelKey, int oldReward, int additionalReward) {
    const bool normal = NG::NonogramDifficultyUtils::IsNormal(levelKey.Difficulty);
    if (auto* rt = gameObject()->rectTransform()) rt->SetSizeDelta({rt->sizeDelta().x, normal ? _heightForNormal : _heightForHard});
    _slotCount = normal ? 5 : 12;
    // Slots below the total show a coin, and those already paid also carry a mark. With an old
    // reward of 2 and 1 more on a normal level, slots 0 to 2 show coins, slots 3 and 4 are blank,
    // and marks sit on 0 and 1. The mark of slot 2 appears when the reward is accepted.
    const int total = oldReward + additionalReward;
    for (int i = 0; i < static_cast<int>(_goldImages.size()); ++i) {
        Engine::Image* slot = _goldImages[i];
        slot->gameObject()->SetActive(i < _slotCount);
        if (i < total) {
            slot->SetSprite(_coinSprite);
            slot->SetColor(Color::white());
        } else {
            slot->SetSprite(_blankSprite);
            slot->SetColor(_context ? _context->Chipset[ColorChip::Reward_Slot] : Color::white());
        }
        // There may be fewer marks than slot images, so marks have their own bounds check.
        if (i < static_cast<int>(_marks.size())) {
            _marks[i]->SetActive(i < oldReward);
            _marks[i]->transform()->SetLocalScale({1, 1, 1});
        }
    }
    // The slots sit in rows of six, centred.
    const int perRow = normal ? 5 : 6;
    // Rounds up to whole rows: 5 slots give (5 + 4) / 5 = 1 row, 12 slots give (12 + 5) / 6 = 2
    // rows.
    const int rows = (_slotCount + perRow - 1) / perRow;
    for (int i = 0; i < _slotCount && i < static_cast<int>(_goldImages.size()); ++i) {
        const int row = i / perRow, col = i % perRow;
        // Centring uses the number of slots actually in the row. Five slots run from x = -236 to
        // 236 and six from -295 to 295, in steps of 118. Two rows land at y = 39 and -79, a single
        // row at -20, because everything is shifted down by 20.
        const int inRow = std::min(perRow, _slotCount - row * perRow);
        const float x = (col - (inRow - 1) / 2.0f) * 118;
        const float y = ((rows - 1) / 2.0f - row) * 118;
        _goldImages[i]->gameObject()->rectTransform()->SetAnchoredPosition({x, y - 20});
    }
}

void ResultRewardContainer::PlayMarkTween(int slot) {
    // A slot without a mark is skipped quietly, unlike GetPosition, which throws for a slot
    // without an image.
    if (slot < 0 || slot >= static_cast<int>(_marks.size())) return;
    GameObject* mark = _marks[slot];
    mark->transform()->SetLocalScale({0, 0, 1});
    Engine::DOScale(*mark->transform(), 1.0f, 0.3f).SetEase(Engine::Ease::OutBack);
    mark->SetActive(true);
    // A small burst under the slot, gone after a second.
    auto* burst = GameObject::CreateUI("Burst", _goldImages[slot]->transform());
    UiKit::Stretch(burst, {-30, -30});
    auto* image = burst->AddComponent<Engine::Image>();
    image->SetSprite(UiKit::DiscSprite());
    image->SetColor(_context ? _context->Chipset[ColorChip::Reward_Tada] : Palette::Gold());
    // The burst is decoration and must not catch clicks meant for what lies below it.
    image->SetRaycastTarget(false);
    burst->transform()->SetAsFirstSibling();
    Engine::DOScale(*burst->transform(), 1.6f, 0.5f);
    Engine::DOFade(*image, 0, 0.5f);
    const Engine::Ref<GameObject> ref(burst);
    // The reference is passed as a parameter, not captured: a coroutine copies its parameters into
    // its own frame, while captures would die with this temporary lambda at the end of the
    // statement, before the delay is over.
    [](Engine::Ref<GameObject> b) -> Engine::Task<void> {
        co_await Engine::Delay(1.0);
        if (b) Engine::Destroy(b.get());
    }(ref).Forget();
}

Engine::Vector3 ResultRewardContainer::GetPosition(int slot) const { return _goldImages.at(slot)->transform()->position(); }

void ResultRewardContainer::FadeOutAndDeactivate() {
    // Stops an earlier fade first so that two tweens never drive the same alpha. Deactivating at
    // the end leads to OnDisable, which restores the alpha for the next show.
    _fade.Kill();
    const Engine::Ref<GameObject> go(gameObject());
    _fade = Engine::DOFade(*_canvasGroup, 0, 0.3f).OnComplete([go] {
        if (go) go->SetActive(false);
    });
}

void ResultRewardContainer::OnDisable() {
    // Also covers a panel hidden in the middle of a fade. The tween has to be killed before the
    // alpha is reset, or it could go on lowering it.
    _fade.Kill();
    if (_canvasGroup) _canvasGroup->SetAlpha(1);
}

// --- action buttons ---

void ResultActionButtonGroupController::LoadContents() {
    const NG::NonogramLevelKey key = _context->LevelKey;
    // Only the first clear counts as a tutorial here; a replayed tutorial level falls through to
    // the ordinary cases below.
    _isTutorial = !_context->IsReplay && key.IsTutorial();
    _shouldOpenWaitForUpdatesPopup = false;
    _questTypeWhichCanMakeProgress.reset();
    // All groups are switched off, then exactly one is switched on. Invoke reads that active group
    // to decide what the back key does, so a new group needs a branch there as well.
    for (GameObject* g : {_normalGroup, _tutorialGroup, _goToTowerGroup, _goBackToGalleryGroup}) g->SetActive(false);
    if (_isTutorial) {
        _tutorialGroup->SetActive(true);
        _tutorialButtonNormalContainer->SetActive(!key.IsLastTutorial());
        _tutorialButtonDoneContainer->SetActive(key.IsLastTutorial());
    } else if (_context->IsReplayedFromGallery) {
        _goBackToGalleryGroup->SetActive(true);
    } else if (key.LevelIndex == NG::NonogramThemeCollection::LastLevelIndex(key.Difficulty)) {
        _goToTowerGroup->SetActive(true);
        // The wait-for-updates exit applies only when this first clear ends one difficulty and the
        // other is finished too. Finished means the stored progress is one past the last index: if
        // that index is 99, the progress must be 100.
        if (!_context->IsReplay && _context->Record) {
            const auto other = key.Difficulty == NG::NonogramDifficulty::Normal ? NG::NonogramDifficulty::Hard
                                                                                : NG::NonogramDifficulty::Normal;
            const int progress = static_cast<int>((*_context->Record->NonogramProgress)[other]);
            _shouldOpenWaitForUpdatesPopup =
                progress == static_cast<int>(NG::NonogramThemeCollection::LastLevelIndex(other)) + 1;
        }
    } else {
        _normalGroup->SetActive(true);
        // CanMakeAnyProgressForQuest fills in questType even when it returns false, so the type is
        // kept only when progress is possible. The text set in the negative case is not seen,
        // because its group is hidden just below.
        GameBase::QuestType questType{};
        const bool can = _context->Servant && _context->Servant->CanMakeAnyProgressForQuest(questType);
        if (can) _questTypeWhichCanMakeProgress = questType;
        if (_canMakeProgressText)
            _canMakeProgressText->SetText(questType == GameBase::QuestType::Mission && can
                                              ? NText(Localization::NonogramResult::Result_CanBuyRequestedStuff)
                                              : NText(Localization::NonogramResult::Result_CanBuyNewBoxKey));
        _canMakeProgressGroup->SetActive(can);
        if (_gotoTowerButtonImage) _gotoTowerButtonImage->SetColor(can ? _gotoTowerButtonHighlightColor : _gotoTowerButtonColor);
        if (_pencilCost)
            _pencilCost->SetText(std::to_string(static_cast<int>(NG::NonogramDifficultyUtils::UnlockCost(key.Difficulty).Raw())));
    }
}

void ResultActionButtonGroupController::HandleClickGoToTower() {
    // The two special exits cannot compete: the popup flag is set only in the last-level case of
    // LoadContents and the quest type only in the normal case, and both are cleared at its start.
    // An empty quest type compares unequal to Mission and leaves the mode at Tower.
    Mode mode = Mode::Tower;
    if (_shouldOpenWaitForUpdatesPopup) mode = Mode::WaitForUpdates;
    else if (_questTypeWhichCanMakeProgress == GameBase::QuestType::Mission) mode = Mode::InteriorShop;
    _context->ExitAsync(mode).Forget();
    // Cleared whichever of the three modes was chosen, and also when the back key led here.
    // Playing the next level does not touch the flag.
    if (_context->Record) _context->Record->FlagList->Unset(GameBase::FlagKey::NonogramTutorial);
}

void ResultActionButtonGroupController::HandleClickGoBackToGallery() { _context->ExitAsync(Mode::Gallery).Forget(); }

void ResultActionButtonGroupController::HandleClickPlayNextLevel() { _context->ExitAsync(Mode::PlayNextLevel).Forget(); }

bool ResultActionButtonGroupController::Invoke() {
    // Mirrors the visible buttons, so LoadContents must have run first; with no group active this
    // throws.
    if (_normalGroup->activeSelf()) HandleClickGoToTower();
    else if (_tutorialGroup->activeSelf()) {
        if (_tutorialButtonNormalContainer->activeSelf()) HandleClickPlayNextLevel();
        else HandleClickGoToTower();
    } else if (_goToTowerGroup->activeSelf()) HandleClickGoToTower();
    else if (_goBackToGalleryGroup->activeSelf()) HandleClickGoBackToGallery();
    else throw Core::InvalidOperationException("적절한 BackKey 동작을 찾을 수 없습니다.");
    return true;
}

// --- share or replay ---

void ShareOrReplayButtonGroupController::LoadContents(bool perfect, Engine::CanvasGroup* linked) {
    _linkedCanvasGroup = linked;
    // A first tutorial clear offers neither button. Otherwise a perfect result offers sharing and
    // any other result offers a replay, never both.
    const bool tutorialFirstClear = !_context->IsReplay && _context->LevelKey.IsTutorial();
    _replayButton->SetActive(!tutorialFirstClear && !perfect);
    _shareButton->SetActive(!tutorialFirstClear && perfect);
}

void ShareOrReplayButtonGroupController::HandleClickReplayLevel() { _context->ExitAsync(Mode::Replay).Forget(); }

void ShareOrReplayButtonGroupController::Restore() {
    // Undoes what HandleClickShare hid and allows the next share.
    _sharing = false;
    gameObject()->SetActive(true);
    if (_linkedCanvasGroup) _linkedCanvasGroup->SetAlpha(1);
    if (_context->MoneyWidgets) {
        if (auto* g = _context->MoneyWidgets->GoldWidget) g->gameObject()->SetActive(true);
        if (auto* p = _context->MoneyWidgets->PencilWidget) p->gameObject()->SetActive(true);
    }
    for (GameObject* go : _hideOnShare) go->SetActive(true);
}

void ShareOrReplayButtonGroupController::HandleClickShare() {
    // Ignores further clicks until Restore has run, since the picture is taken while the controls
    // are hidden.
    if (_sharing) return;
    _sharing = true;
    gameObject()->SetActive(false);
    // The linked group is only made transparent and its object stays active, so the active flags
    // that the back key handling reads do not change.
    if (_linkedCanvasGroup) _linkedCanvasGroup->SetAlpha(0);
    if (_context->MoneyWidgets) {
        if (auto* g = _context->MoneyWidgets->GoldWidget) g->gameObject()->SetActive(false);
        if (auto* p = _context->MoneyWidgets->PencilWidget) p->gameObject()->SetActive(false);
    }
    for (GameObject* go : _hideOnShare) go->SetActive(false);
    const Engine::Ref<ShareOrReplayButtonGroupController> self(this);
    // The callback ignores the outcome, so the controls come back after a failed share as well. It
    // holds a reference because the panel may be gone by then.
    ShareUtils::CoShare(_shareRect, 20, 20, [self](bool) {
        if (self) self->Restore();
    }).Forget();
}

// --- presenter ---

bool NonogramResultPresenter::IsAcceptShown() const { return _acceptRewardButton && _acceptRewardButton->activeSelf(); }

void NonogramResultPresenter::LoadContents() {
    // The instance is reused, so listeners and win flags from the previous level are dropped
    // first. Without this StoreWin would take the new win for one already stored or failed.
    WatchAppLeaving(false);
    _winStored = false;
    _winFailed = false;
    _levelKey = _context->LevelKey;
    _newStarCount = GameModels::NonogramStarCalculator::Calculate(_context->WrongGuessCount, _levelKey.Difficulty);
    std::string levelName;
    try {
        levelName = GameData::Texts::GetNonogramLevelName(_context->ThemeLevelKey);
    } catch (const std::exception&) {
    }
    _levelName->SetText("<b>" + levelName + "</b>");
    _themeProgressText->SetText(_context->FormatThemeProgress());
    _starContainer->LoadContents(_context->OldStarCount);
    const bool perfect = _newStarCount == 3;
    _wrongGuessContainer->SetActive(!perfect);
    _wrongGuessCount->SetText(FormatText(NText(Localization::NonogramGame::WrongGuess_Format),
                                         Core::SmallNumberUtils::ToStringSmallNumber(_context->WrongGuessCount)));
    // A perfect result has no wrong-guess line, so the level block and the thumbnail both sit 35
    // units higher to use the space.
    _levelContainer->SetAnchoredPosition({_levelContainer->anchoredPosition().x, perfect ? 122.0f : 87.0f});
    LevelThumbnailFrame->SetAnchoredPosition({LevelThumbnailFrame->anchoredPosition().x, perfect ? 129.0f : 94.0f});
    for (ColorChipBinder* binder : _colorChipBinders) binder->Apply(_context->Chipset);
    _rewardContainer->gameObject()->SetActive(false);
    // Splits the reward into the part the old stars already earned and the part this win adds. The
    // additional part decides in PlayFlowAsync whether there is anything to accept.
    _analyzedReward =
        GameModels::NonogramRewardAnalyzer::AnalyzeRewardForStarCount(_levelKey.Difficulty, _context->OldStarCount, _newStarCount);
    _rewardContainer->LoadContents(_levelKey, _analyzedReward.OldReward.Raw(), _analyzedReward.AdditionalReward.Raw());
    // Everything interactive starts hidden; ShowRewardAsync, ShowActionButtonGroup or a failed
    // StoreWin reveals it when its turn comes.
    _acceptRewardButton->SetActive(false);
    _shareOrReplayButtonGroupController->gameObject()->SetActive(false);
    _shareOrReplayButtonGroupController->LoadContents(perfect, _actionButtonCanvasGroup);
    _actionButtonGroupController->gameObject()->SetActive(false);
    _failurePanel->SetActive(false);
    if (_context->MoneyWidgets) {
        if (auto* g = _context->MoneyWidgets->GoldWidget) g->gameObject()->SetActive(false);
        if (auto* p = _context->MoneyWidgets->PencilWidget) p->gameObject()->SetActive(false);
    }
}

bool NonogramResultPresenter::StoreWin() {
    // May be called from the flow, the accept button and the app-leaving listeners, yet runs the
    // transaction at most once per LoadContents. A stored win keeps answering true, and a failed
    // one keeps answering false without another try.
    if (_winStored) return true;
    if (_winFailed) return false;
    try {
        if (!_context->Servant) throw Core::InvalidOperationException("트랜잭션에 실패했습니다: " + _levelKey.ToString());
        const Core::Second playTime = _context->Stopwatch ? _context->Stopwatch->GetYieldedTime() : Core::Second(0);
        _context->Servant->TransactNonogramWin(_levelKey, _newStarCount, playTime);
        _winStored = true;
        WatchAppLeaving(false);
        return true;
    } catch (const std::exception& e) {
        // From here the failure panel is the only way on: the reward and its button are hidden,
        // and Invoke checks this panel first.
        _winFailed = true;
        WatchAppLeaving(false);
        Logger.Error(std::string("승리를 저장하지 못했습니다: ") + e.what());
        _acceptRewardButton->SetActive(false);
        _rewardContainer->gameObject()->SetActive(false);
        _failurePanel->SetActive(true);
        return false;
    }
}

// While a reward waits to be accepted the win is not stored yet; leaving the app then
// stores it, so a closed or killed app keeps the win (and the save writes it).
void NonogramResultPresenter::WatchAppLeaving(bool on) {
    // Exchanging the id for 0 makes switching off repeatable, and doing it before the check of the
    // argument means switching on twice cannot leave two sets of listeners.
    if (_quitId) Engine::Application::RemoveQuittingListener(std::exchange(_quitId, 0));
    if (_pauseId) Engine::Application::RemoveStateListener(std::exchange(_pauseId, 0));
    if (!on) return;
    const Engine::Ref<NonogramResultPresenter> self(this);
    auto store = [self] {
        // An app can be paused several times while the reward waits. After the first attempt one
        // of the flags is set, so later calls neither store nor save again.
        if (!self || self->_winStored || self->_winFailed) return;
        if (self->StoreWin()) {
            if (auto& save = NonogramGameSeams::Current().SaveRecordNow) save();
        }
    };
    _quitId = Engine::Application::AddQuittingListener(store);
    _pauseId = Engine::Application::AddPauseListener([store](bool paused) {
        if (paused) store();
    });
}

void NonogramResultPresenter::OnDestroy() { WatchAppLeaving(false); }

Engine::Task<void> NonogramResultPresenter::PlayFlowAsync() {
    // Not awaited, so the stars play while the reward or the buttons already appear.
    if (_newStarCount > _context->OldStarCount) _starContainer->PlayEarnStarAsync(_newStarCount).Forget();
    // With no new gold there is nothing to accept, so the win is stored at once. Otherwise storing
    // waits for the player, and the app-leaving listeners cover that time.
    if (_analyzedReward.AdditionalReward.Raw() <= 0) {
        if (StoreWin()) ShowActionButtonGroup();
        co_return;
    }
    WatchAppLeaving(true);
    ShowRewardAsync();
}

void NonogramResultPresenter::ShowRewardAsync() {
    _rewardContainer->gameObject()->SetActive(true);
    // The gold widget was hidden by LoadContents and fades in now, as it is where the coins will
    // land.
    if (_context->MoneyWidgets && _context->MoneyWidgets->GoldWidget) {
        GameObject* gold = _context->MoneyWidgets->GoldWidget->gameObject();
        gold->SetActive(true);
        if (auto* group = gold->GetComponent<Engine::CanvasGroup>()) {
            group->SetAlpha(0);
            Engine::DOFade(*group, 1, 0.6f);
        }
    }
    const Engine::Ref<NonogramResultPresenter> self(this);
    [](Engine::Ref<NonogramResultPresenter> p) -> Engine::Task<void> {
        co_await Engine::Delay(0.3);
        if (p && !p->_winStored && !p->_winFailed) p->_acceptRewardButton->SetActive(true);
    }(self).Forget();
}

void NonogramResultPresenter::HandleAcceptReward() {
    // Both the button and the back key lead here. Hiding the button before the work starts makes a
    // second press fail this check.
    if (!IsAcceptShown()) return;
    _acceptRewardButton->SetActive(false);
    AcceptRewardAsync().Forget();
}

Engine::Task<void> NonogramResultPresenter::AcceptRewardAsync() {
    const Engine::Ref<NonogramResultPresenter> self(this);
    // The win is stored before any coin moves, so leaving during the animation loses only the
    // animation. If a pause already stored it, this returns true at once and the coins still play.
    if (!StoreWin()) co_return;
    co_await Engine::NextFrame();
    if (!self || !_context->GameActivity) co_return;  // the level went while waiting
    const int n = _analyzedReward.AdditionalReward.Raw();
    const int old = _analyzedReward.OldReward.Raw();
    Engine::Transform* flyLayer = gameObject()->transform();
    for (int i = 0; i < n; ++i) {
        // New coins follow the paid ones: with 2 old and 3 additional, slots 2, 3 and 4 are used.
        // The total must fit the slot images, or GetPosition throws.
        const int slot = old + i;
        _rewardContainer->PlayMarkTween(slot);
        // A coin flies from the slot to the gold widget; the shown gold rises as it lands.
        auto* coin = GameObject::CreateUI("GoldParticle", flyLayer);
        coin->rectTransform()->SetSizeDelta({80, 80});
        UiKit::Icon(coin, "icon_gold");
        coin->transform()->SetPosition(_rewardContainer->GetPosition(slot));
        Engine::Vector3 target = coin->transform()->position();
        // The money widgets live in the level: once it is gone (left while the coins fly)
        // the coins land where they are.
        const bool levelAlive = static_cast<bool>(_context->GameActivity);
        if (levelAlive && _context->MoneyWidgets && _context->MoneyWidgets->GoldWidget)
            target = _context->MoneyWidgets->GoldWidget->transform()->position();
        const Engine::Ref<GameObject> coinRef(coin);
        auto display = _context->DisplayValues;
        // Held by reference: a coin landing after the level is gone touches nothing of it.
        Engine::Ref<Engine::Text> goldText;
        if (levelAlive && _context->MoneyWidgets && _context->MoneyWidgets->GoldText) goldText = Engine::Ref<Engine::Text>(_context->MoneyWidgets->GoldText);
        // The delay shrinks as the loop advances, so all coins set off together but land one after
        // another. With 3 coins, created at 0, 0.1 and 0.2 s with delays of 0.4, 0.3 and 0.2 s,
        // each departs at about 0.4 s and they land at about 1.3, 1.4 and 1.5 s.
        Engine::DOMove(*coin->transform(), target, 0.9f + 0.1f * i)
            .SetDelay(0.2f + 0.1f * (n - 1 - i))
            .SetEase(Engine::Ease::InQuad)
            .OnComplete([coinRef, display, goldText] {
                // The display values are raised even if the gold text is gone, so the shown amount
                // does not depend on the widget surviving.
                if (display) {
                    display->IncreaseGold();
                    if (goldText) goldText->SetText(std::to_string(display->Gold.Raw()));
                }
                if (coinRef) Engine::Destroy(coinRef.get());
            });
        PlayHaptic(NonogramHaptic::Selection);
        co_await Engine::Delay(0.1);
        if (!self || !_context->GameActivity) co_return;  // the level went while waiting
    }
    co_await Engine::Delay(1.5);
    if (!self || !_context->GameActivity) co_return;  // the level went while waiting
    _rewardContainer->FadeOutAndDeactivate();
    // Slightly shorter than the 0.3 s fade, so the buttons appear just as the reward disappears.
    co_await Engine::Delay(0.28);
    if (!self || !_context->GameActivity) co_return;  // the level went while waiting
    ShowActionButtonGroup();
    // Raised only after an accepted reward, once the buttons are visible; the route without new
    // gold does not raise it.
    if (_context->EventBus && !_context->EventBus->OnAfterReceiveReward.IsEmpty()) _context->EventBus->OnAfterReceiveReward.Invoke();
}

void NonogramResultPresenter::ShowActionButtonGroup() {
    if (auto& unduck = NonogramGameSeams::Current().UnduckBgm) unduck(2.0f);
    // Shown on replays and ordinary levels, hidden on a first tutorial clear. The pencil widget
    // below is stricter and stays hidden only on the first clear of the last tutorial.
    _shareOrReplayButtonGroupController->gameObject()->SetActive(_context->IsReplay || !_levelKey.IsTutorial());
    // Picks the active button group before the container is shown.
    _actionButtonGroupController->LoadContents();
    _actionButtonGroupController->gameObject()->SetActive(true);
    if (_context->MoneyWidgets && _context->MoneyWidgets->PencilWidget)
        _context->MoneyWidgets->PencilWidget->gameObject()->SetActive(_context->IsReplay || !_levelKey.IsLastTutorial());
}

void NonogramResultPresenter::HandleClickLeaveAfterFailure() {
    _failurePanel->SetActive(false);
    _context->ExitAsync(_context->IsReplayedFromGallery ? Mode::Gallery : Mode::Tower).Forget();
}

bool NonogramResultPresenter::Invoke() {
    // The order follows what the player can see: failure first, then the waiting reward, then the
    // buttons. While coins are flying none of these applies, and the key does nothing but still
    // returns true.
    if (_failurePanel->activeSelf()) HandleClickLeaveAfterFailure();
    else if (IsAcceptShown()) HandleAcceptReward();
    else if (_actionButtonGroupController->gameObject()->activeSelf()) _actionButtonGroupController->Invoke();
    return true;
}

// --- panel manager ---

void NonogramResultPanelManager::Prewarm() {
    if (!Engine::Addressables::IsRegistered("NonogramResultCanvas")) NonogramResultScreen::Register();
}

Engine::Task<NonogramResultPresenter*> NonogramResultPanelManager::ShowAsync(Engine::Transform* parent,
                                                                            NonogramGameContext& context) {
    // The reference is empty on first use and after the panel was destroyed, and then a new one is
    // built. Loading suspends this coroutine, so the parent and the context, which is held by
    // reference, must outlive the wait.
    if (!_inst) {
        Prewarm();
        auto load = Engine::Addressables::LoadAssetAsync<Engine::Prefab>("NonogramResultCanvas");
        std::shared_ptr<Engine::Prefab> prefab = co_await load;
        GameObject* screen = Engine::Instantiate(*prefab, Core::GlobalStage::Get());
        _inst = Engine::Ref<NonogramResultPresenter>(screen->GetComponent<NonogramResultPresenter>());
    }
    NonogramResultPresenter* presenter = _inst.get();
    auto* resultContext = presenter->gameObject()->GetComponent<NonogramResultContext>();
    resultContext->CopyFrom(context);
    // CopyFrom does not set the servant, and without it StoreWin fails.
    resultContext->Servant = Servant;
    presenter->LoadContents();
    presenter->transform()->SetParent(parent, false);
    GameUIBase::UiKit::Stretch(presenter->gameObject());
    presenter->gameObject()->SetActive(true);
    // The handler is looked up from the panel's place in the scene, so this comes after SetParent.
    // TryHide removes the entry before it moves the panel away, for the same reason.
    if (auto* handler = Framework::BackKeyHandlerUtils::GetNearestBackKeyHandler(presenter->gameObject()))
        Framework::BackKeyHandlerUtils::Push(*handler, static_cast<Framework::IBackKeyDelegate*>(presenter), -50);
    co_return presenter;
}

bool NonogramResultPanelManager::TryHide() {
    NonogramResultPresenter* presenter = _inst.get();
    if (!presenter || !presenter->transform()->parent()) return false;
    if (auto* handler = Framework::BackKeyHandlerUtils::GetNearestBackKeyHandler(presenter->gameObject()))
        handler->Erase(static_cast<Framework::IBackKeyDelegate*>(presenter));
    // The panel is parked under the global stage and not destroyed, which keeps it out of the
    // level's teardown and ready for the next ShowAsync.
    presenter->gameObject()->SetActive(false);
    presenter->transform()->SetParent(Core::GlobalStage::Get(), false);
    return true;
}

// --- servant ---

void NonogramResultServant::TransactNonogramWin(NG::NonogramLevelKey levelKey, int starCount, Core::Second playTime) {
    // End is reached only after a successful begin. The exception is caught in StoreWin, which
    // turns it into the failure panel.
    if (!_transactor || !_transactor->BeginNonogramWin(levelKey, starCount, playTime))
        throw Core::InvalidOperationException("트랜잭션에 실패했습니다: " + levelKey.ToString());
    _transactor->End();
}

bool NonogramResultServant::CanMakeAnyProgressForQuest(GameBase::QuestType& questType) {
    // The default set here holds for each early false return. An in-progress mission is considered
    // first, a pending one rules out progress, and only without either does the next cat count.
    questType = GameBase::QuestType::MissionAccept;
    if (!_questProvider) return false;
    const GameData::MissionInfo* info = nullptr;
    if (_questProvider->TryGetInProgressMissionInfo(info)) {
        const bool can = _questProvider->CanMakeAnyProgressForInProgressMission();
        questType = can ? GameBase::QuestType::Mission : GameBase::QuestType::MissionAccept;
        return can;
    }
    if (_questProvider->TryGetPendingMissionInfo(info)) return false;
    GameBase::CatType cat{};
    GameBase::TowerLevel towerLevel{};
    std::optional<GameBase::Gold> price;
    if (_questProvider->TryGetNextCatToUnlock(cat, towerLevel, price)) {
        // A cat without a price counts as reachable, so the wallet is consulted only when there is
        // a price to compare.
        const bool can = !price || _record->Wallet->Affordable(*price);
        questType = can ? GameBase::QuestType::NewCat : GameBase::QuestType::MissionAccept;
        return can;
    }
    return false;
}

}  // namespace GameFeature::NonogramGame
