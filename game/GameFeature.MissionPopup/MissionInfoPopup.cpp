/*
 * Shows one mission of a cat, takes the player's decision and builds the popup's object tree in
 * code. LoadContents drives a showing: it compares required with owned interiors, hands both to
 * the requirement view, which fills its cells and queues strike-outs, and then switches on the
 * buttons for the mission's state. Because one instance is reopened, per-showing state has to be
 * reset in LoadContents or OnDisable, and the cell and list animations compare a token that
 * OnDisable raises. Accept, shop and complete presses pass a one-shot latch before they close the
 * popup or call the game event bus.
 */
#include "GameFeature.MissionPopup/MissionInfoPopup.h"

#include <algorithm>
#include <any>
#include <optional>
#include <string>
#include <utility>

#include "FrameworkScene/InjectTargetList.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/GameFlagContainer.h"
#include "GameBase/HUDWidgetHideFlag.h"
#include "GameData/Tables.h"
#include "GameData/Texts.h"
#include "GameModels/CatRepo.h"
#include "GameModels/MissionProgressModel.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "GameServices/GameEventBus.h"
#include "GameServicesScene/EventLoggers.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "GameUIBase/InfoFills.h"
#include "GameUIBase/UiKit.h"
#include "GameUtils/MissionInfoPopupOptions.h"
#include "Localization/Formatter.h"
#include "Localization/TextKeys.h"
#include "engine/Assets/Addressables.h"
#include "engine/DI/ProjectContext.h"
#include "engine/DI/SceneContext.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/Tasks.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::MissionPopup {

using Keys = ::Localization::MissionAcceptPopup;
using GameUIBase::Palette;
using GameUIBase::UiKit;

