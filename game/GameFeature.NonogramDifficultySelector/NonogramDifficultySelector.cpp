/*
 * Shows the two nonogram difficulties as cells, works out whether each may be chosen and acts on a
 * tap. Injection and waking can come in either order: the first one that finds the user data on an
 * active object runs Load, and the loaded flag makes a later call do nothing. Load makes the
 * selector the delegate of both cells and hands each its state, so a tap goes from the cell to
 * HandleClick with the lock and completion flags fixed at load time. The popup's object tree is
 * built in code, where the pointers that Load and the cells use are filled in.
 */
#include "GameFeature.NonogramDifficultySelector/NonogramDifficultySelector.h"

#include <string>

#include "FrameworkScene/Audio/Taptic.h"
#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/InjectTargetList.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameData/Texts.h"
#include "GameModels/GameSnapshotIO.h"
#include "GameModels/NonogramProgressModel.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "GameServices/GameEventBus.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "GameUIBase/UiKit.h"
#include "Localization/TextKeys.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Text.h"

namespace GameFeature::NonogramDifficultySelector {

namespace NG = GameBase::Nonogram;
using Keys = ::Localization::NonogramDifficultySelector;
using GameUIBase::Palette;
using GameUIBase::UiKit;

namespace {

// The text with "{0}" replaced (a text without the placeholder is kept as it is).
std::string Fill(std::string text, const std::string& arg) {
    // Only the first placeholder is replaced; the 3 is the length of "{0}". With "12", the text
    // "Clear {0} levels" becomes "Clear 12 levels".
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, arg);
    return text;
}

// Null is accepted by both overloads, so the cells can switch their parts without checking that
// the template has them.
void SetActive(Engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}
// Switches the whole object that carries the component, so whatever hangs below it goes on or off
// too.
void SetActive(Engine::Component* c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}

}  // namespace

// --- cell ---

void NonogramDifficultyCell::LoadContentsAsUnlocked(NG::NonogramDifficulty difficulty, int completed, bool selected) {
    // The total comes from the theme collection and not from the caller, so the count passed in
    // must belong to the same difficulty.
    const int total = NG::NonogramThemeCollection::LevelCount(difficulty);
    _difficulty = difficulty;
    _isLocked = false;
    // Completion is an exact match. A difficulty with no levels and a count of 0 would count as
    // completed, while its bar stays empty through the check for zero below.
    _isCompleted = completed == total;
    SetActive(_difficultyText, true);
    SetActive(_lockedText, false);
    SetActive(_lockedDescText, false);
    SetActive(_progressBar, true);
    // Both numbers are cast before dividing, since an integer division would give 0 until the last
    // level is done. With 30 of 120 levels the fill is 0.25.
    if (_progressFill) _progressFill->SetFillAmount(total > 0 ? static_cast<float>(completed) / static_cast<float>(total) : 0);
    SetActive(_progressShine, _isCompleted);
    if (_progressText) _progressText->SetText(std::to_string(completed) + "/" + std::to_string(total));
    SetActive(_completedText, _isCompleted);
    SetActive(_iconContainer, true);
    SetActive(_lockedContainer, false);
    SetActive(_selectedGroup, selected);
}

// Sets the same parts as the unlocked variant, so a cell can go from one state to the other. The
// fill, shine and progress text need no switching here: they are children of the bar and vanish
// with it.
void NonogramDifficultyCell::LoadContentsAsLocked(NG::NonogramDifficulty difficulty) {
    _difficulty = difficulty;
    _isLocked = true;
    _isCompleted = false;
    SetActive(_difficultyText, false);
    SetActive(_lockedText, true);
    SetActive(_progressBar, false);
    SetActive(_completedText, false);
    if (_lockedDescText) {
        // The "12" has to agree with HardUnlockNormalLevels, which IsHardModeUnlocked uses.
        // HandleClick fills its locked message with the same literal, so a new threshold means
        // changing the constant and both texts.
        _lockedDescText->SetText(Fill(GameData::Texts::Get(Keys::LockedDesc), "12"));
        SetActive(_lockedDescText, true);
    }
    SetActive(_iconContainer, false);
    SetActive(_lockedContainer, true);
    SetActive(_selectedGroup, false);
}

