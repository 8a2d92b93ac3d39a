/*
 * Turns input into strokes on the event bus through two interchangeable control schemes. For
 * touch, TouchControlEventInvoker maps a pointer to a cell, lets the stroke tracker build the
 * stroke, and TouchControl adds the fill mode. For the cross scheme, CrossKey and PushButton turn
 * touches and keys into press and release calls on CrossControl, which forwards them to a cursor
 * and draws the cursor's focus, guide lines and clue strokes. ControlProvider shows one scheme at
 * a time and moves the surrounding layout to suit it.
 */
#include "GameFeature.NonogramGame/Controls.h"

#include <cmath>

#include "Core/DebugLogger.h"
#include "Core/Exceptions.h"
#include "GameFeature.NonogramGame/ClueLayer.h"
#include "GameFeature.NonogramGame/NonogramEventBus.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"

namespace GameFeature::NonogramGame {

using GameBase::Nonogram::Coord;
using GameBase::Nonogram::FillState;
using GameBase::Nonogram::NonogramControlType;

namespace {
const Core::DebugLogger InvokerLogger{"TouchControlEventInvoker"};

// Whatever is not Positive maps to Positive, Blank included.
FillState Other(FillState mode) { return mode == FillState::Positive ? FillState::Negative : FillState::Positive; }
}  // namespace

// --- TouchControlEventInvoker -------------------------------------------------

int TouchControlEventInvoker::BoardSize() const {
    const auto* rt = gameObject()->rectTransform();
    // Cells are 100 units wide, so a width of 1500 gives 15. Rounding, rather than truncating,
    // keeps a width of 1499.99 at 15 too. Without a rect transform the size is 0.
    return rt ? static_cast<int>(std::nearbyint(rt->rect().width / 100.0f)) : 0;
}

std::optional<Coord> TouchControlEventInvoker::Translate(Engine::Vector2 screen, const Engine::Camera* camera) const {
    Engine::Vector2 local;
    // An empty result means the screen point could not be projected onto the board's plane;
    // callers then skip the event and keep the stroke as it is.
    if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*gameObject()->rectTransform(), screen, camera, local)) return std::nullopt;
    return StrokeTracker::Translate(local.x, local.y);
}

// Tracker, pointer and button flag are reset together, since a leftover pointer id would block the
// next press.
void TouchControlEventInvoker::Clear() {
    _tracker.Clear();
    _trackingPointer.reset();
    _secondary = false;
}

void TouchControlEventInvoker::Stop() {
    if (!enabled()) {
        InvokerLogger.Error("Daemon is already stopped.");
        return;
    }
    // Disabling makes later presses and drags fail their isActiveAndEnabled test; Clear then drops
    // a stroke still in progress.
    SetEnabled(false);
    Clear();
}

void TouchControlEventInvoker::OnPointerDown(Engine::PointerEventData& e) {
    // One pointer strokes at a time: a second finger is ignored until the first is lifted.
    if (!isActiveAndEnabled() || _trackingPointer) return;
    const auto cell = Translate(e.position, e.pressEventCamera());
    if (!cell) return;
    const auto stroke = _tracker.PointerDown(*cell, BoardSize());
    if (!stroke) return;
    // The pointer is claimed after the tracker has accepted the press, so a refused press leaves
    // the board free for another pointer.
    _trackingPointer = e.pointerId;
    _secondary = false;
    if (OnStroke) OnStroke(*stroke, false);
}

void TouchControlEventInvoker::OnDrag(Engine::PointerEventData& e) {
    // A right-button stroke is tracked under id -1. The _secondary test, here and in OnPointerUp,
    // keeps pointer events with that id from extending or ending it.
    if (!isActiveAndEnabled() || !_trackingPointer || *_trackingPointer != e.pointerId || _secondary) return;
    const auto cell = Translate(e.position, e.pressEventCamera());
    if (!cell) return;
    if (const auto stroke = _tracker.Drag(*cell, BoardSize()); stroke && OnStroke) OnStroke(*stroke, false);
}

void TouchControlEventInvoker::OnPointerUp(Engine::PointerEventData& e) {
    if (_trackingPointer && *_trackingPointer == e.pointerId && !_secondary) Clear();
}

