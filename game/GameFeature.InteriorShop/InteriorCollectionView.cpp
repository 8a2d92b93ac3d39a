/*
 * Shows the baked interiors as recycled cells in a horizontal list. InteriorCollectionView copies
 * the models and serves as the list's item factory: CreateNew builds a cell and wires its clicks,
 * and Recycle fills any cell, new or reused, from the model at an index. Clicks go from a cell's
 * buttons through its callbacks to those of the view. Selection is kept as a key rather than a
 * cell, because a cell may show another interior after scrolling. The models must be stored before
 * the list asks for cells.
 */
#include "GameFeature.InteriorShop/InteriorCollectionView.h"

#include <algorithm>
#include <cmath>

#include "CoreScene/ListView.h"
#include "CoreScene/SceneExtensionMethods.h"
#include "GameData/Tables.h"
#include "GameData/Texts.h"
#include "GameModels/InteriorUnlockRegistry.h"
#include "GameUIBase/InfoFills.h"
#include "GameUIBase/UiKit.h"
#include "Localization/Formatter.h"
#include "Localization/TextKeys.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Mask.h"
#include "engine/UI/ScrollRect.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::InteriorShop {

using GameBase::InteriorOwnState;
using GameUIBase::Palette;
using GameUIBase::UiKit;
using Keys = ::Localization::InteriorShop;

namespace {
// The colour table of the game's tables (not owned: the tables outlive every view).
std::shared_ptr<const GameData::CatColorSchemeTable> ColorTable() {
    // The aliasing constructor with an empty owner gives a shared_ptr that points at the table but
    // never deletes it.
    return std::shared_ptr<const GameData::CatColorSchemeTable>(std::shared_ptr<void>(), &GameData::Tables::Instance().CatColorScheme);
}
// Converts by number, so both enums must give the same state the same value.
GameUIBase::InteriorOwnState ToUi(InteriorOwnState s) { return static_cast<GameUIBase::InteriorOwnState>(static_cast<int>(s)); }
}  // namespace

// ---- settings and buy button ----

std::shared_ptr<const InteriorShopSettings> InteriorShopSettings::Default() {
    // The disabled look uses one sprite for both released and pressed; only its text moves and
    // changes colour.
    auto s = std::make_shared<InteriorShopSettings>();
    s->BuyButton_NormalSprite = UiKit::Sprite("button_small");
    s->BuyButton_NormalPressedSprite = UiKit::Sprite("button_small_pressed");
    s->BuyButton_DisabledSprite = UiKit::Sprite("button_small_disabled");
    s->BuyButton_DisabledPressedSprite = UiKit::Sprite("button_small_disabled");
    return s;
}

// Always redraws the released look, so a reused cell does not keep a pressed button from its
// previous interior.
void InteriorBuyButton::SetState(bool normal) {
    _isNormal = normal;
    ApplyText(false);
}

// Picks one of four looks from pressed and _isNormal. Only y is changed on the text, from 6 to -2
// with the default settings, so the label sinks with the button while its x stays put.
void InteriorBuyButton::ApplyText(bool pressed) {
    if (!_settings) return;
    const InteriorShopSettings& s = *_settings;
    if (_text) {
        if (auto* rt = _text->gameObject()->rectTransform()) {
            const auto p = rt->anchoredPosition();
            rt->SetAnchoredPosition({p.x, pressed ? s.BuyButton_PressedTextY : s.BuyButton_TextY});
        }
        if (pressed) _text->SetColor(_isNormal ? s.BuyButton_NormalPressedTextColor : s.BuyButton_DisabledPressedTextColor);
        else _text->SetColor(_isNormal ? s.BuyButton_NormalTextColor : s.BuyButton_DisabledTextColor);
    }
    if (_button)
        if (auto* image = dynamic_cast<Engine::Image*>(_button->targetGraphic())) {
            const auto& sprite = pressed ? (_isNormal ? s.BuyButton_NormalPressedSprite : s.BuyButton_DisabledPressedSprite)
                                         : (_isNormal ? s.BuyButton_NormalSprite : s.BuyButton_DisabledSprite);
            // Without a sprite in the settings the image keeps the one it has; the tint is set
            // either way.
            if (sprite) image->SetSprite(sprite);
            image->SetColor(_isNormal ? Palette::Gold() : Engine::Color::white());
        }
}