// The cell decides nothing itself: it reports the state of its last load. Until Load has set the
// delegate, a tap has no effect.
void NonogramDifficultyCell::OnPointerClick(Engine::PointerEventData&) {
    if (Delegate) Delegate->HandleClick(gameObject(), _difficulty, _isLocked, _isCompleted);
}

// --- selector ---

void NonogramDifficultySelector::Inject(Engine::InjectContext& context) {
    _globalPopupOpener = context.TryResolve<Framework::GlobalPopupOpener>();
    _userData = context.TryResolve<GameModels::UserData>();
    _userPref = context.TryResolve<GameModels::UserPref>();
    _gameEventBus = context.TryResolve<GameServices::GameEventBus>();
    // Covers the case where the object woke before its services arrived, when Awake found no user
    // data and skipped loading. An inactive object is left to Awake, which then finds the data in
    // place.
    if (gameObject()->activeInHierarchy()) Load();
}

void NonogramDifficultySelector::Awake() {
    if (_userData) Load();
}

// Any one of four signs is enough, tried in turn. NonogramProgress is dereferenced without a
// check, so it must be set.
bool NonogramDifficultySelector::IsHardModeUnlocked(const GameModels::UserData& userData) {
    const GameModels::NonogramProgressModel& progress = *userData.NonogramProgress;
    // Progress in Hard beyond its first position proves that it was open before, whatever the
    // Normal record says.
    if (static_cast<int>(progress[NG::NonogramDifficulty::Hard]) != 0) return true;
    // Hard progress is still 0 while its first level is being played, so a saved game for that
    // level counts as having reached Hard.
    if (GameModels::GameSnapshotIO::Exists(NG::NonogramLevelKey{NG::NonogramDifficulty::Hard, NG::NonogramLevelIndex::First}))
        return true;
    // Positions count from 0, so with a threshold of 12 this asks for a value above 11. At 12, the
    // first twelve levels (0 to 11) are behind the player; at 11 the result of level index 11
    // decides below.
    if (static_cast<int>(progress[NG::NonogramDifficulty::Normal]) > HardUnlockNormalLevels - 1) return true;
    return userData.NonogramResult().IsCompleted(
        NG::NonogramLevelKey{NG::NonogramDifficulty::Normal, static_cast<NG::NonogramLevelIndex>(HardUnlockNormalLevels - 1)});
}

void NonogramDifficultySelector::Load() {
    // The flag is set only once user data is there, so a call that comes too early doesn't use up
    // the single load.
    if (_loaded || !_userData) return;
    _loaded = true;
    if (_normalDifficultyCell) _normalDifficultyCell->Delegate = this;
    if (_hardDifficultyCell) _hardDifficultyCell->Delegate = this;
    // Serves twice: it picks the highlighted cell here, and HandleClick compares the tapped
    // difficulty with it to see whether anything changes. Without preferences Normal is assumed.
    _originalDifficulty = _userPref ? _userPref->NonogramGame.SelectedDifficulty() : NG::NonogramDifficulty::Normal;
    const GameModels::NonogramResultAccessor results = _userData->NonogramResult();
    if (_normalDifficultyCell)
        _normalDifficultyCell->LoadContentsAsUnlocked(NG::NonogramDifficulty::Normal, results.Normal().CountCompletedLevel(),
                                                      _originalDifficulty == NG::NonogramDifficulty::Normal);
    if (_hardDifficultyCell) {
        // If Hard is the stored difficulty but is locked, neither cell is highlighted: the locked
        // look turns the ring off, and Normal gets it only when Normal is stored.
        if (IsHardModeUnlocked(*_userData))
            _hardDifficultyCell->LoadContentsAsUnlocked(NG::NonogramDifficulty::Hard, results.Hard().CountCompletedLevel(),
                                                        _originalDifficulty == NG::NonogramDifficulty::Hard);
        else
            _hardDifficultyCell->LoadContentsAsLocked(NG::NonogramDifficulty::Hard);
    }
}