namespace {

// Shared by SpawnStrikethrough and StrikeCount: strikes are recognised by this object name alone.
constexpr const char* StrikeName = "Strikethrough";
constexpr float StrikeHeight = 8;

// Accepts null, so callers can pass fields the template left unset.
void SetActive(Engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

// --- title and condition ---

void MissionInfoFill::LoadContents(const GameData::MissionInfo& info) {
    const auto& tables = GameData::Tables::Instance();
    if (_titleText)
        _titleText->SetText(Localization::Formatter::Format(GameData::Texts::Get(Keys::MissionTitle),
                                                            GameData::Texts::GetCatName(info.Requester)));
    if (_conditionText) {
        // The mission with index 0 names its interior, taken as the first bit of the requirement,
        // while later missions show only how many are needed: index 4 with three required
        // interiors formats "3".
        const GameBase::InteriorBitField required = tables.MissionRequirement[info.RequiredInteriorBatch()];
        if (static_cast<int>(info.Index) == 0)
            _conditionText->SetText(Localization::Formatter::Format(
                GameData::Texts::Get(Keys::MissionDesc_Tutorial), GameData::Texts::GetInteriorName(info.Requester, required.First())));
        else
            _conditionText->SetText(Localization::Formatter::Format(GameData::Texts::Get(Keys::MissionDesc_Normal),
                                                                    std::to_string(required.Count())));
    }
}

// --- one required interior ---

void MissionRequirementCell::Awake() {
    if (_button) {
        // The listener looks up OnClick at the moment of the press, so it doesn't matter that the
        // view assigns it later in its Start. Until then a press does nothing, and the Ref guards
        // against a cell that is gone.
        Engine::Ref<MissionRequirementCell> self(this);
        _button->onClick.AddListener([self] {
            if (self && self->OnClick) self->OnClick(self->_button->gameObject(), self->_interiorKey);
        });
    }
}

// Puts the cell straight into its final look without animation. A cell about to be struck out is
// loaded with fulfilled false and then gets PlayCompleteAnimationAsync. Strikes from an earlier
// load are not removed here; OnDisable does that.
void MissionRequirementCell::LoadContents(GameBase::InteriorKey key, bool fulfilled) {
    _interiorKey = key;
    gameObject()->SetName(GameBase::InteriorIndexUtils::ToStringFast(key.Index()));
    if (_desc) {
        _desc->SetText(Localization::Formatter::Format(GameData::Texts::Get(Keys::Requirement_Desc),
                                                       GameData::Texts::GetInteriorName(key)));
        // The strikes below are measured from the text layout, so it has to be rebuilt for the new
        // text first; otherwise the rectangles could belong to the previous interior's name.
        _desc->ForceMeshUpdate();
    }
    if (_thumbnail) _thumbnail->LoadContents(key);
    if (_catColorSchemeFill) _catColorSchemeFill->LoadContents(key.CatType());
    SetActive(_checkmark, fulfilled);
    // An animation cut short by closing the popup can leave the check mark at 0.6, so the full
    // scale is restored on each load.
    if (_checkmark) _checkmark->transform()->SetLocalScale({1, 1, 1});
    if (fulfilled && _desc)
        for (const LineRect& rect : GetLineRects(*_desc)) SpawnStrikethrough(rect);
    if (_completeOverlay) {
        // A negative value means not read yet. The template's alpha has to be stored before any
        // fade changes the colour, as this field is the only record of it (0.28 in the template
        // built below).
        if (_overlayAlpha < 0) _overlayAlpha = _completeOverlay->color().a;
        _completeOverlay->gameObject()->SetActive(fulfilled);
        auto color = _completeOverlay->color();
        // A fade killed by OnDisable leaves the alpha somewhere between 0 and its target, so it is
        // written back in full.
        color.a = _overlayAlpha;
        _completeOverlay->SetColor(color);
    }
}

// Gives one rectangle per visible text line, trimmed to the characters that take up width. Blank
// lines and lines without width yield nothing, so the result can be shorter than the line count or
// empty.
std::vector<LineRect> MissionRequirementCell::GetLineRects(Engine::Text& text) {
    const Engine::TextLayout& layout = text.GetTextInfo();
    std::vector<LineRect> rects;
    const int count = static_cast<int>(layout.characters.size());
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const auto& line = layout.lines[i];
        const int start = line.firstCharacterIndex;
        // A line ends where the next begins, and the last one at the character count. With lines
        // starting at 0 and 10 and 18 characters, the ranges are 0 to 9 and 10 to 17; if character
        // 9 has no advance, the first line shrinks to 0 to 8.
        const int end = i + 1 < layout.lines.size() ? layout.lines[i + 1].firstCharacterIndex : count;
        int last = end - 1;
        // Trailing blanks and markup take no room on the line.
        while (last > start && layout.characters[last].advance <= 0) --last;
        // Covers empty text, where start 0 already equals count, and lines that own no characters,
        // before the layout is indexed.
        if (start < 0 || start >= count || last < start) continue;
        const auto& first = layout.characters[start];
        const auto& lastChar = layout.characters[last];
        const float x = first.cursorX;
        const float width = lastChar.cursorX + lastChar.advance - x;
        if (width <= 0) continue;
        // Y points up, so top minus height is the bottom edge that LineRect expects.
        rects.push_back({x, line.top - line.height, width, line.height});
    }
    return rects;
}

// Requires _desc to be set, as the strike becomes its child and uses its local space. The caller
// gets the object so that it can animate its width.
Engine::GameObject* MissionRequirementCell::SpawnStrikethrough(const LineRect& rect) {
    auto* strike = UiKit::Box(StrikeName, _desc->transform(), {0.5f, 0.5f}, {0, 0}, {rect.Width + 12, StrikeHeight});
    UiKit::Panel(strike, Palette::Outline(), 4)->SetRaycastTarget(false);
    auto* rt = strike->rectTransform();
    // With the pivot on the left edge, a change of width grows the bar rightwards only. The bar
    // sticks out 6 units at each end: X -200 and Width 300 give a bar 312 wide, from -206 to 106.
    rt->SetPivot({0, 0.5f});
    rt->SetAnchoredPosition({rect.X - 6, rect.Y + rect.Height / 2});
    return strike;
}

int MissionRequirementCell::StrikeCount() const {
    if (!_desc) return 0;
    int n = 0;
    auto* t = _desc->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        auto* child = t->GetChild(i)->gameObject();
        // A destroyed strike can still be listed as a child, so those already marked for
        // destruction are left out.
        if (child->GetName() == StrikeName && !child->IsDestroyRequested()) ++n;
    }
    return n;
}