void InteriorBuyButton::OnPointerDown(Engine::PointerEventData&) { ApplyText(true); }
void InteriorBuyButton::OnPointerUp(Engine::PointerEventData&) { ApplyText(false); }

// ---- shine ----

float InteriorOwnedBadgeShinePlayer::XAt(double t) {
    // The phase p runs from 0 to 1 every 1.4 s. The sweep lasts from p = 1/7 (0.2 s) to 4/7 (0.8
    // s), and outside it the streak waits at -280. At t = 0.5, p is 0.357 and x is 0.357, so the
    // result is (1 - 0.413) * 560 - 280, about 49. The curve is cut off at x = 0.714, where it has
    // reached about 234.
    const double p = std::fmod(t, 1.4) / 1.4;
    if (p < 1.0 / 7 || p > 4.0 / 7) return -280;
    const double x = (p - 1.0 / 7) / 0.6;
    return static_cast<float>((1 - (1 - x) * (1 - x)) * 560 - 280);
}

// Places the streak at once, so it does not show at a stale position before the first update.
void InteriorOwnedBadgeShinePlayer::Awake() { Update(); }

void InteriorOwnedBadgeShinePlayer::Update() {
    Engine::Vector3 p = transform()->localPosition();
    // The position comes from the shared clock and not from a counter of its own, so all badges
    // shine in step and a badge shown late joins the running sweep.
    p.x = XAt(Engine::Time::time());
    transform()->SetLocalPosition(p);
    // The sweep moves without any input, so each update has to ask for the next frame itself.
    Engine::FrameLoop::Main().RequestFrame();
}

// ---- cell ----

GameBase::InteriorKey InteriorCell::Key() const { return _interiorInfo ? _interiorInfo->Key() : GameBase::InteriorKey(); }

// Cells are reused for other interiors, so every part is set here in both directions, badges on or
// off, and whatever the last interior left behind, such as the highlight or an open bubble, is
// hidden. Each part is optional and skipped when null.
void InteriorCell::LoadContents(const InteriorModel& model) {
    _interiorInfo = model.InteriorInfo;
    if (_interiorInfoFill) _interiorInfoFill->LoadContents(*model.InteriorInfo);
    if (_interiorThumbnailFill) _interiorThumbnailFill->LoadContents(model.InteriorKey(), ToUi(model.OwnState));
    if (_ownStateSwitcher) _ownStateSwitcher->LoadContents(ToUi(model.OwnState));
    if (_catColorSchemeFill) _catColorSchemeFill->LoadContents(model.CatType());
    if (_nameText)
        _nameText->SetText(model.OwnState == InteriorOwnState::Locked ? std::string(LockedName)
                                                                       : GameData::Texts::GetInteriorName(model.InteriorKey()));
    if (_buyButton) _buyButton->SetState(model.CanPurchase);
    // Without a registry no interior counts as new.
    if (_newBadge) _newBadge->SetActive(_unlockRegistry && (*_unlockRegistry)[model.InteriorKey()]);
    if (_missionBadge) _missionBadge->SetActive(model.IsRequiredByMission);
    if (_buyButtonHighlight) _buyButtonHighlight->SetActive(false);
    if (Engine::GameObject* bubble = LockedBubble()) bubble->SetActive(false);
}

// The highlight stays on until the next LoadContents switches it off.
void InteriorCell::HighlightBuyButton() {
    if (_buyButtonHighlight) _buyButtonHighlight->SetActive(true);
}

void InteriorCell::HideNewBadge() {
    if (_newBadge) _newBadge->SetActive(false);
}