void NonogramDifficultySelector::HandleClick(Engine::GameObject*, NG::NonogramDifficulty difficulty, bool locked, bool completed) {
    // Both refusals return before anything is stored or raised and leave the popup open, so the
    // other cell can still be tapped.
    if (locked || completed) {
        Framework::Taptic::Notification(Framework::NotificationFeedback::Warning);
        // Locked is tested first, and its text speaks of Hard without looking at the difficulty,
        // because Load never shows the Normal cell as locked.
        const std::string message = locked ? Fill(GameData::Texts::Get(Keys::Popup_Hard_Locked), "12")
                                           : GameData::Texts::Get(difficulty == NG::NonogramDifficulty::Normal
                                                                      ? Keys::Popup_Normal_Completed
                                                                      : Keys::Popup_Hard_Completed);
        if (_globalPopupOpener) Framework::GlobalPopupOpenerUtils::Alert_Ok(*_globalPopupOpener, message);
        return;
    }
    Framework::Taptic::Impact(Framework::ImpactFeedback::Light);
    // Tapping the difficulty already in use skips the store and the event and just closes the
    // popup.
    if (difficulty != _originalDifficulty) {
        // Stored before the event is raised, so a listener that reads the preference finds the new
        // value.
        if (_userPref) _userPref->NonogramGame.SetSelectedDifficulty(difficulty);
        if (_gameEventBus && _gameEventBus->OnNonogramDifficultyChanged) _gameEventBus->OnNonogramDifficultyChanged(difficulty);
    }
    Framework::PopupExitUtils::ExitNearestPopup(gameObject());
}

// --- template ---

namespace {

// Builds one cell and wires its pointers. Parts are added from back to front, as later siblings
// draw over earlier ones. Parts that exclude each other share a place, and the two LoadContents
// methods choose which is seen. The key also picks the letter on the icon: "N" for Normal, "H"
// otherwise.
NonogramDifficultyCell* MakeCell(Engine::Transform* parent, const std::string& name, Engine::Vector2 position,
                                 Engine::Color tint, Keys difficultyKey) {
    auto* go = UiKit::Box(name, parent, {0.5f, 0.5f}, position, {820, 330});
    // The cell's own image only catches taps; the gold ring of the selected cell shows
    // around the cream card drawn over it.
    UiKit::Panel(go, Palette::Hex(0xFFFFFF, 0));
    auto* cell = go->AddComponent<NonogramDifficultyCell>();

    // The ring is 32 units wider and higher than the card, which leaves 16 visible on each side.
    auto* selected = UiKit::Box("Selected", go->transform(), {0.5f, 0.5f}, {0, 0}, {852, 362});
    UiKit::Panel(selected, Palette::Gold(), 56)->SetRaycastTarget(false);
    cell->_selectedGroup = selected;
    auto* card = UiKit::Box("Card", go->transform(), {0.5f, 0.5f}, {0, 0}, {820, 330});
    UiKit::Panel(card, Palette::Hex(0xFFF1DC))->SetRaycastTarget(false);

    auto* icon = UiKit::Box("Icon", go->transform(), {0, 0.5f}, {130, 20}, {170, 170});
    UiKit::Panel(icon, tint, 40)->SetRaycastTarget(false);
    auto* iconMark = UiKit::Label(icon->transform(), difficultyKey == Keys::Difficulty_Normal ? "N" : "H", 90, Palette::Cream(), {0, 0});
    iconMark->SetFontStyle(Engine::FontStyle::Bold);
    cell->_iconContainer = icon;
    // Same place and size as the icon above. Both are active in the template until the cell is
    // loaded.
    auto* locked = UiKit::Box("Locked", go->transform(), {0, 0.5f}, {130, 20}, {170, 170});
    UiKit::Panel(locked, Palette::Hex(0xC9BFC6), 40)->SetRaycastTarget(false);
    UiKit::Label(locked->transform(), "?", 90, Palette::Cream(), {0, 0})->SetFontStyle(Engine::FontStyle::Bold);
    cell->_lockedContainer = locked;

    auto* titleBox = UiKit::Box("DifficultyText", go->transform(), {0, 1}, {540, -80}, {560, 90});
    cell->_difficultyText = UiKit::Label(titleBox->transform(), GameData::Texts::Get(difficultyKey), 64, Palette::Dark(), {0, 0});
    cell->_difficultyText->SetFontStyle(Engine::FontStyle::Bold);
    auto* lockedTitle = UiKit::Box("LockedText", go->transform(), {0, 1}, {540, -80}, {560, 90});
    cell->_lockedText = UiKit::Label(lockedTitle->transform(), GameData::Texts::Get(Keys::LockedText), 64, Palette::Outline(), {0, 0});
    auto* lockedDesc = UiKit::Box("LockedDesc", go->transform(), {0, 0}, {540, 110}, {560, 130});
    // Left empty because the text needs its number filled in, which LoadContentsAsLocked does.
    cell->_lockedDescText = UiKit::Label(lockedDesc->transform(), "", 38, Palette::Outline(), {0, 0});
    cell->_lockedDescText->SetWrap(true);

    auto* bar = UiKit::Box("ProgressBar", go->transform(), {0, 0}, {525, 120}, {500, 56});
    UiKit::Panel(bar, Palette::Hex(0xE8DDD3), 28)->SetRaycastTarget(false);
    auto* fillGo = UiKit::Box("Fill", bar->transform(), {0.5f, 0.5f}, {0, 0}, {500, 56});
    auto* fill = UiKit::Panel(fillGo, tint, 28);
    // The filled type is what lets the fill amount cut the picture; the box itself keeps its full
    // width of 500.
    fill->SetType(Engine::Image::Type::Filled);
    fill->SetFillMethod(Engine::Image::FillMethod::Horizontal);
    fill->SetRaycastTarget(false);
    cell->_progressFill = fill;
    auto* shine = UiKit::Box("Shine", bar->transform(), {0.5f, 0.5f}, {0, 8}, {460, 14});
    UiKit::Panel(shine, Palette::Hex(0xFFFFFF, 0.55f), 7)->SetRaycastTarget(false);
    cell->_progressShine = shine;
    // Added after the fill and the shine so that the count stays readable on top of them.
    auto* progress = UiKit::Box("ProgressText", bar->transform(), {0.5f, 0.5f}, {0, 0}, {500, 56});
    cell->_progressText = UiKit::Label(progress->transform(), "", 36, Palette::Dark(), {0, 0});
    cell->_progressText->SetFontStyle(Engine::FontStyle::Bold);
    cell->_progressBar = bar;
    auto* completedBox = UiKit::Box("CompletedText", go->transform(), {0, 0}, {540, 50}, {560, 60});
    cell->_completedText = UiKit::Label(completedBox->transform(), GameData::Texts::Get(Keys::CompletedAll), 38, tint, {0, 0});
    return cell;
}

}  // namespace