// The right button strokes in the other mode. It is read here, since only the left
// button is routed as the touch; a press counts only where the board is the topmost
// target (a popup over the board takes it).
void TouchControlEventInvoker::Update() {
    constexpr int kRight = 1;
    const Engine::Vector3 m3 = Engine::Input::mousePosition();
    const Engine::Vector2 mouse(m3.x, m3.y);
    if (Engine::Input::GetMouseButtonDown(kRight) && !_trackingPointer) {
        auto* events = Engine::EventSystem::current();
        if (!events) return;
        std::vector<Engine::RaycastResult> hits;
        events->RaycastAll(mouse, hits);
        if (hits.empty() || hits.front().gameObject != gameObject()) return;
        // Kept for the whole stroke, so later movement is projected with the same camera as the
        // press.
        _pressCamera = hits.front().eventCamera;
        const auto cell = Translate(mouse, _pressCamera);
        if (!cell) return;
        const auto stroke = _tracker.PointerDown(*cell, BoardSize());
        if (!stroke) return;
        _trackingPointer = -1;
        _secondary = true;
        if (OnStroke) OnStroke(*stroke, true);
        // The press has already reported its stroke, so dragging starts with the next frame.
        return;
    }
    if (!_secondary || !_trackingPointer) return;
    // Tests whether the button is held rather than waiting for its release event, so the stroke
    // ends on the first update that finds it up.
    if (!Engine::Input::GetMouseButton(kRight)) {
        Clear();
        return;
    }
    if (const auto cell = Translate(mouse, _pressCamera))
        if (const auto stroke = _tracker.Drag(*cell, BoardSize()); stroke && OnStroke) OnStroke(*stroke, true);
}

// --- TouchControl ---------------------------------------------------------------

void TouchControl::Start() {
    // A mode's control is shown together with the other mode's slot; HandleClickToggleButton keeps
    // the same pairing.
    _controlPositive->SetActive(true);
    _controlNegative->SetActive(false);
    _slotPositive->SetActive(false);
    _slotNegative->SetActive(true);
    _eventInvoker->OnStroke = [this](const Stroke& stroke, bool secondary) {
        // The mode is read at each stroke, so a toggle applies from the next one. In Positive mode
        // a right-button stroke goes out as Negative.
        if (_eventBus) _eventBus->OnStroke.Invoke(secondary ? Other(_strokeMode) : _strokeMode, stroke);
    };
}

void TouchControl::SetActive(bool on) {
    gameObject()->SetActive(on);
    _eventInvoker->SetEnabled(on);
    // Drops a half-made stroke, so it cannot carry on when the control is shown again.
    if (!on) _eventInvoker->Clear();
}

void TouchControl::HandleClickToggleButton() {
    // The new mode comes from which control is visible, not from _strokeMode, so the picture and
    // the mode agree after a click.
    const bool toNegative = _controlPositive->activeSelf();
    _strokeMode = toNegative ? FillState::Negative : FillState::Positive;
    _controlPositive->SetActive(!toNegative);
    _slotNegative->SetActive(!toNegative);
    _controlNegative->SetActive(toNegative);
    _slotPositive->SetActive(toNegative);
}

// --- Cross key ------------------------------------------------------------------

void CrossKeyArrow::OnPointerDown(Engine::PointerEventData&) {
    if (auto* key = GetComponentInParent<CrossKey>()) key->PressByName(gameObject()->GetName());
}

void CrossKeyArrow::OnPointerUp(Engine::PointerEventData&) {
    if (auto* key = GetComponentInParent<CrossKey>()) key->ReleaseByName(gameObject()->GetName());
}

void CrossKey::Start() {
    if (!_chipset) return;
    for (ColorChipBinder* b : {_upPressed, _downPressed, _rightPressed, _leftPressed})
        if (b) b->Apply(*_chipset);
}

void CrossKey::PressByName(const std::string& name) {
    if (!_interactable) return;
    // These names are a contract with the arrow objects in the scene and with the key table in
    // Update: renaming an arrow makes its press throw. Up is +y, as in board coordinates.
    if (name == "Left") OnPointerDown(_leftPressed, {-1, 0});
    else if (name == "Right") OnPointerDown(_rightPressed, {1, 0});
    else if (name == "Down") OnPointerDown(_downPressed, {0, -1});
    else if (name == "Up") OnPointerDown(_upPressed, {0, 1});
    else throw Core::InvalidOperationException("Not a cross-key arrow: " + name);
}

void CrossKey::ReleaseByName(const std::string& name) {
    // The release counts when it comes from the current arrow. With Left down, then Right down,
    // lifting Left changes nothing, because Right has taken over.
    if (_pressed && _pressed->gameObject()->GetName() == name) OnPointerUp();
}

