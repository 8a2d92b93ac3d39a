/*
 * Shows the levels of one theme as a horizontal strip, keeps the strip settled on a level and fits
 * the action button to the nearest one. LoadContents sets the theme's state and refills the list
 * view, which gets its cells through CreateNew, Recycle and Purge. After that Update derives the
 * nearest level from the strip's position, while drags, arrows, keys and the wheel move the strip.
 * _nearestLevelIndex follows the position, _targetLevelIndex is where the strip is heading, and
 * _shouldTween tells Update that it may settle the strip.
 */
#include "GameFeature.NonogramGallery/NonogramGalleryInnerPresenter.h"

#include <algorithm>
#include <cmath>

#include "FrameworkScene/Audio/Taptic.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameBase/Nonogram/NonogramThemeLevelKey.h"
#include "GameData/NonogramLevelLoader.h"
#include "GameData/Texts.h"
#include "GameFeature.NonogramGallery/NonogramGalleryContext.h"
#include "GameFeature.NonogramGallery/NonogramGalleryExit.h"
#include "GameFeature.NonogramGallery/NonogramGalleryLobbyPresenter.h"
#include "GameFeature.NonogramGallery/NonogramThumbnail.h"
#include "GameModels/GameSnapshotIO.h"
#include "GameModels/UserData.h"
#include "GameUIBase/UiKit.h"
#include "Localization/Formatter.h"
#include "engine/DI/DiContainer.h"
#include "engine/Input/Input.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/Ease.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/ScrollRect.h"
#include "engine/UI/Text.h"