// The texts are looked up while the lambda runs, so a popup built by it carries the strings in
// force at that moment.
Engine::Prefab NonogramDifficultySelector::CreatePrefab() {
    return Engine::Prefab::UI(Address, [](Engine::GameObject& root) {
        UiKit::Stretch(&root);
        auto* panel = UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, {940, 1120});
        UiKit::PopupFrame(panel);
        auto* ribbon = UiKit::Box("Ribbon", panel->transform(), {0.5f, 1}, {0, -30}, {760, 150});
        UiKit::Ribbon(ribbon);
        auto* title = UiKit::Label(ribbon->transform(), GameData::Texts::Get(Keys::Title), 50, Palette::Cream(), {60, 26});
        title->gameObject()->rectTransform()->SetAnchoredPosition({0, 12});
        title->SetFontStyle(Engine::FontStyle::Bold);
        auto* selector = root.AddComponent<NonogramDifficultySelector>();
        // The cells are 330 high with centres 390 apart (140 and -250), so 60 units separate the
        // cards and 28 remain between the larger selection rings.
        selector->_normalDifficultyCell =
            MakeCell(panel->transform(), "NormalDifficultyCell", {0, 140}, Palette::Sage(), Keys::Difficulty_Normal);
        selector->_hardDifficultyCell =
            MakeCell(panel->transform(), "HardDifficultyCell", {0, -250}, Palette::Rose(), Keys::Difficulty_Hard);
        GameUIBase::FrameworkTemplates::AddClosablePopupBehaviours(root, panel->transform());
        // Only the selector is listed for injection; the cells receive their data and delegate
        // from Load.
        root.AddComponent<Framework::InjectTargetList>()->Targets = {selector};
    });
}

void NonogramDifficultySelector::Register() {
    // The old entry goes first so that the address leads to this template alone. What is
    // registered is a builder, so CreatePrefab runs when the builder is called and not here.
    Engine::Addressables::Unregister(Address);
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(Address, [] { return std::make_shared<Engine::Prefab>(CreatePrefab()); });
}

}  // namespace GameFeature::NonogramDifficultySelector