// The bubble is recognised only as the anchor's first child, so _lockBubblePrefab must create it
// under the anchor it is given; otherwise each pop would make another one.
Engine::GameObject* InteriorCell::LockedBubble() const {
    if (!_lockBubbleAnchor || _lockBubbleAnchor->childCount() == 0) return nullptr;
    return _lockBubbleAnchor->GetChild(0)->gameObject();
}

// Creates the bubble on the first pop and reuses it afterwards. The level is written into the
// localised text as a plain number.
void InteriorCell::PopLockedBubble(GameBase::TowerLevel level) {
    Engine::GameObject* bubble = LockedBubble();
    if (bubble) bubble->SetActive(false);
    else if (_lockBubblePrefab && _lockBubbleAnchor) bubble = _lockBubblePrefab(_lockBubbleAnchor);
    if (!bubble) return;
    // A reused bubble has just been switched off, so the search has to include inactive objects.
    if (auto* text = bubble->GetComponentInChildren<Engine::Text>(true))
        text->SetText(Localization::Formatter::Format(GameData::Texts::Get(Keys::Bubble_Locked_New),
                                                      std::to_string(static_cast<int>(level))));
    bubble->SetActive(true);
    // Starting again from 0.6 makes each pop play in full; OutBack overshoots 1 slightly before
    // settling.
    bubble->transform()->SetLocalScale({0.6f, 0.6f, 1});
    Engine::DOScale(*bubble->transform(), 1.0f, 0.25f).SetEase(Engine::Ease::OutBack);
}

void InteriorCell::HandleOnClickCell() {
    if (OnClickCell) OnClickCell(this, Key());
}

void InteriorCell::HandleOnClickBuy() {
    // The click is passed on even when the wallet cannot pay; the flag tells the receiver which
    // case it is. It is false too when the cell has no buy button.
    if (OnClickBuy) OnClickBuy(this, Key(), _buyButton && _buyButton->IsNormal());
}

void InteriorCell::OnDisable() {
    // Keeps a bubble from still being open when the cell is enabled again.
    if (Engine::GameObject* bubble = LockedBubble()) bubble->SetActive(false);
}

namespace {

Engine::GameObject* MakeLockBubble(Engine::Transform* parent) {
    auto* bubble = UiKit::Box("LockedBubble", parent, {0.5f, 0.5f}, {0, 0}, {330, 120});
    UiKit::Panel(bubble, Palette::Dark(), 30)->SetRaycastTarget(false);
    auto* text = UiKit::Label(bubble->transform(), "", 32, Palette::Cream(), {14, 8});
    text->SetWrap(true);
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(20);
    text->SetResizeTextMaxSize(32);
    return bubble;
}

// The text shrinks to fit its box, down to 60% of the given size: a 40 point price may go down to
// 24.
Engine::Text* BoxLabel(Engine::Transform* parent, const std::string& name, Engine::Vector2 anchor, Engine::Vector2 pos,
                       Engine::Vector2 size, float fontSize, Engine::Color color) {
    auto* box = UiKit::Box(name, parent, anchor, pos, size);
    auto* t = UiKit::Label(box->transform(), "", fontSize, color, {0, 0});
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMinSize(fontSize * 0.6f);
    t->SetResizeTextMaxSize(fontSize);
    return t;
}

}  // namespace