Engine::Task<void> MissionRequirementCell::PlayCompleteAnimationAsync() {
    Engine::Ref<MissionRequirementCell> self(this);
    // Remembers the showing this run belongs to; OnDisable raises _token, which makes the
    // comparison after the wait fail.
    const int token = _token;
    SetActive(_checkmark, true);
    if (_checkmark) _checkmark->transform()->SetLocalScale({0.6f, 0.6f, 1});
    if (_completeOverlay) {
        if (_overlayAlpha < 0) _overlayAlpha = _completeOverlay->color().a;
        _completeOverlay->gameObject()->SetActive(true);
        auto color = _completeOverlay->color();
        color.a = 0;
        _completeOverlay->SetColor(color);
        // Fades from 0 up to the template's alpha, not to full opacity, so the row stays readable
        // under the overlay.
        Engine::DOFade(*_completeOverlay, _overlayAlpha < 0 ? 1 : _overlayAlpha, 0.4f);
    }
    float delay = 0.2f;
    if (_desc) {
        for (const LineRect& rect : GetLineRects(*_desc)) {
            auto* strike = SpawnStrikethrough(rect);
            auto* rt = strike->rectTransform();
            const Engine::Vector2 size = rt->sizeDelta();
            // Collapses the width but keeps the height, then lets the bar grow back to its
            // measured size. Each line waits 0.4 s longer than the one before and takes 0.3 s, so
            // lines are struck one after another with a 0.1 s pause.
            rt->SetSizeDelta({0, size.y});
            Engine::DOSizeDelta(*rt, size, 0.3f).SetDelay(delay);
            delay += 0.4f;
        }
    }
    // Times the check mark to finish with the last strike. One line: delay ends at 0.6, the wait
    // is 0.3 s, and both the strike and the 0.2 s scaling end at 0.5 s. Two lines: the wait is 0.7
    // s and both end at 0.9 s. Without a description the value would be -0.1, hence the clamp to
    // 0.
    co_await Engine::Delay(std::max(0.0f, delay - 0.3f));
    if (self && self->_token == token && self->_checkmark) Engine::DOScale(*self->_checkmark->transform(), 1.0f, 0.2f);
}

// Ends the showing for this cell: a pending animation is invalidated and the strikes are removed
// so that the next load starts with bare text. Every child of the description is destroyed, not
// just strikes, so nothing permanent may be parented there.
void MissionRequirementCell::OnDisable() {
    ++_token;
    if (_desc) {
        auto* t = _desc->transform();
        for (int i = 0; i < t->childCount(); ++i) Engine::Destroy(t->GetChild(i)->gameObject());
    }
    if (_completeOverlay) Engine::Tweens::Kill(_completeOverlay);
}

// --- the list of requirements ---

void MissionRequirementView::Start() {
    // Keeps the handlers from being assigned a second time.
    if (_subscribed) return;
    _subscribed = true;
    Engine::Ref<MissionRequirementView> self(this);
    for (auto* cell : _requirementCells)
        cell->OnClick = [self](Engine::GameObject* pressed, GameBase::InteriorKey key) {
            if (self) self->ShowTooltip(pressed, key);
        };
}

