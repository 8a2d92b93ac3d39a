/*
 * Fills the lobby's rows from the theme list and the player's results, and drives scrolling, the
 * jump button and the reward badges. LoadContents comes first: it hands this presenter to the list
 * view as row factory, and until the list is initialised scrolling and the frame updates do
 * nothing. CreateNew and Recycle both lead to Fill, which picks a cell's look and may add a badge
 * whose tap runs ClaimReward. Jumps, scrolls and drags share one content transform, so the last
 * two kill a running tween first.
 */
#include "GameFeature.NonogramGallery/NonogramGalleryLobbyPresenter.h"

#include <algorithm>

#include "Framework/ITransactor.h"
#include "GameBase/Config.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameBase/Nonogram/NonogramThemeLevelKey.h"
#include "GameData/NonogramLevelLoader.h"
#include "GameData/Texts.h"
#include "GameFeature.NonogramGallery/NonogramGalleryContext.h"
#include "GameFeature.NonogramGallery/NonogramThumbnail.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "GameUIBase/UiKit.h"
#include "engine/DI/DiContainer.h"
#include "engine/Input/Input.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/Ease.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::NonogramGallery {

using namespace GameBase::Nonogram;
using GameUIBase::Palette;

std::shared_ptr<const NonogramGalleryAssetCatalog> NonogramGalleryAssetCatalog::Default() {
    auto c = std::make_shared<NonogramGalleryAssetCatalog>();
    auto rounded = GameUIBase::UiKit::RoundedSprite(36);
    // One rounded sprite serves every plate and panel here, so with this catalog the difficulties
    // differ by colour alone.
    c->Inner_Normal = c->Inner_Hard = c->Inner_Mystery = rounded;
    c->Plate_Normal = c->Plate_Hard = c->Plate_Mystery = rounded;
    c->TitlePlate_Normal = c->TitlePlate_Hard = rounded;
    c->InnerColor_Normal = Palette::Hex(0xFFFDF7);
    c->InnerColor_Hard = Palette::Hex(0xF3EEFA);
    c->InnerColor_Mystery = Palette::Hex(0xE9DFD3);
    c->PlateColor_Normal = Palette::Sage();
    c->PlateColor_Hard = Palette::Lilac();
    c->PlateColor_Mystery = Palette::Hex(0xB8A89A);
    c->NameColor_Normal = Palette::Dark();
    c->NameColor_Hard = Palette::Hex(0x3B2D5C);
    return c;
}

// --- theme cell ---

void NonogramThemeCell::SetToPlayed(NonogramThemeKey theme, std::shared_ptr<Engine::Texture> picture,
                                    std::shared_ptr<Engine::Sprite> starSprite, bool completed) {
    // Cells are reused, so this has to undo everything SetToMystery changed. Clearing the flag
    // also lets a later SetToMystery get past its early return.
    _isMystery = false;
    const bool normal = NonogramThemeKeyUtils::IsNormal(theme);
    // Without a catalog the sprites and colours stay as they are; only texts, picture and
    // visibility change.
    if (_catalog) {
        if (Inner) {
            Inner->SetSprite(normal ? _catalog->Inner_Normal : _catalog->Inner_Hard);
            Inner->SetColor(normal ? _catalog->InnerColor_Normal : _catalog->InnerColor_Hard);
        }
        if (Plate) {
            Plate->SetSprite(normal ? _catalog->Plate_Normal : _catalog->Plate_Hard);
            Plate->SetColor(normal ? _catalog->PlateColor_Normal : _catalog->PlateColor_Hard);
        }
    }
    if (NameText) {
        NameText->gameObject()->SetActive(true);
        NameText->SetText(GameData::Texts::GetNonogramThemeName(theme));
        if (_catalog) NameText->SetColor(normal ? _catalog->NameColor_Normal : _catalog->NameColor_Hard);
    }
    if (NameText_Mystery) NameText_Mystery->SetActive(false);
    if (LevelImage) {
        // A null picture is passed on too, which takes the previous theme's texture off a reused
        // cell.
        LevelImage->SetTexture(std::move(picture));
        LevelImage->gameObject()->SetActive(true);
    }
    if (Level_Mystery) Level_Mystery->SetActive(false);
    if (Star) {
        Star->gameObject()->SetActive(completed);
        // No star sprite: the full star of a perfect theme, as the template draws it.
        Star->SetOverrideSprite(std::move(starSprite));
    }
}