// Builds the whole cell in code and stores each part in the field that LoadContents fills later. A
// cell has no interior until then, and Key gives a default key. A null unlockRegistry is allowed.
InteriorCell* InteriorCell::Create(Engine::Transform* parent, std::shared_ptr<GameModels::InteriorUnlockRegistry> unlockRegistry) {
    auto* go = UiKit::Box("InteriorCell", parent, {0, 0.5f}, {0, 0}, {Width, Height});
    auto* cell = go->AddComponent<InteriorCell>();
    cell->_unlockRegistry = std::move(unlockRegistry);
    // The button listeners hold this reference and test it, so a click that arrives after the cell
    // is destroyed does nothing.
    Engine::Ref<InteriorCell> self(cell);

    // The card is 16 narrower than the cell, which leaves a gap between neighbours although the
    // list places cells exactly Width apart.
    auto* card = UiKit::Box("Card", go->transform(), {0.5f, 0.5f}, {0, 0}, {Width - 16, Height - 10});
    auto* cardImage = UiKit::Panel(card, Palette::Cream(), 36);
    auto* cardButton = card->AddComponent<Engine::Button>();
    cardButton->SetTargetGraphic(cardImage);
    cardButton->onClick.AddListener([self] { if (self) self->HandleOnClickCell(); });

    auto* wall = UiKit::Box("Wall", card->transform(), {0.5f, 1}, {0, -125}, {260, 220});
    auto* wallImage = UiKit::Panel(wall, Palette::Peach(), 28);
    wallImage->SetRaycastTarget(false);
    auto* colors = go->AddComponent<GameUIBase::CatColorSchemeFill>();
    colors->_catColorSchemeTable = ColorTable();
    // Links the wall image to the cat's wall colour, so loading a cat type recolours it.
    colors->ColorLinks.push_back({GameData::CatColorKey::InteriorWall, wallImage});
    cell->_catColorSchemeFill = colors;

    Engine::Image* thumb = Core::SceneExtensionMethods::NewImageChild(*wall->transform(), "Thumbnail");
    thumb->gameObject()->rectTransform()->SetSizeDelta({190, 190});
    thumb->SetPreserveAspect(true);
    thumb->SetRaycastTarget(false);
    auto* thumbFill = go->AddComponent<GameUIBase::InteriorThumbnailFill>();
    thumbFill->_image = thumb;
    cell->_interiorThumbnailFill = thumbFill;

    cell->_nameText = BoxLabel(card->transform(), "Name", {0.5f, 1}, {0, -268}, {270, 54}, 34, Palette::Dark());
    auto* info = go->AddComponent<GameUIBase::InteriorInfoFill>();
    cell->_interiorInfoFill = info;

    // The buy button with the price; shown while the piece can be bought.
    auto* buyGo = UiKit::Box("BuyButton", card->transform(), {0.5f, 0}, {0, 62}, {240, 96});
    auto* buyImage = UiKit::SlicedImage(buyGo, "button_small", Palette::Gold(), Palette::Gold(), 30);
    auto* buyButton = buyGo->AddComponent<Engine::Button>();
    buyButton->SetTargetGraphic(buyImage);
    buyButton->onClick.AddListener([self] { if (self) self->HandleOnClickBuy(); });
    auto* coin = UiKit::Box("Gold", buyGo->transform(), {0, 0.5f}, {52, 6}, {56, 56});
    UiKit::Icon(coin, "icon_gold")->SetRaycastTarget(false);
    auto* price = BoxLabel(buyGo->transform(), "Price", {0.5f, 0.5f}, {26, 6}, {130, 60}, 40, Palette::Dark());
    price->SetFontStyle(Engine::FontStyle::Bold);
    // The price label has two users: the info fill gets it as its price text, and the buy button
    // moves and recolours it when pressed.
    info->_priceText = price;
    auto* buy = buyGo->AddComponent<InteriorBuyButton>();
    buy->_button = buyButton;
    buy->_text = price;
    buy->_settings = InteriorShopSettings::Default();
    cell->_buyButton = buy;

    auto* highlight = UiKit::Box("BuyButtonHighlight", card->transform(), {0.5f, 0}, {0, 62}, {268, 124});
    UiKit::Panel(highlight, Palette::Hex(0xFFFFFF, 0.0f), 40)->SetRaycastTarget(false);
    auto* ring = UiKit::Box("Ring", highlight->transform(), {0.5f, 0.5f}, {0, 0}, {268, 124});
    UiKit::Panel(ring, Palette::Hex(0xF7E27A, 0.55f), 44)->SetRaycastTarget(false);
    // As first sibling the highlight lies beneath the button. The ring is 268 by 124 around a
    // button of 240 by 96 at the same place, so a rim of 14 shows on each side.
    highlight->transform()->SetAsFirstSibling();
    highlight->SetActive(false);
    cell->_buyButtonHighlight = highlight;

    // Locked: a lock over the thumbnail instead of the buy button.
    auto* lock = UiKit::Box("Lock", card->transform(), {0.5f, 0}, {0, 62}, {90, 90});
    UiKit::Icon(lock, "icon_lock")->SetRaycastTarget(false);
    // Owned: a badge with its shine instead of the buy button.
    auto* owned = UiKit::Box("OwnedBadge", card->transform(), {0.5f, 0}, {0, 62}, {240, 90});
    UiKit::Panel(owned, Palette::Sage(), 30)->SetRaycastTarget(false);
    auto* ownedText = UiKit::Label(owned->transform(), GameData::Texts::Get(Keys::InteriorCell_SoldOut), 36, Palette::Cream(), {8, 4});
    ownedText->SetFontStyle(Engine::FontStyle::Bold);
    auto* shineMask = UiKit::Box("ShineMask", owned->transform(), {0.5f, 0.5f}, {0, 0}, {240, 90});
    // The mask is 240 wide and so ends at 120 on either side. The streak is fully outside it both
    // at -280 and at 234, which hides its jump back to the start.
    shineMask->AddComponent<Engine::RectMask2D>();
    auto* shine = UiKit::Box("Shine", shineMask->transform(), {0.5f, 0.5f}, {-280, 0}, {50, 120});
    UiKit::Panel(shine, Palette::Hex(0xFFFFFF, 0.45f), 10)->SetRaycastTarget(false);
    shine->transform()->SetLocalRotation(Engine::Quaternion::Euler(0, 0, -20));
    shine->AddComponent<InteriorOwnedBadgeShinePlayer>();

    auto* switcher = go->AddComponent<GameUIBase::InteriorOwnStateSwitcher>();
    using S = GameUIBase::InteriorOwnState;
    // Button, lock and badge share one place on the card, and each is tied to a different state so
    // that they do not overlap.
    switcher->_objectAndConditions = {
        {buyGo, nullptr, S::Unlocked, false},
        {lock, nullptr, S::Locked, false},
        {owned, nullptr, S::Owned, false},
    };
    cell->_ownStateSwitcher = switcher;

    auto* badge = UiKit::Box("NewBadge", card->transform(), {0, 1}, {52, -30}, {96, 52});
    UiKit::Panel(badge, Palette::Rose(), 26)->SetRaycastTarget(false);
    UiKit::Label(badge->transform(), "NEW", 28, Palette::Cream(), {4, 2})->SetFontStyle(Engine::FontStyle::Bold);
    cell->_newBadge = badge;
    auto* mission = UiKit::Box("MissionBadge", card->transform(), {1, 1}, {-44, -40}, {72, 72});
    UiKit::Icon(mission, "icon_quest_mission")->SetRaycastTarget(false);
    cell->_missionBadge = mission;

    // The anchor hangs on the cell rather than the card, 40 above the top edge. The bubble itself
    // is built only when first popped.
    auto* anchor = UiKit::Box("LockBubbleAnchor", go->transform(), {0.5f, 1}, {0, 40}, {10, 10});
    cell->_lockBubbleAnchor = anchor->transform();
    cell->_lockBubblePrefab = [](Engine::Transform* p) { return MakeLockBubble(p); };

    return cell;
}