void MissionRequirementView::ShowTooltip(Engine::GameObject* pressed, GameBase::InteriorKey key) {
    if (!_tooltip) return;
    // Text and position change while the tooltip is hidden, and a press on another cell while it
    // is showing switches it off and on again instead of just moving it.
    _tooltip->SetActive(false);
    if (_tooltipText) _tooltipText->SetText(GameData::Texts::GetInteriorName(key));
    // Copies the position rather than an anchored offset, because the tooltip and the pressed
    // thumbnail have different parents.
    if (pressed) _tooltip->transform()->SetPosition(pressed->transform()->position());
    _tooltip->SetActive(true);
}

// Splits the owned interiors into those shown as done at once and those struck out with animation,
// then deals the sorted requirements to the cells in order.
void MissionRequirementView::LoadContents(GameBase::MissionKey key, GameBase::InteriorBitField required,
                                          GameBase::InteriorBitField owned) {
    const GameBase::InteriorBitField satisfied = owned & required;
    // Without user preferences nothing counts as new, so all owned interiors appear done
    // immediately and no animation runs.
    const GameBase::InteriorBitField newlySatisfied =
        _userPref ? _userPref->LastSeenMissionProgress.ResetAndMask(key, satisfied) : GameBase::InteriorBitField(key.Requester);
    // Example: required 1, 2, 3, owned 1, 2, 5, newly satisfied 2. Shown as done are 1 and 5, so
    // row 1 loads finished, row 2 loads open and is queued for striking, and row 3 stays open; 5
    // has no row.
    const GameBase::InteriorBitField shownAsDone = owned - newlySatisfied;

    std::vector<const GameData::InteriorInfo*> rows;
    GameData::Tables::Instance().Interior[key.Requester].GetSorted(required, rows);
    std::vector<MissionRequirementCell*> toStrike;
    std::size_t used = 0;
    for (const auto* row : rows) {
        // Requirements beyond the available cells are logged and dropped. The template supplies
        // three, so a mission needing more also needs more cells there.
        if (used >= _requirementCells.size()) {
            MissionInfoPopup::Logger.Error("Not enough requirement cells for " + key.ToString());
            break;
        }
        auto* cell = _requirementCells[used++];
        cell->gameObject()->SetActive(true);
        cell->LoadContents(row->Key(), shownAsDone[row->Index()]);
        if (newlySatisfied[row->Index()]) toStrike.push_back(cell);
    }
    // Cells left from a mission with more requirements must be hidden, or they would keep showing
    // its interiors.
    for (std::size_t i = used; i < _requirementCells.size(); ++i) _requirementCells[i]->gameObject()->SetActive(false);
    if (!toStrike.empty()) StrikeOutAsync(std::move(toStrike), _token).Forget();
}

Engine::Task<void> MissionRequirementView::StrikeOutAsync(std::vector<MissionRequirementCell*> cells, int token) {
    Engine::Ref<MissionRequirementView> self(this);
    // Cells may be destroyed during the waits, so the raw pointers are turned into Refs before the
    // first suspension.
    std::vector<Engine::Ref<MissionRequirementCell>> refs(cells.begin(), cells.end());
    co_await Engine::Delay(0.3);
    for (auto& cell : refs) {
        // Checked before each cell, so closing the popup stops the remaining ones. Cells start 0.2
        // s apart, at 0.3, 0.5 and 0.7 s, and aren't awaited, so their animations overlap.
        if (!self || self->_token != token) co_return;
        if (cell) cell->PlayCompleteAnimationAsync().Forget();
        co_await Engine::Delay(0.2);
    }
}

void MissionRequirementView::OnDisable() {
    SetActive(_tooltip, false);
    ++_token;
}

// --- the popup ---

void MissionInfoPopup::Inject(Engine::InjectContext& context) {
    // Each service is optional and is tested for null where it is used. The requirement view is
    // not an injection target itself, so its preferences are passed on from here.
    if (auto system = context.TryResolve<Framework::SystemContainer>()) _inputLock = system->InputLock;
    _gameEventBus = context.TryResolve<GameServices::GameEventBus>();
    _userData = context.TryResolve<GameModels::UserData>();
    _gameFlags = context.TryResolve<GameBase::GameFlagContainer>();
    if (_missionRequirementView) _missionRequirementView->_userPref = context.TryResolve<GameModels::UserPref>();
}