void CrossKey::OnPointerDown(ColorChipBinder* pressed, Coord delta) {
    // Sliding to another arrow releases the earlier one first, so its colours are restored and the
    // delegate hears the release before the new press.
    if (_pressed) OnPointerUp();
    _pressed = pressed;
    SetColorToPressed(_pressed);
    if (Delegate) Delegate->HandlePressed(delta);
}

void CrossKey::OnPointerUp() {
    if (!_pressed) return;
    SetColorToNormal(_pressed);
    if (Delegate) Delegate->HandleReleased();
}

void CrossKey::SetColorToPressed(ColorChipBinder* binder) {
    // The order of the bindings matters: the first two take the pressed and normal colours here
    // and swap them in SetColorToNormal. With fewer than two, the arrow keeps its colours but the
    // press still counts.
    if (!binder || !_chipset || binder->Bindings.size() < 2) return;
    binder->Bindings[0].Graphic->SetColor((*_chipset)[ColorChip::Control_CrossPressed]);
    binder->Bindings[1].Graphic->SetColor((*_chipset)[ColorChip::Control_CrossNormal]);
}

void CrossKey::SetColorToNormal(ColorChipBinder* binder) {
    if (!binder || !_chipset || binder->Bindings.size() < 2) return;
    binder->Bindings[0].Graphic->SetColor((*_chipset)[ColorChip::Control_CrossNormal]);
    binder->Bindings[1].Graphic->SetColor((*_chipset)[ColorChip::Control_CrossPressed]);
}

void CrossKey::Update() {
    struct KeyArrow {
        Engine::KeyCode Letter, Arrow;
        const char* Name;
    };
    static constexpr KeyArrow keys[] = {
        {Engine::KeyCode::A, Engine::KeyCode::LeftArrow, "Left"},
        {Engine::KeyCode::D, Engine::KeyCode::RightArrow, "Right"},
        {Engine::KeyCode::S, Engine::KeyCode::DownArrow, "Down"},
        {Engine::KeyCode::W, Engine::KeyCode::UpArrow, "Up"},
    };
    for (const KeyArrow& k : keys) {
        for (Engine::KeyCode code : {k.Letter, k.Arrow}) {
            // Keys use the same path as the on-screen arrows, so they light up too. The press
            // alone is gated by _interactable; a key let go after input is switched off still
            // releases.
            if (Engine::Input::GetKeyDown(code) && _interactable) PressByName(k.Name);
            if (Engine::Input::GetKeyUp(code) && _pressed) OnPointerUp();
        }
    }
}

void PushButton::Start() {
    _normal->SetActive(true);
    _pressed->SetActive(false);
}

void PushButton::Press() {
    // The visible object is the button's state. A second press while it is down is ignored, so a
    // finger and a key together give one HandlePressed. Release has the matching test but ignores
    // _interactable, so a held button can still be let go.
    if (!_interactable || _pressed->activeSelf()) return;
    _normal->SetActive(false);
    _pressed->SetActive(true);
    if (Delegate) Delegate->HandlePressed(gameObject());
}

void PushButton::Release() {
    if (_normal->activeSelf()) return;
    _normal->SetActive(true);
    _pressed->SetActive(false);
    if (Delegate) Delegate->HandleReleased(gameObject());
}

void PushButton::Update() {
    // A key code of None leaves the button to touch alone.
    if (_inputKeyCode == Engine::KeyCode::None) return;
    if (Engine::Input::GetKeyDown(_inputKeyCode)) Press();
    if (Engine::Input::GetKeyUp(_inputKeyCode)) Release();
}

// --- CrossControl -----------------------------------------------------------------

void CrossControl::Awake() {
    // The cursor knows nothing of the scene: it reaches the bus, the sound, the drawing and the
    // board's cells through these callbacks, which capture this control.
    _cursor.OnStroke = [this](FillState mode, Stroke stroke) {
        if (_eventBus) _eventBus->OnStroke.Invoke(mode, stroke);
    };
    _cursor.OnFeedback = [this] {
        if (_sfxTick) _sfxTick();
    };
    _cursor.OnRefresh = [this] { Refresh(); };
    // Without a supplied test no cell counts as blank.
    _cursor.IsBlank = [this](Coord c) { return _isBlank && _isBlank(c); };
    if (_crossKey) _crossKey->Delegate = this;
    if (_positiveButton) _positiveButton->Delegate = this;
    if (_negativeButton) _negativeButton->Delegate = this;
}