void NonogramThemeCell::SetToMystery() {
    // Skips the work when the cell already looks this way. A new cell starts with the flag false,
    // so its first call does run. Any other method that changes the look must clear the flag, as
    // SetToPlayed does.
    if (_isMystery) return;
    _isMystery = true;
    if (_catalog) {
        if (Inner) {
            Inner->SetSprite(_catalog->Inner_Mystery);
            Inner->SetColor(_catalog->InnerColor_Mystery);
        }
        if (Plate) {
            Plate->SetSprite(_catalog->Plate_Mystery);
            Plate->SetColor(_catalog->PlateColor_Mystery);
        }
    }
    if (NameText) NameText->gameObject()->SetActive(false);
    if (NameText_Mystery) NameText_Mystery->SetActive(true);
    if (LevelImage) {
        LevelImage->SetTexture(nullptr);
        LevelImage->gameObject()->SetActive(false);
    }
    if (Level_Mystery) Level_Mystery->SetActive(true);
    if (Star) Star->gameObject()->SetActive(false);
}

// Only draws into _thumbnail; SetToPlayed puts the texture on the image. On false, _thumbnail may
// still hold the picture of the theme shown before, so the caller must not use it.
bool NonogramThemeCell::DrawPicture(NonogramThemeKey theme) {
    auto picture = GameData::NonogramLevelLoader::GetNormalLevelTexture(NonogramThemeLevelKey::First(theme));
    if (!picture || !LevelImage) return false;
    // The image's layout width, cut to a whole number, sets the size of the drawing.
    const int size = static_cast<int>(LevelImage->gameObject()->rectTransform()->sizeDelta().x);
    NonogramThumbnail::Draw(*picture, _thumbnail, size);
    return true;
}

void NonogramThemeCell::ReleasePicture() {
    // Clears only the image's reference. _thumbnail stays with the cell for the next drawing, and
    // the cell shows no picture until Fill runs on it again.
    if (LevelImage) LevelImage->SetTexture(nullptr);
}

// --- lobby ---

void NonogramGalleryLobbyPresenter::Inject(Engine::InjectContext& context) {
    // Fields already set are kept, so a value assigned before injection wins. Whatever can't be
    // resolved stays null, and the methods that use it check for that.
    if (!_userData) _userData = context.TryResolve<GameModels::UserData>();
    if (!_userPref) _userPref = context.TryResolve<GameModels::UserPref>();
    if (!_transactor) _transactor = context.TryResolve<Framework::ITransactor>();
}

// Rounds up so that an odd last theme gets its own row: 7 themes give (7 + 1) / 2 = 4 rows, and
// none give 0.
int NonogramGalleryLobbyPresenter::RowCount() const { return (ThemeCount() + 1) / 2; }

float NonogramGalleryLobbyPresenter::ContentY() const {
    return _listView && _listView->Content ? _listView->Content->anchoredPosition().y : 0;
}

NonogramDifficulty NonogramGalleryLobbyPresenter::SelectedDifficulty() const {
    return _userPref ? _userPref->NonogramGame.SelectedDifficulty() : NonogramDifficulty::Normal;
}

void NonogramGalleryLobbyPresenter::LoadContents(NonogramThemeKey initialTheme) {
    if (!_listView || !_themeList) return;
    _listView->Initialize(RowCount(), _rowSize, this);
    const int position = _themeList->IndexOf(initialTheme);
    // Two themes share a row, so position 7 is in row 3. A theme that isn't in the list opens the
    // lobby at the top.
    const int row = position < 0 ? 0 : position / 2;
    // The row's start with the start padding cancelled out.
    _listView->SnapToItem(row, 0, -_listView->PaddingStart, false);
    // Sets the offset outright as row heights plus gaps, the same measure ScrollBy and the jump
    // button use. Row 0 gives 0.
    _listView->Content->SetAnchoredPosition({_listView->Content->anchoredPosition().x, (_rowSize + _listView->Space) * row});

    // Holds a position in the theme list, not a row; the jump button halves it. It stays 0 without
    // user data.
    _snapItemIndex = 0;
    if (_userData) {
        const NonogramDifficulty difficulty = SelectedDifficulty();
        const int p = static_cast<int>((*_userData->NonogramProgress)[difficulty]);
        // Progress p maps to level p - 1, held at 0 for a new player: 0 and 1 both give level 0,
        // and 5 gives level 4.
        const auto level = static_cast<NonogramLevelIndex>(std::max(0, p - 1));
        NonogramThemeIndex themeIndex = NonogramLevelIndexUtils::GetThemeIndex(level, difficulty);
        // Progress past the last level would point beyond the final theme, so the index stops
        // there.
        themeIndex = std::min(themeIndex, NonogramThemeCollection::LastThemeIndex(difficulty));
        // A theme missing from the list gives a negative position, which becomes the first theme.
        _snapItemIndex = std::max(0, _themeList->IndexOf(NonogramThemeCollection::ToKey(themeIndex, difficulty)));
    }
    _gotoButtonMode = GotoButtonMode::Top;  // forces the first application below
    // Hides the button first, so the real mode on the next line starts from a known state. If that
    // mode is Inactive too, the second call returns at once and the button stays hidden.
    ApplyGotoMode(GotoButtonMode::Inactive);
    ApplyGotoMode(NonogramGalleryRules::GotoMode(false, ContentY(), _snapItemIndex));
}