void MissionInfoPopup::InjectFromLiveContext() {
    // The popup is kept as one instance made by the popup opener's singleton handle,
    // which builds it without injection: it takes its services from the newest scene
    // context (the tower's), else from the project context.
    auto contexts = Engine::SceneContext::LiveContexts();
    if (!contexts.empty()) {
        Engine::InjectContext context(contexts.back()->Container());
        Inject(context);
    } else if (Engine::ProjectContext::HasInstance()) {
        Engine::InjectContext context(Engine::ProjectContext::Container());
        Inject(context);
    }
}

void MissionInfoPopup::LoadContents(GameBase::MissionKey key, const std::any& options) {
    // Must come before the view is loaded, since injection also supplies the view's preferences.
    // It is tried again on each load for as long as no user data was found.
    if (!_userData) InjectFromLiveContext();
    _missionKey = key;
    _catType = key.Requester;
    // The instance is reused, so the latch has to be reopened here or the action buttons would
    // stay dead in the next showing.
    _actionTaken = false;
    _loaded = true;
    bool forceSingleConfirm = false;
    // The pointer form of any_cast gives null for empty options or another type instead of
    // throwing, which leaves the single button unforced.
    if (const auto* o = std::any_cast<GameUtils::MissionInfoPopupOptions>(&options)) forceSingleConfirm = o->ForceActiveSingleConfirmButton;

    const auto& tables = GameData::Tables::Instance();
    const GameData::MissionInfo& row = tables.Mission[key];
    if (_missionInfoFill) _missionInfoFill->LoadContents(row);
    const GameBase::InteriorBitField required = tables.MissionRequirement[row.RequiredInteriorBatch()];
    // Starts empty for this cat and stays so when there is no user data or the cat isn't in the
    // repo; the mission then counts as unfulfilled if it requires anything.
    GameBase::InteriorBitField owned(key.Requester);
    const GameModels::CatModel* cat = nullptr;
    if (_userData && _userData->CatRepo->TryGet(key.Requester, cat)) owned = cat->InteriorInven.Expose();
    const bool inProgress = _userData && _userData->MissionProgress->IsInProgress(key);
    const bool fulfilled = owned.Includes(required);
    if (_missionRequirementView) _missionRequirementView->LoadContents(key, required, owned);

    // The four conditions exclude each other and cover all cases, so exactly one button or group
    // is wanted. Owning everything matters only once the mission is in progress: a waiting mission
    // still shows accept.
    SetActive(_acceptButton, !forceSingleConfirm && !inProgress);
    SetActive(_confirmButtonGroup, !forceSingleConfirm && inProgress && !fulfilled);
    SetActive(_completeButton, !forceSingleConfirm && inProgress && fulfilled);
    SetActive(_singleConfirmButton, forceSingleConfirm);
    // CompleteAsync leaves the stamp visible when it closes the popup.
    SetActive(_completeStamp, false);
    if (_userData) GameServicesScene::MissionEventLogger(_userData).LogInfoPopupOpen(key, inProgress, fulfilled);
}

void MissionInfoPopup::OnDisable() {
    // A disable before the first load has no mission to report.
    if (_loaded && _userData) GameServicesScene::MissionEventLogger(_userData).LogInfoPopupClosed(_missionKey);
}

// One-shot latch shared by accept, shop and complete: the first press gets true and later ones
// false until the next LoadContents. It also blocks repeated presses while the popup is closing.
bool MissionInfoPopup::TakeAction() {
    if (_actionTaken) return false;
    _actionTaken = true;
    return true;
}

