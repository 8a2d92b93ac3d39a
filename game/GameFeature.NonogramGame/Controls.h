#pragma once
// The two control schemes of a level and the provider that switches between them.
// Touch: strokes drawn on the board with the left button (locked to the first lane
// axis, clipped at the board's edge) in the toggle's mode; on the desktop the right
// button strokes in the other mode. Cross key: a cursor moved by the on-screen arrows,
// W/A/S/D or the arrow keys (repeating while held), and fill and cross buttons (also
// on J and K) that apply their mode to every cell the cursor reaches while held.
#include <functional>
#include <optional>
#include <string>

#include "GameBase/Nonogram/Coord.h"
#include "GameBase/Nonogram/FillState.h"
#include "GameBase/Nonogram/NonogramControlType.h"
#include "GameFeature.NonogramGame/ColorChip.h"
#include "GameFeature.NonogramGame/CrossCursor.h"
#include "GameFeature.NonogramGame/StrokeTracker.h"
#include "GameModels/UserPref.h"
#include "engine/Input/Input.h"
#include "engine/Scene/Component.h"
#include "engine/UI/EventSystem.h"

namespace Engine {
class Image;
class RectTransform;
}

namespace GameFeature::NonogramGame {

class ClueLayer;
class NonogramEventBus;

class IControl {
public:
    virtual ~IControl() = default;
    virtual void SetActive(bool on) = 0;
    // After a wrong guess: the touch in progress or the held buttons stop acting.
    virtual void Cancel() = 0;
    // At completion.
    virtual void Stop() = 0;
};

// The stored control scheme (a per-save preference, default Touch).
class NonogramControlProvider {
public:
    explicit NonogramControlProvider(std::optional<GameModels::UserNonogramGamePref> pref = std::nullopt)
        : _pref(std::move(pref)) {}
    GameBase::Nonogram::NonogramControlType Get() const {
        return _pref ? _pref->ControlType() : GameBase::Nonogram::NonogramControlType::Touch;
    }
    void Set(GameBase::Nonogram::NonogramControlType type) const {
        if (_pref) _pref->SetControlType(type);
    }
    // The board skin chosen in the same per-save settings.
    void SetSelectedSkinKey(GameBase::NonogramSkinKey key) const {
        if (_pref) _pref->SetSelectedSkinKey(key);
    }

private:
    std::optional<GameModels::UserNonogramGamePref> _pref;
};

// The surface over the board that turns pointer input into strokes. Its rectangle is
// the board in board units with the pivot at the lower-left corner.
class TouchControlEventInvoker : public Engine::Component,
                                 public Engine::IPointerDownHandler,
                                 public Engine::IPointerUpHandler,
                                 public Engine::IInitializePotentialDragHandler,
                                 public Engine::IBeginDragHandler,
                                 public Engine::IDragHandler {
public:
    // The stroke and whether it came from the secondary (right) button.
    std::function<void(const Stroke&, bool secondary)> OnStroke;

    void Cancel() { Clear(); }
    void Clear();
    // Disables and forgets; a second stop logs "Daemon is already stopped.".
    void Stop();
    int BoardSize() const;
    // The cell under a screen point (press camera), as the touch control reads it.
    std::optional<GameBase::Nonogram::Coord> Translate(Engine::Vector2 screenPosition, const Engine::Camera* camera) const;

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnInitializePotentialDrag(Engine::PointerEventData& e) override { e.useDragThreshold = false; }
    void OnBeginDrag(Engine::PointerEventData& e) override { OnDrag(e); }
    void OnDrag(Engine::PointerEventData& e) override;

protected:
    void Update() override;

private:
    StrokeTracker _tracker;
    std::optional<int> _trackingPointer;
    bool _secondary = false;
    const Engine::Camera* _pressCamera = nullptr;
};

class TouchControl : public Engine::Component, public IControl {
public:
    Engine::GameObject* _controlPositive = nullptr;
    Engine::GameObject* _controlNegative = nullptr;
    Engine::GameObject* _slotPositive = nullptr;
    Engine::GameObject* _slotNegative = nullptr;
    TouchControlEventInvoker* _eventInvoker = nullptr;
    NonogramEventBus* _eventBus = nullptr;

    void SetActive(bool on) override;
    void Cancel() override { _eventInvoker->Cancel(); }
    void Stop() override { _eventInvoker->Stop(); }
    void HandleClickToggleButton();
    void ForceClickToggleButton() { HandleClickToggleButton(); }
    GameBase::Nonogram::FillState StrokeMode() const { return _strokeMode; }

protected:
    void Start() override;

private:
    GameBase::Nonogram::FillState _strokeMode = GameBase::Nonogram::FillState::Positive;
};

class ICrossKeyDelegate {
public:
    virtual ~ICrossKeyDelegate() = default;
    virtual void HandlePressed(GameBase::Nonogram::Coord delta) = 0;
    virtual void HandleReleased() = 0;
};

class IPushButtonDelegate {
public:
    virtual ~IPushButtonDelegate() = default;
    virtual void HandlePressed(Engine::GameObject* button) = 0;
    virtual void HandleReleased(Engine::GameObject* button) = 0;
};

// One arrow of the cross key: the hit object's name ("Left", "Right", "Down", "Up")
// gives its direction.
class CrossKeyArrow : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
};

