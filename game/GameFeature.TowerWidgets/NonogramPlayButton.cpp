/*
 * Shows the next level of the selected difficulty with its cost, and passes clicks on to the event
 * bus or the popup opener. Refresh is the central step: it stores the difficulty, redraws the
 * level text and sprites, then calls RefreshCost, which works from that stored difficulty.
 * OnEnable runs it and then listens for difficulty and pencil changes; OnDisable ends both.
 * Services resolved with TryResolve may be missing, and each use checks for that.
 */
#include "GameFeature.TowerWidgets/NonogramPlayButton.h"

#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameData/Texts.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/NonogramProgressModel.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/INonogramGameStartFlow.h"
#include "Localization/TextKeys.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Shadow.h"
#include "engine/UI/Text.h"

namespace GameFeature::TowerWidgets {

using GameBase::Nonogram::NonogramDifficulty;
using GameBase::Nonogram::NonogramLevelIndex;
using GameBase::Nonogram::NonogramLevelIndexUtils;

void NonogramPlayButton::Inject(Engine::InjectContext& context) {
    _system = context.Resolve<Framework::SystemContainer>();
    _userData = context.Resolve<GameModels::UserData>();
    _eventBus = context.Resolve<GameServices::GameEventBus>();
    _userPref = context.TryResolve<GameModels::UserPref>();
    _popupOpener = context.TryResolve<Framework::PopupOpener>();
    _startFlow = context.TryResolve<GameServices::INonogramGameStartFlow>();
    _displayValues = context.TryResolve<GameModels::DisplayValues>();
}

void NonogramPlayButton::Awake() {
    if (_button) _button->onClick.AddListener([this] { HandleOnClick(); });
    if (_difficultyButton) {
        _difficultyButton->onClick.AddListener([this] { HandleOnClickChangeDifficulty(); });
        // Starts hidden. OnEnable or a difficulty change turns it on, and nothing in this class
        // hides it again.
        _difficultyButton->gameObject()->SetActive(false);
    }
    if (_messageBubble) _messageBubble->SetActive(false);
}

// Without user preferences the button falls back to Normal.
NonogramDifficulty NonogramPlayButton::SelectedDifficulty() const {
    return _userPref ? _userPref->NonogramGame.SelectedDifficulty() : NonogramDifficulty::Normal;
}

// Normal level 7 is enough by itself, while at 6 that level must also be completed. For Hard, any
// level other than 0 will do, or a completed level 0.
bool NonogramPlayButton::ShouldShowDifficultyButton() const {
    if (!_userData) return false;
    const GameModels::NonogramProgressModel& progress = *_userData->NonogramProgress;
    return static_cast<int>(progress.NormalLevel) > 6 || static_cast<int>(progress.HardLevel) != 0 ||
           _userData->NonogramNormalModeResultRepo->IsCompleted(static_cast<NonogramLevelIndex>(6)) ||
           _userData->NonogramHardModeResultRepo->IsCompleted(static_cast<NonogramLevelIndex>(0));
}

void NonogramPlayButton::OnEnable() {
    Refresh(SelectedDifficulty());
    if (_difficultyButton && !_difficultyButton->gameObject()->activeSelf() && ShouldShowDifficultyButton())
        _difficultyButton->gameObject()->SetActive(true);
    // Must follow the step above, because the hook is added only when the difficulty button is
    // active. Assigning a new hook also disposes the one held before.
    if (_difficultyButton && _difficultyButton->gameObject()->activeSelf() && _eventBus)
        _handleOnDifficultyChanged = BusHook::Add<NonogramDifficulty>(
            _eventBus->OnNonogramDifficultyChanged, [this](NonogramDifficulty d) { HandleOnDifficultyChanged(d); });
    // A pencil change can turn an affordable level into one that is not, or back, so only the cost
    // is read again; the level text and sprites do not depend on it.
    if (_displayValues)
        _pencilSubscription = _displayValues->OnPencilChanged.Subscribe([this](const GameModels::PencilChange&) { RefreshCost(); });
}

// Changes made while the widget is off are not heard; the full Refresh in OnEnable makes up for
// them.
void NonogramPlayButton::OnDisable() {
    if (_messageBubble) _messageBubble->SetActive(false);
    _handleOnDifficultyChanged.Dispose();
    if (_pencilSubscription) _pencilSubscription->Dispose();
    _pencilSubscription.reset();
}

void NonogramPlayButton::Refresh(NonogramDifficulty difficulty) {
    // Stored before anything is drawn, because RefreshCost takes the difficulty from here, both
    // below and when a pencil change calls it alone.
    _shownDifficulty = difficulty;
    const bool hard = difficulty == NonogramDifficulty::Hard;
    if (_levelText && _userData)
        _levelText->SetText(NonogramLevelIndexUtils::ToDisplayString((*_userData->NonogramProgress)[difficulty]));
    if (_levelTextOutline) _levelTextOutline->SetEffectColor(hard ? _hardOutlineColor : _normalOutlineColor);
    // Normal has no sprite of its own here: it passes null to take the hard-mode override away.
    if (_button)
        if (auto* image = _button->GetComponent<Engine::Image>()) image->SetOverrideSprite(hard ? _hardModeSprite : nullptr);
    if (_difficultyButton)
        if (auto* image = _difficultyButton->GetComponent<Engine::Image>())
            image->SetOverrideSprite(hard ? _hardModeDifficultySprite : nullptr);
    RefreshCost();
}

// Starts from free and zero, so a missing start flow, a missing record, an unlocked level or a
// cost of zero all end as free. For a locked level costing 3 pencils, the state becomes Pencils if
// the player can afford it and NotEnough if not; the cost is 3 either way.
void NonogramPlayButton::RefreshCost() {
    _costState = PlayCostState::Free;
    _cost = GameBase::Pencil::Zero;
    if (_startFlow && _userData) {
        const GameBase::Nonogram::NonogramLevelKey key{_shownDifficulty, (*_userData->NonogramProgress)[_shownDifficulty]};
        const GameServices::NonogramLevelUnlockSpecs specs = _startFlow->SummarizeUnlockSpecs(key);
        if (!specs.IsUnlocked() && specs.UnlockCost.Raw() > 0) {
            _cost = specs.UnlockCost;
            _costState = specs.IsUnlockCostAffordable ? PlayCostState::Pencils : PlayCostState::NotEnough;
        }
    }
    if (_costBadge) _costBadge->SetActive(_costState != PlayCostState::Free);
    if (_costText) {
        // Also written for a free level, as 0, but the badge is switched off then.
        _costText->SetText(std::to_string(_cost.Raw()));
        _costText->SetColor(_costState == PlayCostState::NotEnough ? _notEnoughCostColor : _costColor);
    }
}

void NonogramPlayButton::HandleOnClick() {
    if (_messageBubble) _messageBubble->SetActive(false);
    if (!_eventBus) return;
    // The level's own flow reports its failures; the button does not wait for it.
    GameServices::GameEventBus::OptionalTask task = GameServices::GameEventBus::Raise(_eventBus->RequestNonogramAutoPlayLevel);
    // The raise may give back no task, so it is checked before being let go.
    if (task) std::move(*task).Forget();
}

void NonogramPlayButton::HandleOnDifficultyChanged(NonogramDifficulty difficulty) {
    // A change of difficulty shows the button without asking ShouldShowDifficultyButton again.
    if (_difficultyButton) _difficultyButton->gameObject()->SetActive(true);
    Refresh(difficulty);
    PopMessage(GameData::Texts::Get(difficulty == NonogramDifficulty::Hard
                                        ? Localization::TowerWidget::NonogramPlayButton_DifficultyHard
                                        : Localization::TowerWidget::NonogramPlayButton_DifficultyNormal));
}

void NonogramPlayButton::PopMessage(const std::string& text) {
    if (!_messageBubble) return;
    // The text is set before the bubble is switched on, so it appears with the new message.
    if (auto* label = _messageBubble->GetComponentInChildren<Engine::Text>(true)) label->SetText(text);
    // Off and on again replays the bubble's appear animation.
    _messageBubble->SetActive(false);
    _messageBubble->SetActive(true);
}

// Opens the selector without waiting for it. The button itself changes only when Refresh runs, for
// example through HandleOnDifficultyChanged.
void NonogramPlayButton::HandleOnClickChangeDifficulty() {
    if (_popupOpener) _popupOpener->OpenAsync(DifficultySelectorAddress).Forget();
}

}  // namespace GameFeature::TowerWidgets