void MissionInfoPopup::HandleOnClickAccept() {
    if (!TakeAction()) return;
    // Accepting does no mission work here; the press is visible to the opener through
    // ActionTaken().
    Framework::PopupExitUtils::ExitNearestPopup(gameObject());
}

void MissionInfoPopup::HandleOnClickGotoInteriorShop() {
    if (!TakeAction()) return;
    GotoInteriorShopAsync().Forget();
}

Engine::Task<void> MissionInfoPopup::GotoInteriorShopAsync() {
    // The bus and the cat are copied into the coroutine because the popup is closed before the
    // shop request is awaited; nothing after that point touches this.
    auto bus = _gameEventBus;
    const auto cat = _catType;
    // The HUD's edges stay hidden until the shop has been started.
    std::shared_ptr<GameBase::HUDWidgetHideFlag> hide = _gameFlags ? _gameFlags->HUDWidgetHideFlag : nullptr;
    // Lives in the coroutine's frame, so the three edges are released when the request finishes,
    // when it throws, or right after closing if there is no handler. Copying is disabled so that
    // each set is matched by one unset.
    struct HideScope {
        std::shared_ptr<GameBase::HUDWidgetHideFlag> Flag;
        explicit HideScope(std::shared_ptr<GameBase::HUDWidgetHideFlag> flag) : Flag(std::move(flag)) {
            if (Flag) Flag->SetLeft(), Flag->SetRight(), Flag->SetBottom();
        }
        HideScope(const HideScope&) = delete;
        HideScope& operator=(const HideScope&) = delete;
        ~HideScope() {
            if (Flag) Flag->UnsetLeft(), Flag->UnsetRight(), Flag->UnsetBottom();
        }
    } hideScope(hide);
    Framework::PopupExitUtils::ExitNearestPopup(gameObject());
    if (bus && bus->RequestInteriorShopStart) {
        auto starting = bus->RequestInteriorShopStart(cat);
        co_await starting;
    }
}

void MissionInfoPopup::HandleOnClickComplete() {
    if (!TakeAction()) return;
    CompleteAsync().Forget();
}

Engine::Task<void> MissionInfoPopup::CompleteAsync() {
    // The members are used directly only before the first wait; afterwards the popup may be gone,
    // so it is reached through this Ref and the bus through its own copy.
    Engine::Ref<MissionInfoPopup> self(this);
    SetActive(_completeStamp, true);
    SetActive(_completeButton, false);
    auto bus = _gameEventBus;
    // Input is held for the whole 0.9 s, so the popup can't be operated between the stamp and the
    // close. As a local, the lock is also given back if a step throws.
    std::optional<Framework::InputLock::LockScope> lock;
    if (_inputLock) lock.emplace(_inputLock->Lock());
    co_await Engine::Delay(0.8);
    // The request goes out while the popup is still open; the 0.1 s that follows lets it begin
    // before the popup exits.
    if (bus && bus->RequestRunMissionComplete) bus->RequestRunMissionComplete();
    co_await Engine::Delay(0.1);
    lock.reset();
    // Has to precede the exit in order to affect the close sound.
    Framework::PopupSfxPlayBehaviour::SuppressPlayCloseForAMoment();
    if (self) Framework::PopupExitUtils::ExitNearestPopup(self->gameObject());
}

// --- template ---