// ---- wheel ----

void ScrollWheelFeeder::Update() {
    if (!_scrollRect) return;
    const Engine::Vector2 wheel = Engine::Input::mouseScrollDelta();
    // The vertical wheel has priority, and the horizontal one counts only when the vertical is 0.
    if (wheel.x == 0 && wheel.y == 0) return;
    auto* rt = gameObject()->rectTransform();
    const Engine::Vector3 mouse = Engine::Input::mousePosition();
    if (!rt || !Engine::RectTransformUtility::RectangleContainsScreenPoint(*rt, {mouse.x, mouse.y}, nullptr)) return;
    Engine::RectTransform* content = _scrollRect->content();
    if (!content) return;
    // Wheel away from the user (or to the right) moves on along the list.
    const float delta = (wheel.y != 0 ? wheel.y : wheel.x) * _pixelsPerNotch;
    // Ends any inertia from a drag, which would otherwise go on moving the content after the wheel
    // step.
    _scrollRect->StopMovement();
    const auto p = content->anchoredPosition();
    Engine::Vector2 next = _scrollRect->horizontal ? Engine::Vector2{p.x - delta, p.y} : Engine::Vector2{p.x, p.y + delta};
    // Kept within the content's ends.
    if (auto* viewport = _scrollRect->viewport()) {
        // For a viewport 900 wide and content 3000 wide, span is 2100 and x stays within -2100 and
        // 0. One notch of 160 from -2000 would reach -2160 and is held at -2100. Content shorter
        // than the viewport gives span 0 and does not move.
        const float view = _scrollRect->horizontal ? viewport->rect().width : viewport->rect().height;
        const float size = _scrollRect->horizontal ? content->rect().width : content->rect().height;
        const float span = std::max(0.0f, size - view);
        if (_scrollRect->horizontal) next.x = std::clamp(next.x, -span, 0.0f);
        else next.y = std::clamp(next.y, 0.0f, span);
    }
    content->SetAnchoredPosition(next);
    Engine::FrameLoop::Main().RequestFrame();
}