class CrossKey : public Engine::Component, public IColorChipsetChangeListener {
public:
    // Each arrow's pressed look: its binder's first binding takes the pressed colour,
    // the second the normal colour.
    ColorChipBinder* _upPressed = nullptr;
    ColorChipBinder* _downPressed = nullptr;
    ColorChipBinder* _rightPressed = nullptr;
    ColorChipBinder* _leftPressed = nullptr;
    bool _interactable = true;
    ICrossKeyDelegate* Delegate = nullptr;
    const ColorChipset* _chipset = nullptr;

    // The press of the arrow named name; any other name throws Core::InvalidOperationException.
    void PressByName(const std::string& name);
    void ReleaseByName(const std::string& name);
    void OnPointerDown(ColorChipBinder* pressed, GameBase::Nonogram::Coord delta);
    void OnPointerUp();
    void SetColorToPressed(ColorChipBinder* binder);
    void SetColorToNormal(ColorChipBinder* binder);

protected:
    void Start() override;
    void Update() override;

private:
    ColorChipBinder* _pressed = nullptr;
};

class PushButton : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    Engine::GameObject* _normal = nullptr;
    Engine::GameObject* _pressed = nullptr;
    bool _interactable = true;
    IPushButtonDelegate* Delegate = nullptr;
    Engine::KeyCode _inputKeyCode = Engine::KeyCode::None;

    void OnPointerDown(Engine::PointerEventData& e) override { Press(); }
    void OnPointerUp(Engine::PointerEventData& e) override { Release(); }
    void Press();
    void Release();

protected:
    void Start() override;
    void Update() override;
};

class CrossControl : public Engine::Component, public IControl, public ICrossKeyDelegate, public IPushButtonDelegate {
public:
    CrossKey* _crossKey = nullptr;
    PushButton* _positiveButton = nullptr;
    PushButton* _negativeButton = nullptr;
    Engine::GameObject* _crossGuide = nullptr;
    Engine::RectTransform* _focus = nullptr;
    Engine::Image* _focusImage = nullptr;
    Engine::RectTransform* _horizontalLineIndicator = nullptr;
    Engine::RectTransform* _verticalLineIndicator = nullptr;
    ClueLayer* _clueLayer = nullptr;
    NonogramEventBus* _eventBus = nullptr;
    const ColorChipset* _chipset = nullptr;
    std::function<bool(GameBase::Nonogram::Coord)> _isBlank;
    std::function<void()> _sfxTick;
    int _size = 5;

    void SetActive(bool on) override;
    void Cancel() override;
    void Stop() override;
    void HandlePressed(GameBase::Nonogram::Coord delta) override { _cursor.HandlePressed(delta); }
    void HandleReleased() override { _cursor.HandleReleased(); }
    void HandlePressed(Engine::GameObject* button) override;
    void HandleReleased(Engine::GameObject* button) override;
    void Refresh();
    const CrossCursor& Cursor() const { return _cursor; }

protected:
    void Awake() override;
    void Update() override;

private:
    CrossCursor _cursor;
};

// Where the surrounding screen parts sit for one scheme.
class ControlLayout : public Engine::Component {
public:
    float BoardPositionY = 0;
    float BoardContainerHeight = 0;
    float TitleScale = 1;
    float TitlePositionY = 0;
    float MistakePositionY = 0;
    // Where the hint and tip buttons sit under this scheme (their local placement kept).
    Engine::Transform* HintButtonParent = nullptr;
    Engine::Transform* TipButtonParent = nullptr;
};

class ControlProvider : public Engine::Component {
public:
    TouchControl* _touchControl = nullptr;
    CrossControl* _crossControl = nullptr;
    Engine::RectTransform* _boardContainer = nullptr;
    Engine::RectTransform* _titleContainer = nullptr;
    Engine::RectTransform* _mistakeContainer = nullptr;
    Engine::Transform* _hintButton = nullptr;
    Engine::Transform* _tipButton = nullptr;

    GameBase::Nonogram::NonogramControlType GetControlType() const { return _controlType; }
    IControl* GetControl() const;
    void ChangeControlType(GameBase::Nonogram::NonogramControlType type);

private:
    GameBase::Nonogram::NonogramControlType _controlType = GameBase::Nonogram::NonogramControlType::Touch;
};

}  // namespace GameFeature::NonogramGame