namespace {

MissionRequirementCell* MakeCell(Engine::Transform* parent, int index) {
    // Rows are 170 apart and 150 high, leaving gaps of 20: indices 0, 1 and 2 sit at -90, -260 and
    // -430, and three rows take up 490 of the list's 520 height.
    auto* go = UiKit::Box("RequirementCell" + std::to_string(index), parent, {0.5f, 1}, {0, -90.0f - 170.0f * index}, {800, 150});
    UiKit::Panel(go, Palette::Hex(0xFFF1DC), 36)->SetRaycastTarget(false);
    auto* cell = go->AddComponent<MissionRequirementCell>();

    auto* thumbBox = UiKit::Box("Thumbnail", go->transform(), {0, 0.5f}, {85, 0}, {124, 124});
    UiKit::Panel(thumbBox, Palette::Cream(), 28)->SetRaycastTarget(false);
    auto* thumbImageGo = UiKit::Box("Image", thumbBox->transform(), {0.5f, 0.5f}, {0, 0}, {112, 112});
    auto* thumbImage = UiKit::Panel(thumbImageGo, Palette::Hex(0xFFFFFF), 0);
    auto* thumb = thumbBox->AddComponent<GameUIBase::InteriorThumbnailFill2>();
    thumb->_image = thumbImage;
    cell->_thumbnail = thumb;
    // The button sits on the thumbnail image, whose raycast setting is left alone while the cell's
    // other panels and icons switch theirs off, so the overlay and the check mark don't swallow
    // the press. This object is also what the tooltip is placed on.
    auto* button = thumbImageGo->AddComponent<Engine::Button>();
    cell->_button = button;

    auto* descBox = UiKit::Box("Desc", go->transform(), {0, 0.5f}, {430, 0}, {480, 130});
    cell->_desc = UiKit::Label(descBox->transform(), "", 40, Palette::Dark(), {0, 0});
    cell->_desc->SetWrap(true);
    cell->_desc->SetAlignment(Engine::TextAnchor::MiddleLeft);

    // Created after the thumbnail and the description so that it draws over them, and before the
    // check mark, which stays on top.
    auto* overlayGo = UiKit::Box("CompleteOverlay", go->transform(), {0.5f, 0.5f}, {0, 0}, {800, 150});
    cell->_completeOverlay = UiKit::Panel(overlayGo, Palette::Hex(0xA8C69F, 0.28f), 36);
    cell->_completeOverlay->SetRaycastTarget(false);

    auto* check = UiKit::Box("Checkmark", go->transform(), {1, 0.5f}, {-70, 0}, {88, 88});
    UiKit::Panel(check, Palette::Sage(), 44)->SetRaycastTarget(false);
    auto* checkIcon = UiKit::Box("Icon", check->transform(), {0.5f, 0.5f}, {0, 0}, {60, 60});
    UiKit::Icon(checkIcon, "icon_check")->SetRaycastTarget(false);
    cell->_checkmark = check;
    return cell;
}

}  // namespace