namespace GameFeature::NonogramGallery {

using namespace GameBase::Nonogram;
using Keys = Localization::NonogramGalleryPopup;

// Sets the difficulty's look and the stars; the name and picture come from Recycle, which calls
// this last.
void NonogramLevelCell::LoadContents(NonogramDifficulty difficulty, int starCount) {
    const bool normal = NonogramDifficultyUtils::IsNormal(difficulty);
    if (_assetCatalog) {
        if (NameText) NameText->SetColor(normal ? _assetCatalog->NameColor_Normal : _assetCatalog->NameColor_Hard);
        if (Plate) {
            Plate->SetSprite(normal ? _assetCatalog->Plate_Normal : _assetCatalog->Plate_Hard);
            Plate->SetColor(normal ? _assetCatalog->PlateColor_Normal : _assetCatalog->PlateColor_Hard);
        }
    }
    // The first starCount stars are lit: with 2 of 3, indexes 0 and 1 get the full sprite and
    // index 2 the empty one.
    for (std::size_t i = 0; i < Stars.size(); ++i)
        if (Stars[i]) Stars[i]->SetSprite(static_cast<int>(i) < starCount ? StarSprite : EmptyStarSprite);
    if (Hidden) Hidden->SetActive(starCount == 0);
}

void NonogramGalleryInnerPresenter::Inject(Engine::InjectContext& context) {
    if (!_userData) _userData = context.TryResolve<GameModels::UserData>();
}

void NonogramGalleryInnerPresenter::Awake() { CaptureTemplateLook(); }

// The template's action button colour and text x, read once before anything changes
// them (the popup may load the page before it first wakes).
void NonogramGalleryInnerPresenter::CaptureTemplateLook() {
    // A second read would be wrong: UpdateActionButton may by then have turned the button white
    // for a locked level or moved the text to x 0.
    if (_templateLookCaptured) return;
    _templateLookCaptured = true;
    if (_actionButton) _actionButtonColor = _actionButton->color();
    if (_actionButtonText)
        _originalActionButtonTextX = _actionButtonText->gameObject()->rectTransform()->anchoredPosition().x;
}

// Content x is 0 with the first level centred and drops by one pitch for each level further right,
// so targets are the negative pitch times the index.
float NonogramGalleryInnerPresenter::ContentX() const {
    return _listView && _listView->Content ? _listView->Content->anchoredPosition().x : 0;
}

// Can be called again for another theme. The starting level counts from 1.
void NonogramGalleryInnerPresenter::LoadContents(NonogramThemeKey theme, int initialLevel) {
    CaptureTemplateLook();
    _themeKey = theme;
    _difficulty = NonogramThemeKeyUtils::Difficulty(theme);
    _themeIndex = NonogramThemeCollection::ToIndex(theme);
    _themeLevelCount = NonogramThemeKeyUtils::LevelCount(theme);
    _themeResult = _userData ? _userData->GetNonogramResultRepo(_difficulty)[_themeIndex] : GameModels::NonogramThemeResult(_difficulty);
    // A level outside the theme is pulled to its nearest end, so 0 becomes 1. The theme needs at
    // least one level, as clamp requires its lower bound not to exceed the upper.
    initialLevel = std::clamp(initialLevel, 1, _themeLevelCount);

    const bool normal = NonogramDifficultyUtils::IsNormal(_difficulty);
    if (_titlePlate && _assetCatalog) {
        _titlePlate->SetSprite(normal ? _assetCatalog->TitlePlate_Normal : _assetCatalog->TitlePlate_Hard);
        _titlePlate->SetColor(normal ? _assetCatalog->PlateColor_Normal : _assetCatalog->PlateColor_Hard);
    }
    if (_titleText) {
        if (_assetCatalog) _titleText->SetColor(normal ? _assetCatalog->NameColor_Normal : _assetCatalog->NameColor_Hard);
        // The theme's name stays hidden until something in it has been played.
        const std::string name = _themeResult.HasPlayed() ? GameData::Texts::GetNonogramThemeName(theme) : "???";
        _titleText->SetText(Localization::Formatter::Instance().Format(GameData::Texts::Get(Keys::ThemeTitleFormat), {name}));
    }
    if (_cats) _cats->SetActive(_themeResult.IsCompletedAll());

    if (!_listView) return;
    // The list is initialized once; later themes reuse it and change just the item count and the
    // position.
    if (!_loadedOnce) {
        _loadedOnce = true;
        // The padding lets the first and last cells reach the centre. A width of 1000 with cells
        // of 600 gives 200 on each side.
        const int padding = static_cast<int>((_width - _cellSize) * 0.5f);
        _listView->PaddingStart = static_cast<float>(padding);
        _listView->PaddingEnd = static_cast<float>(padding);
        _listView->Initialize(0, _cellSize, this);
    }
    // Purging makes the list drop cells filled for the previous theme, whose indexes could match
    // the new ones. The position is set before Cull so that the shown cells suit the starting
    // level.
    _listView->PurgeAndSetItemCount(_themeLevelCount);
    // Level 3 with a pitch of 700 gives 700 * (1 - 3) = -1400.
    _listView->Content->SetAnchoredPosition({Pitch() * static_cast<float>(1 - initialLevel), _listView->Content->anchoredPosition().y});
    _listView->Cull();
    // Both indexes start at the same level and settling is off, so the page opens at rest. The
    // button is refreshed by hand because Update does so only when the nearest level changes.
    _nearestLevelIndex = _targetLevelIndex = initialLevel - 1;
    _shouldTween = false;
    UpdateActionButton(_nearestLevelIndex);
}

Engine::Component* NonogramGalleryInnerPresenter::CreateNew(int index, Engine::Vector2 localPosition,
                                                           Engine::RectTransform* parent) {
    auto* cell = Engine::Instantiate<NonogramLevelCell>(_cellPrefab, parent);
    cell->transform()->SetLocalPosition({localPosition.x, localPosition.y, 0});
    // A new cell is filled by the same code as a reused one, so the two can't drift apart.
    Recycle(cell, index);
    return cell;
}

// The cell may have shown another level before, so both branches below set the name and the
// picture in full.
void NonogramGalleryInnerPresenter::Recycle(Engine::Component* view, int index) {
    auto* cell = static_cast<NonogramLevelCell*>(view);
    Engine::Transform* t = cell->transform();
    // A bubble left from the cell's earlier level would otherwise appear on the new one. Walking
    // backwards keeps the remaining indexes valid while children are removed at once.
    for (int i = t->childCount() - 1; i >= 0; --i)
        if (t->GetChild(i)->gameObject()->GetName() == "SpeechBubble") Engine::DestroyImmediate(t->GetChild(i)->gameObject());
    const int level = index + 1;
    const int stars = _themeResult.GetStarCount(level);
    const NonogramThemeLevelKey key{_themeKey, NonogramThemeLevelUtils::FromIndex(index)};
    if (stars > 0) {
        if (cell->NameText) cell->NameText->SetText(GameData::Texts::GetNonogramLevelName(key));
        const NonogramLevelKey levelKey = NonogramGalleryRules::ToLevelKey(_themeKey, level);
        // The easy switch is looked up for Normal levels only; Hard levels load the regular
        // picture.
        const bool easy = NonogramDifficultyUtils::IsNormal(_difficulty) && _userData &&
                          _userData->NonogramProgress->IsEasySwitchOnAt(levelKey.LevelIndex);
        std::shared_ptr<Engine::Texture> picture;
        // The picture stays null when no texture is found, and the image is then cleared below so
        // that no earlier level's drawing remains. The thumbnail is drawn to the width of the
        // image and held by the cell.
        if (auto texture = GameData::NonogramLevelLoader::GetLevelTexture(key, easy); texture && cell->LevelImage) {
            NonogramThumbnail::Draw(*texture, cell->_thumbnail,
                                    static_cast<int>(cell->LevelImage->gameObject()->rectTransform()->sizeDelta().x));
            picture = cell->_thumbnail;
        }
        if (cell->LevelImage) {
            cell->LevelImage->SetTexture(std::move(picture));
            cell->LevelImage->gameObject()->SetActive(true);
        }
    } else {
        if (cell->NameText) cell->NameText->SetText("???");
        if (cell->LevelImage) {
            cell->LevelImage->SetTexture(nullptr);
            cell->LevelImage->gameObject()->SetActive(false);
        }
    }
    cell->LoadContents(_difficulty, stars);
}

void NonogramGalleryInnerPresenter::Purge(Engine::Component* view) {
    auto* cell = static_cast<NonogramLevelCell*>(view);
    // The image lets go of the picture, while the cell keeps its thumbnail for the next Recycle.
    if (cell->LevelImage) cell->LevelImage->SetTexture(nullptr);
}

void NonogramGalleryInnerPresenter::Update() {
    if (!_listView || !_listView->IsInitialized() || _themeLevelCount == 0) return;
    // Keys and the wheel step one level, like the buttons.
    const float wheel = Engine::Input::mouseScrollDelta().y + Engine::Input::mouseScrollDelta().x;
    // At most one step is taken per frame, with left tried first. The two wheel axes are added
    // together, and a positive sum means left.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::LeftArrow) || wheel > 0) HandleOnClickLeftButton();
    else if (Engine::Input::GetKeyDown(Engine::KeyCode::RightArrow) || wheel < 0) HandleOnClickRightButton();

    const float contentX = ContentX();
    // Brown covers by distance from the centre line.
    if (_coverAlphaCurve) {
        for (auto [view, index] : _listView->IterateShownItemsWithIndex()) {
            auto* cell = static_cast<NonogramLevelCell*>(view);
            if (!cell->BrownCover) continue;
            // Turns the cell's place in the strip into its distance from the middle of the view.
            // With a width of 1000 and content at -700, a cell at 1200 gives 1200 - 700 - 500 = 0,
            // the centre.
            const float x = cell->transform()->localPosition().x + contentX - _width * 0.5f;
            Engine::Color c = cell->BrownCover->color();
            c.a = _coverAlphaCurve(std::fabs(x));
            cell->BrownCover->SetColor(c);
        }
    }
    // Snapping.
    const int nearest = NonogramGalleryRules::SnapIndex(contentX, Pitch(), _themeLevelCount);
    // The button is refreshed only on a change, which spares the saved-game lookup on the other
    // frames.
    if (nearest != _nearestLevelIndex) {
        _nearestLevelIndex = nearest;
        UpdateActionButton(nearest);
    }
    if (_shouldTween) {
        Engine::ScrollRect* scroll = _listView->ScrollRect.get();
        const float target = -Pitch() * static_cast<float>(nearest);
        const float velocity = scroll ? scroll->velocity().x : 0;
        const float v = (target - contentX) * 0.2f + velocity;
        // The new speed is the old one plus a fifth of the remaining distance. While both have the
        // same sign the strip coasts on: at -500 with 100 to go it becomes -480. At 10 with -100
        // to go it becomes -10, the signs differ and the final tween takes over. A resting strip
        // gives a product of 0 and goes there too.
        if (scroll && v * velocity > 0) {
            scroll->SetVelocity({v, 0});
            _targetLevelIndex = nearest;
        } else {
            // Cleared first so that the next frame doesn't start the tween again. The scroll is
            // stopped as well, since leftover speed would work against the tween.
            _shouldTween = false;
            _listView->StopMovement();
            _targetLevelIndex = nearest;
            Engine::DOAnchorPosX(*_listView->Content.get(), target, 0.3f).SetEase(Engine::Ease::InOutQuad);
        }
    }
}

void NonogramGalleryInnerPresenter::OnDisable() {
    // No end of the drag may arrive once the page is off, and a flag left set would make
    // OnBeginDrag ignore the next drag.
    _isDragging = false;
    _shouldTween = false;
    if (_listView && _listView->Content) Engine::Tweens::Kill(_listView->Content.get());
}

void NonogramGalleryInnerPresenter::OnBeginDrag() {
    if (_isDragging) return;
    _isDragging = true;
    _shouldTween = false;
    // A running tween would pull the strip away from the finger.
    if (_listView && _listView->Content) Engine::Tweens::Kill(_listView->Content.get());
}

void NonogramGalleryInnerPresenter::OnEndDrag() {
    // An end without a matching begin, such as after OnDisable cleared the flag, starts no
    // settling.
    if (!_isDragging) return;
    _isDragging = false;
    _shouldTween = true;
}

void NonogramGalleryInnerPresenter::HandleOnClickLeftButton() {
    // Steps count from the target and not from the nearest level, so quick taps add up: two taps
    // at index 5 head for 3. At index 0 the strip just tweens back to the first level.
    if (_targetLevelIndex > 0) --_targetLevelIndex;
    TweenToTarget();
}

void NonogramGalleryInnerPresenter::HandleOnClickRightButton() {
    // The last valid index is the level count minus 1; beyond it the target stays put.
    if (_targetLevelIndex < _themeLevelCount - 1) ++_targetLevelIndex;
    TweenToTarget();
}

void NonogramGalleryInnerPresenter::TweenToTarget() {
    if (!_listView || !_listView->Content) return;
    // Settling is off during the move, or Update would draw the strip to whichever level is
    // nearest on the way.
    _shouldTween = false;
    Engine::RectTransform* content = _listView->Content.get();
    Engine::Tweens::Kill(content);
    const float target = -Pitch() * static_cast<float>(_targetLevelIndex);
    // Every 650 units take 0.3 seconds, held between 0.3 and 1: a distance of 1300 takes 0.6.
    const float duration = std::clamp(std::fabs(ContentX() - target) / 650.0f * 0.3f, 0.3f, 1.0f);
    const Engine::Ref<NonogramGalleryInnerPresenter> self(this);
    // On arrival control goes back to Update for settling. The reference guards against the page
    // being destroyed before the tween completes.
    Engine::DOAnchorPosX(*content, target, duration).SetEase(Engine::Ease::OutQuad).OnComplete([self] {
        if (!self) return;
        self->_shouldTween = true;
        self->_listView->StopMovement();
    });
}

// Takes an index from 0, while the rules and the end checks below use levels from 1.
void NonogramGalleryInnerPresenter::UpdateActionButton(int position) {
    const int level = position + 1;
    const NonogramLevelKey key = NonogramGalleryRules::ToLevelKey(_themeKey, level);
    // The lookup can be replaced by setting _hasSnapshot; otherwise the saved game itself is
    // checked. HandleOnClickReplayButton makes the same choice.
    const bool snapshot = _hasSnapshot ? _hasSnapshot(key) : GameModels::GameSnapshotIO::Exists(key);
    _actionType = _userData ? NonogramGalleryRules::ActionFor(*_userData, _themeKey, level, snapshot) : LevelActionType::Locked;
    // Hidden first, so that only the Play case has to show it. The other cases also leave the text
    // at x 0, while Play uses the template's x beside the cost.
    if (_actionButton_PlayCost) _actionButton_PlayCost->SetActive(false);
    float textX = 0;
    std::string text;
    switch (_actionType) {
        case LevelActionType::Continue: text = GameData::Texts::Get(Keys::Button_Continue); break;
        case LevelActionType::Replay: text = GameData::Texts::Get(Keys::Replay_Button); break;
        case LevelActionType::Play:
            text = GameData::Texts::Get(Keys::Button_Play);
            if (_actionButton_PlayCost) _actionButton_PlayCost->SetActive(true);
            if (_actionButton_PlayCostText)
                _actionButton_PlayCostText->SetText(
                    std::to_string(static_cast<int>(NonogramDifficultyUtils::UnlockCost(_difficulty))));
            textX = _originalActionButtonTextX;
            break;
        case LevelActionType::Locked: text = GameData::Texts::Get(Keys::Button_NotYetCompleted); break;
    }
    if (_actionButton) {
        const bool locked = _actionType == LevelActionType::Locked;
        // The kit's pressed look would replace the locked sprite: it rests while locked
        // (the locked button still takes taps, for its feedback).
        if (auto* look = _actionButton->gameObject()->GetComponent<GameUIBase::ButtonLook>()) look->SetEnabled(!locked);
        // A null override brings the button's own sprite back. The locked sprite is tinted white
        // to show its own colours, with the template's alpha kept.
        _actionButton->SetOverrideSprite(locked ? _actionButtonInactiveSprite : nullptr);
        _actionButton->SetColor(locked ? Engine::Color(1, 1, 1, _actionButtonColor.a) : _actionButtonColor);
    }
    if (_actionButtonText) {
        _actionButtonText->SetText(text);
        auto* rt = _actionButtonText->gameObject()->rectTransform();
        rt->SetAnchoredPosition({textX, rt->anchoredPosition().y});
    }
    // The arrows disappear at the ends: the left one at level 1, the right one at the last level.
    if (_leftButton) _leftButton->SetActive(level != 1);
    if (_rightButton) _rightButton->SetActive(level != _themeLevelCount);
}

namespace {

// The bubble may be gone before the time is up, for instance when Recycle removes it, so the
// reference is checked after the wait.
Engine::Task<void> DestroyAfter(Engine::Ref<Engine::GameObject> target, double seconds) {
    co_await Engine::Delay(seconds);
    if (target) Engine::Destroy(target.get());
}

}  // namespace

void NonogramGalleryInnerPresenter::HandleOnClickReplayButton() {
    const int level = _targetLevelIndex + 1;
    if (_actionType == LevelActionType::Locked) {
        // The locked look only gives feedback: nothing is requested.
        Framework::Taptic::Notification(Framework::NotificationFeedback::Warning);
        if (!_listView || !_speechBubblePrefab.build) return;
        // The bubble becomes a child of the cell and travels with it. If the target level has no
        // shown cell, the tap gives the haptic alone.
        if (auto* cell = _listView->GetShownItemByItemIndexOrDefault(_targetLevelIndex)) {
            Engine::GameObject* bubble = Engine::Instantiate(_speechBubblePrefab, cell->transform());
            // Recycle finds leftover bubbles by this exact name, so the two must change together.
            bubble->SetName("SpeechBubble");
            bubble->rectTransform()->SetAnchoredPosition({0, _speechBubblePositionY});
            DestroyAfter(Engine::Ref<Engine::GameObject>(bubble), 2.0).Forget();
        }
        return;
    }
    Framework::Taptic::Impact(Framework::ImpactFeedback::Light);
    NonogramGalleryExit* exit = _context ? _context->Exit : nullptr;
    if (!exit) return;
    const NonogramLevelKey key = NonogramGalleryRules::ToLevelKey(_themeKey, level);
    const bool snapshot = _hasSnapshot ? _hasSnapshot(key) : GameModels::GameSnapshotIO::Exists(key);
    // A saved game comes before completion: a finished level with a game in progress is continued,
    // and only one without is replayed.
    if (snapshot || !_themeResult.IsCompleted(level)) exit->ExitToPlayNewOrContinueLevelAsync(_themeKey, level).Forget();
    else exit->ExitToReplayLevelAsync(_themeKey, level).Forget();
}

}  // namespace GameFeature::NonogramGallery