void NonogramGalleryLobbyPresenter::ApplyGotoMode(GotoButtonMode mode) {
    // LateUpdate calls this each frame, so an unchanged mode must cost nothing. The mode is stored
    // even without a button, because the click handler reads it.
    if (mode == _gotoButtonMode) return;
    _gotoButtonMode = mode;
    if (!_gotoButton) return;
    _gotoButton->SetActive(mode != GotoButtonMode::Inactive);
    if (_gotoButtonArrow) {
        Engine::Vector3 s = _gotoButtonArrow->localScale();
        // One arrow picture serves both directions: a y scale of -1 turns it over for Bottom.
        s.y = mode == GotoButtonMode::Bottom ? -1.0f : 1.0f;
        _gotoButtonArrow->SetLocalScale(s);
    }
}

void NonogramGalleryLobbyPresenter::Update() {
    if (!IsContentsLoaded()) return;
    // The wheel scrolls the list; arrow keys step a row.
    const float wheel = Engine::Input::mouseScrollDelta().y;
    // The sign flips because a larger content y shows later rows. A wheel delta of 3 moves one row
    // back, and -1 moves a third of a row forward.
    if (wheel != 0) ScrollBy(-wheel / 3.0f);
    if (Engine::Input::GetKeyDown(Engine::KeyCode::DownArrow)) ScrollBy(1);
    if (Engine::Input::GetKeyDown(Engine::KeyCode::UpArrow)) ScrollBy(-1);
}

void NonogramGalleryLobbyPresenter::ScrollBy(float rows) {
    if (!IsContentsLoaded()) return;
    // A jump still running would write its own position over this one on its next step, and
    // leftover list movement would carry the content on, so both are stopped before the move.
    Engine::Tweens::Kill(_listView->Content.get());
    _listView->StopMovement();
    // Content shorter than the viewport would give a negative limit, and std::clamp needs its low
    // bound no higher than its high one. Content of 900 in a viewport of 1500 gives 0, so the list
    // stays put.
    const float maxY = std::max(0.0f, _listView->GetContentSize() - _listView->ViewportSize);
    const float y = std::clamp(ContentY() + rows * (_rowSize + _listView->Space), 0.0f, maxY);
    _listView->Content->SetAnchoredPosition({_listView->Content->anchoredPosition().x, y});
}

// Runs after Update, so the button follows the position this frame's wheel or key input has just
// set. The rule is also told whether a tween is moving the content.
void NonogramGalleryLobbyPresenter::LateUpdate() {
    if (!IsContentsLoaded()) return;
    ApplyGotoMode(NonogramGalleryRules::GotoMode(Engine::Tweens::IsTweening(_listView->Content.get()), ContentY(),
                                                 _snapItemIndex));
}

void NonogramGalleryLobbyPresenter::HandleOnClickGotoButton() {
    if (!IsContentsLoaded()) return;
    float target = NonogramGalleryRules::GotoTopTarget;
    // Every mode but Top heads for the player's theme. Position 7 becomes row 3, so the target is
    // three row pitches down, but no more than 150 units past the limit ScrollBy keeps to.
    if (_gotoButtonMode != GotoButtonMode::Top) {
        target = std::min((_rowSize + _listView->Space) * static_cast<float>(_snapItemIndex / 2),
                          _listView->GetContentSize() - _listView->ViewportSize + 150);
    }
    Engine::RectTransform* content = _listView->Content.get();
    Core::ListView* list = _listView;
    // The tween belongs to the content transform, which is how ScrollBy and HandleOnBeginDrag find
    // and kill it. Stopping the list on completion keeps leftover movement from shifting the
    // content off its target.
    Engine::DOAnchorPosY(*content, target, 0.5f).SetEase(Engine::Ease::OutQuad).OnComplete([list] { list->StopMovement(); });
}