Engine::Prefab MissionInfoPopup::CreatePrefab() {
    return Engine::Prefab::UI(Address, [](Engine::GameObject& root) {
        UiKit::Stretch(&root);
        auto* popup = root.AddComponent<MissionInfoPopup>();
        auto* panel = UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, {940, 1180});
        UiKit::PopupFrame(panel);
        auto* ribbon = UiKit::Box("Ribbon", panel->transform(), {0.5f, 1}, {0, -30}, {760, 150});
        UiKit::Ribbon(ribbon);
        auto* fill = panel->AddComponent<MissionInfoFill>();
        fill->_titleText = UiKit::Label(ribbon->transform(), "", 46, Palette::Cream(), {60, 26});
        fill->_titleText->gameObject()->rectTransform()->SetAnchoredPosition({0, 12});
        fill->_titleText->SetFontStyle(Engine::FontStyle::Bold);
        auto* condition = UiKit::Box("Condition", panel->transform(), {0.5f, 1}, {0, -270}, {800, 170});
        UiKit::Panel(condition, Palette::Hex(0xFFFFFF, 0.6f), 36)->SetRaycastTarget(false);
        fill->_conditionText = UiKit::Label(condition->transform(), "", 42, Palette::Outline(), {30, 16});
        fill->_conditionText->SetWrap(true);
        popup->_missionInfoFill = fill;

        auto* list = UiKit::Box("Requirements", panel->transform(), {0.5f, 1}, {0, -650}, {800, 520});
        auto* view = list->AddComponent<MissionRequirementView>();
        // Sets the capacity the view checks against; a fourth cell would also need a taller list.
        for (int i = 0; i < 3; ++i) view->_requirementCells.push_back(MakeCell(list->transform(), i));
        auto* tooltip = UiKit::Box("Tooltip", panel->transform(), {0.5f, 0.5f}, {0, 0}, {420, 90});
        UiKit::Panel(tooltip, Palette::Dark(), 30)->SetRaycastTarget(false);
        view->_tooltipText = UiKit::Label(tooltip->transform(), "", 36, Palette::Cream(), {16, 8});
        tooltip->SetActive(false);
        view->_tooltip = tooltip;
        popup->_missionRequirementView = view;

        // The listeners capture a Ref, so a press that arrives after the popup is destroyed is
        // ignored.
        Engine::Ref<MissionInfoPopup> self(popup);
        // Accept, the confirm group, the single confirm and complete all occupy the same spot at
        // the bottom, which works because LoadContents shows only one of them.
        auto* accept = UiKit::MakeButton("AcceptButton", panel->transform(), {0.5f, 0}, {0, 130}, {560, 150}, Palette::Sage(),
                                         GameData::Texts::Get(Keys::Button_Accept));
        accept->onClick.AddListener([self] { if (self) self->HandleOnClickAccept(); });
        popup->_acceptButton = accept->gameObject();

        auto* group = UiKit::Box("ConfirmButtonGroup", panel->transform(), {0.5f, 0}, {0, 130}, {860, 150});
        auto* shop = UiKit::MakeButton("GotoInteriorShopButton", group->transform(), {0.5f, 0.5f}, {-205, 0}, {400, 150},
                                       Palette::Peach(), GameData::Texts::Get(Keys::Button_GotoInteriorShop));
        shop->onClick.AddListener([self] { if (self) self->HandleOnClickGotoInteriorShop(); });
        auto* confirm = UiKit::MakeButton("ConfirmButton", group->transform(), {0.5f, 0.5f}, {205, 0}, {400, 150}, Palette::Sky(), "OK");
        // Closes through the framework's component without calling TakeAction, so ActionTaken()
        // stays false after a plain confirm. The single confirm button works the same way.
        confirm->gameObject()->AddComponent<Framework::PopupCloseButton>();
        popup->_confirmButtonGroup = group;

        auto* single = UiKit::MakeButton("SingleConfirmButton", panel->transform(), {0.5f, 0}, {0, 130}, {560, 150}, Palette::Sky(), "OK");
        single->gameObject()->AddComponent<Framework::PopupCloseButton>();
        popup->_singleConfirmButton = single->gameObject();

        auto* complete = UiKit::MakeButton("CompleteButton", panel->transform(), {0.5f, 0}, {0, 130}, {560, 150}, Palette::Gold(),
                                           GameData::Texts::Get(Keys::Button_Complete));
        complete->onClick.AddListener([self] { if (self) self->HandleOnClickComplete(); });
        popup->_completeButton = complete->gameObject();

        auto* stamp = UiKit::Box("CompleteStamp", panel->transform(), {0.5f, 0}, {0, 140}, {260, 260});
        UiKit::Icon(stamp, "stamp")->SetRaycastTarget(false);
        popup->_completeStamp = stamp;

        // Loaded once and reopened by the mission popup opener.
        GameUIBase::FrameworkTemplates::AddClosablePopupBehaviours(root, panel->transform(), false);
        // Only the popup is listed; its Inject passes the view what it needs.
        root.AddComponent<Framework::InjectTargetList>()->Targets = {popup};
    });
}

void MissionInfoPopup::Register() {
    // Clears the address first, so calling this again replaces the registration.
    Engine::Addressables::Unregister(Address);
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(Address, [] { return std::make_shared<Engine::Prefab>(CreatePrefab()); });
}

}  // namespace GameFeature::MissionPopup