void CrossControl::SetActive(bool on) {
    gameObject()->SetActive(on);
    if (_crossGuide) _crossGuide->SetActive(on);
    if (!on) {
        // The clue strokes are drawn by the clue layer, so hiding this object would not remove
        // them.
        if (_clueLayer) _clueLayer->HideStrokes();
        return;
    }
    // Runs after activation, so a refresh raised from here passes the activeInHierarchy test in
    // Refresh.
    _cursor.Reset(_size);
}

void CrossControl::Refresh() {
    if (!_chipset) return;
    const Coord c = _cursor.GetCoord();
    // Cell (3, 2) puts the focus at (300, 200), the horizontal line at y = 200 and the vertical
    // one at x = 300.
    if (_focus) _focus->SetAnchoredPosition({c.X * 100.0f, c.Y * 100.0f});
    if (_focusImage)
        _focusImage->SetColor((*_chipset)[_cursor.Mode() == FillState::Blank ? ColorChip::Board_CellFocusIdle
                                                                              : ColorChip::Board_CellFocus]);
    if (_horizontalLineIndicator) _horizontalLineIndicator->SetAnchoredPosition({0, c.Y * 100.0f});
    if (_verticalLineIndicator) _verticalLineIndicator->SetAnchoredPosition({c.X * 100.0f, 0});
    // A refresh while hidden must not bring back the strokes that SetActive(false) has just
    // removed.
    if (_clueLayer && gameObject()->activeInHierarchy()) _clueLayer->ShowStrokesForCoord(c);
}

void CrossControl::HandlePressed(Engine::GameObject* button) {
    // The name decides the mode: anything other than "@Positive", a null button included, counts
    // as negative.
    _cursor.HandleModePressed(button && button->GetName() == "@Positive");
}

void CrossControl::HandleReleased(Engine::GameObject*) { _cursor.HandleModeReleased(); }

void CrossControl::Cancel() { _cursor.Cancel(); }

void CrossControl::Stop() {
    // The release comes before the hiding, so strokes redrawn by a refresh it may raise are still
    // removed below. Unlike SetActive(false), this leaves the object itself active.
    _cursor.HandleReleased();
    if (_crossGuide) _crossGuide->SetActive(false);
    if (_clueLayer) _clueLayer->HideStrokes();
}

void CrossControl::Update() { _cursor.Tick(Engine::Time::deltaTime()); }

// --- ControlProvider ---------------------------------------------------------------

IControl* ControlProvider::GetControl() const {
    return _controlType == NonogramControlType::Touch ? static_cast<IControl*>(_touchControl) : _crossControl;
}

void ControlProvider::ChangeControlType(NonogramControlType type) {
    _controlType = type;
    // Hide first, so that the hidden scheme's focus frames go before the shown one draws.
    if (type == NonogramControlType::Touch) {
        _crossControl->SetActive(false);
        _touchControl->SetActive(true);
    } else {
        _touchControl->SetActive(false);
        _crossControl->SetActive(true);
    }
    // The two controls have different types, so one is cast to the shared component base to give
    // the expression a single type.
    auto* active = type == NonogramControlType::Touch ? static_cast<Engine::Component*>(_touchControl) : _crossControl;
    if (auto* layout = active->GetComponent<ControlLayout>()) {
        if (_boardContainer) {
            // Just the height on screen comes from the layout; the horizontal position is kept. A
            // control without a ControlLayout leaves the whole arrangement as it was.
            _boardContainer->SetAnchoredPosition({_boardContainer->anchoredPosition().x, layout->BoardPositionY});
            // A height of 0 or less means the container keeps its present size.
            if (layout->BoardContainerHeight > 0)
                _boardContainer->SetSizeDelta({_boardContainer->sizeDelta().x, layout->BoardContainerHeight});
        }
        if (_titleContainer) {
            _titleContainer->SetAnchoredPosition({_titleContainer->anchoredPosition().x, layout->TitlePositionY});
            _titleContainer->SetLocalScale({layout->TitleScale, layout->TitleScale, 1});
        }
        if (_mistakeContainer)
            _mistakeContainer->SetAnchoredPosition({_mistakeContainer->anchoredPosition().x, layout->MistakePositionY});
        // Passing false keeps the button's local placement, so it moves to the matching spot under
        // its new parent. With no parent given, it stays where it is.
        if (_hintButton && layout->HintButtonParent) _hintButton->SetParent(layout->HintButtonParent, false);
        if (_tipButton && layout->TipButtonParent) _tipButton->SetParent(layout->TipButtonParent, false);
    }
}

}  // namespace GameFeature::NonogramGame