// ---- collection view ----

void InteriorCollectionView::Awake() {
    // The list starts with no items; LoadContents sets the real count.
    if (_listView) _listView->Initialize(0, InteriorCell::Width, this);
}

void InteriorCollectionView::LoadContents(const std::vector<InteriorModel>& models) {
    // Must run before the models and cells change, since it looks for the selected cell among
    // those shown now.
    DeselectCell();
    _selectedInteriorKey.reset();
    _interiorModels = models;
    SeenInteriorKeys.clear();
    if (!_listView) return;
    // Awake skips this when _listView was not yet set, so it is made up for here.
    if (_listView->IsNotInitialized()) _listView->Initialize(0, InteriorCell::Width, this);
    _listView->SetContentPosByAbsPos(0);
    // Nothing that was shown bobs on in the new list.
    for (const auto& item : _listView->IterateShownItems())
        if (item) KillYoyoTween(*item->transform());
    for (const auto& item : _listView->Pool())
        if (item) KillYoyoTween(*item->transform());
    // From here on the list may ask for cells by index, so _interiorModels must already hold the
    // new models.
    _listView->PurgeAndSetItemCount(static_cast<int>(_interiorModels.size()));
    _listView->Cull();
}

// The template is used when one is set. The built-in cell gets no registry, so it shows no new
// badges.
Engine::Component* InteriorCollectionView::CreateNew(int index, Engine::Vector2 localPosition, Engine::RectTransform* parent) {
    InteriorCell* cell = _interiorCell ? _interiorCell(parent) : InteriorCell::Create(parent, nullptr);
    cell->transform()->SetLocalPosition({localPosition.x, localPosition.y, 0});
    Engine::Ref<InteriorCollectionView> self(this);
    // The view's own callback is read at the time of the click, so it may be set or replaced after
    // the cells exist. The reference guards against a view that is already gone.
    cell->OnClickCell = [self](InteriorCell* c, GameBase::InteriorKey k) {
        if (self && self->OnClickCell) self->OnClickCell(c, k);
    };
    cell->OnClickBuy = [self](InteriorCell* c, GameBase::InteriorKey k, bool normal) {
        if (self && self->OnClickBuy) self->OnClickBuy(c, k, normal);
    };
    Recycle(cell, index);
    return cell;
}