void NonogramGalleryLobbyPresenter::HandleOnBeginDrag() {
    // Lets the drag take over from a jump in progress instead of both moving the content.
    if (_listView && _listView->Content) Engine::Tweens::Kill(_listView->Content.get());
}

Engine::Component* NonogramGalleryLobbyPresenter::CreateNew(int index, Engine::Vector2 localPosition,
                                                           Engine::RectTransform* parent) {
    // The name records the index the row was created for; Recycle doesn't rename it when the row
    // is reused.
    auto* row = Engine::GameObject::CreateUI(std::to_string(index), parent);
    row->rectTransform()->SetSizeDelta({860, _rowSize});
    row->transform()->SetLocalPosition({localPosition.x, localPosition.y, 0});
    for (int c = 0; c < 2; ++c) {
        auto* cell = Engine::Instantiate<NonogramThemeCell>(_cellPrefab, row->transform());
        // The centres of the two halves of an 860 wide row: each half is 430, so they lie 215
        // either side of the middle.
        cell->gameObject()->rectTransform()->SetAnchoredPosition({c == 0 ? -215.0f : 215.0f, 0});
        if (cell->Button) {
            const Engine::Ref<NonogramThemeCell> ref(cell);
            const Engine::Ref<NonogramGalleryLobbyPresenter> self(this);
            // Added once here and not in Recycle, where listeners would pile up. The theme is read
            // from the cell at the tap, so a reused cell reports the theme it shows now. The refs
            // turn a tap into nothing once either object is gone.
            cell->Button->onClick.AddListener([ref, self] {
                if (ref && self && self->OnClickThemeCell) self->OnClickThemeCell(ref->LoadedNonogramThemeKey);
            });
        }
    }
    Recycle(row->rectTransform(), index);
    return row->rectTransform();
}

void NonogramGalleryLobbyPresenter::Recycle(Engine::Component* view, int index) {
    Engine::Transform* row = view->transform();
    for (int c = 0; c < 2 && c < row->childCount(); ++c) {
        auto* cell = row->GetChild(c)->gameObject()->GetComponent<NonogramThemeCell>();
        // Row 3 holds positions 6 and 7. With 7 themes, position 7 is outside, so the right cell
        // is hidden and its picture taken off.
        const int p = 2 * index + c;
        const bool inside = p < ThemeCount();
        cell->gameObject()->SetActive(inside);
        if (inside) Fill(*cell, _themeList->Data[static_cast<std::size_t>(p)]);
        else cell->ReleasePicture();
    }
}

void NonogramGalleryLobbyPresenter::Purge(Engine::Component* view) {
    Engine::Transform* row = view->transform();
    for (int c = 0; c < row->childCount(); ++c)
        if (auto* cell = row->GetChild(c)->gameObject()->GetComponent<NonogramThemeCell>()) cell->ReleasePicture();
}

void NonogramGalleryLobbyPresenter::Fill(NonogramThemeCell& cell, NonogramThemeKey theme) {
    cell.LoadedNonogramThemeKey = theme;
    const NonogramDifficulty difficulty = NonogramThemeKeyUtils::Difficulty(theme);
    const NonogramThemeIndex index = NonogramThemeCollection::ToIndex(theme);
    // Without user data a result built from the difficulty alone is used, so the branches below
    // need no null check.
    const GameModels::NonogramThemeResult result = _userData ? _userData->GetNonogramResultRepo(difficulty)[index]
                                                             : GameModels::NonogramThemeResult(difficulty);
    if (result.HasPlayed()) {
        // When drawing fails, null goes on instead of _thumbnail, or the cell would show an
        // earlier theme's picture under the new name.
        std::shared_ptr<Engine::Texture> picture = cell.DrawPicture(theme) ? cell._thumbnail : nullptr;
        cell.SetToPlayed(theme, std::move(picture), result.IsPerfect() ? nullptr : _starBronzeSprite,
                         result.IsCompletedAll());
    } else {
        cell.SetToMystery();
    }
    if (cell.CompleteFxContainer) {
        // Removes a badge left by the theme this cell showed before, whichever look it has now. It
        // counts down because each removal shifts the later children, and it removes at once so
        // the old badge is gone before OfferBadge adds a new one.
        for (int i = cell.CompleteFxContainer->childCount() - 1; i >= 0; --i)
            Engine::DestroyImmediate(cell.CompleteFxContainer->GetChild(i)->gameObject());
    }
    OfferBadge(cell, theme);
}