// The item must be an InteriorCell, as CreateNew makes them. An index beyond the models throws
// std::out_of_range.
void InteriorCollectionView::Recycle(Engine::Component* item, int index) {
    auto* cell = static_cast<InteriorCell*>(item);
    const InteriorModel& model = _interiorModels.at(static_cast<std::size_t>(index));
    cell->LoadContents(model);
    // A reused cell may still bob for its former interior, so that is stopped first; the bob then
    // starts again only if the new interior is the selected one.
    KillYoyoTween(*cell->transform());
    if (_selectedInteriorKey && *_selectedInteriorKey == model.InteriorKey()) PlayYoyoTween(*cell->transform());
    // Each key is recorded once, however often its cell scrolls past, in the order first shown.
    if (std::find(SeenInteriorKeys.begin(), SeenInteriorKeys.end(), model.InteriorKey()) == SeenInteriorKeys.end())
        SeenInteriorKeys.push_back(model.InteriorKey());
}

// Compares the index without the cat, which is unambiguous only while the list holds a single
// cat's interiors.
InteriorCell* InteriorCollectionView::FindShownCellByInteriorId(GameBase::InteriorIndex index) const {
    if (!_listView) return nullptr;
    for (const auto& item : _listView->IterateShownItems()) {
        auto* cell = static_cast<InteriorCell*>(item.get());
        if (cell && cell->GetInteriorInfo() && cell->GetInteriorInfo()->Index() == index) return cell;
    }
    return nullptr;
}

// Only cells now on show are searched, so null may also mean that the interior is scrolled out of
// view.
InteriorCell* InteriorCollectionView::FindShownCell(GameBase::InteriorKey key) const {
    if (!_listView) return nullptr;
    for (const auto& item : _listView->IterateShownItems()) {
        auto* cell = static_cast<InteriorCell*>(item.get());
        if (cell && cell->GetInteriorInfo() && cell->Key() == key) return cell;
    }
    return nullptr;
}

// The key is kept even when its cell is not shown; Recycle starts the bob once that cell scrolls
// in.
void InteriorCollectionView::SelectCell(GameBase::InteriorKey key) {
    DeselectCell();
    _selectedInteriorKey = key;
    if (InteriorCell* cell = FindShownCell(key)) PlayYoyoTween(*cell->transform());
}

void InteriorCollectionView::DeselectCell() {
    // The cell has to be found before the key is reset, or its bob would go on.
    if (_selectedInteriorKey)
        if (InteriorCell* cell = FindShownCell(*_selectedInteriorKey)) KillYoyoTween(*cell->transform());
    _selectedInteriorKey.reset();
}

// The cell rises to 4 in 0.15 s; the second tween starts at 0.2 s and swings between 4 and -4
// without end, 0.45 s each way. Both carry the transform as target, so one Kill stops them, and
// the alive test covers a transform that is destroyed meanwhile.
void InteriorCollectionView::PlayYoyoTween(Engine::Transform& t) {
    Engine::Ref<Engine::Transform> ref(&t);
    auto alive = [ref] { return static_cast<bool>(ref); };
    Engine::DOLocalMoveY(t, 4, 0.15f).SetEase(Engine::Ease::InOutSine).SetTarget(&t, alive);
    Engine::DOLocalMoveY(t, -4, 0.45f).SetDelay(0.2f).SetEase(Engine::Ease::InOutSine).SetLoops(-1, Engine::LoopType::Yoyo).SetTarget(&t, alive);
}

void InteriorCollectionView::KillYoyoTween(Engine::Transform& t) {
    Engine::Tweens::Kill(&t);
    // Killing a tween leaves the cell wherever it was in its swing, so y is put back to 0, the
    // rest height of every cell. Any other y given to a cell would be lost here.
    Engine::Vector3 p = t.localPosition();
    p.y = 0;
    t.SetLocalPosition(p);
}

}  // namespace GameFeature::InteriorShop