void NonogramGalleryLobbyPresenter::OfferBadge(NonogramThemeCell& cell, NonogramThemeKey theme) {
    if (!_userData || !cell.CompleteFxContainer || !_completeFx.build) return;
    // The mark alone decides: while it is set, each refill of the cell builds the badge anew, so
    // scrolling away loses no reward.
    if (!_userData->NotiBadgeRegistry->IsMarked(NonogramGalleryRules::ThemeDoneBadge(theme))) return;
    auto* badge = Engine::Instantiate<NonogramThemeCompleteBadge>(_completeFx, cell.CompleteFxContainer);
    if (!badge) return;
    badge->Theme = theme;
    const NonogramDifficulty difficulty = NonogramThemeKeyUtils::Difficulty(theme);
    const bool perfect = _userData->GetNonogramResultRepo(difficulty)[NonogramThemeCollection::ToIndex(theme)].IsPerfect();
    if (badge->StarImage) badge->StarImage->SetOverrideSprite(perfect ? nullptr : _starBronzeSprite);
    if (badge->Button) {
        const Engine::Ref<NonogramThemeCompleteBadge> ref(badge);
        const Engine::Ref<NonogramGalleryLobbyPresenter> self(this);
        // The badge can be destroyed when its cell is refilled, so the listener holds refs and
        // checks both before claiming.
        badge->Button->onClick.AddListener([ref, self] {
            if (ref && self) self->ClaimReward(*ref);
        });
    }
}

namespace {

// The earn effect starts from where the badge is after its tap animation, or from where
// it was when it has gone by then.
Engine::Task<void> PlayEarnEffectLater(Engine::Ref<NonogramThemeCompleteBadge> badge, Engine::Vector3 from,
                                       std::function<void(Engine::Vector3, GameBase::Gold)> play) {
    // At 0.35 s the 0.25 s pop has ended and the badge, due to go at 0.5 s, normally still exists.
    // Badge, position and callback are taken by value, because this coroutine outlives the call
    // that starts it.
    co_await Engine::Delay(0.35);
    if (badge) from = badge->transform()->position();
    if (play) play(from, GameBase::Config::NonogramThemeComplete_Reward);
}

Engine::Task<void> DestroyLater(Engine::Ref<Engine::GameObject> target, double seconds) {
    co_await Engine::Delay(seconds);
    // Refilling the cell may have destroyed the badge during the wait; the empty ref then skips a
    // second destroy.
    if (target) Engine::Destroy(target.get());
}

}  // namespace

bool NonogramGalleryLobbyPresenter::ClaimReward(NonogramThemeCompleteBadge& badge) {
    // A disabled button means a claim is running or already paid, so a direct call is turned away
    // just like a tap.
    if (badge.Button && !badge.Button->interactable()) return false;
    if (!_userData || !_transactor) return false;
    // Disabled before the transaction runs: the badge pays at most once, however fast
    // the taps come, and stays disabled until it is destroyed.
    if (badge.Button) badge.Button->SetInteractable(false);
    const bool paid = NonogramThemeRewardTransaction::Execute(*_transactor, *_userData, badge.Theme);
    if (!paid) {
        // Refused (another transaction open): the mark stays, so the badge may try again.
        if (badge.Button && _userData->NotiBadgeRegistry->IsMarked(NonogramGalleryRules::ThemeDoneBadge(badge.Theme)))
            badge.Button->SetInteractable(true);
        return false;
    }
    // Logged only after payment, so refused attempts leave no claim in the log.
    if (_context && _context->EventLogger) _context->EventLogger->LogClaimNonogramThemeDoneReward(badge.Theme);
    // Read now as the fallback start for the effect, in case the badge is gone before the delay
    // ends.
    const Engine::Vector3 from = badge.transform()->position();
    // The badge's tap animation: a quick pop, then it goes after 0.5 s.
    Engine::Transform* t = badge.transform();
    Engine::DOScale(*t, Engine::Vector3(1.2f, 1.2f, 1), 0.25f).SetEase(Engine::Ease::OutBack);
    DestroyLater(Engine::Ref<Engine::GameObject>(badge.gameObject()), 0.5).Forget();
    // The reward is already paid here, so a missing effect callback or a lost badge changes only
    // what is shown.
    PlayEarnEffectLater(Engine::Ref<NonogramThemeCompleteBadge>(&badge), from, PlayGoldEarnEffect).Forget();
    return true;
}

}  // namespace GameFeature::NonogramGallery
