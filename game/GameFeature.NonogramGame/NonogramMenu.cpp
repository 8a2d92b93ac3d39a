/*
 * Runs the pause menu of a level, from the request to open it to the choice made in it.
 * MenuOpenManager opens the popup by its registered key, hands it the level's delegate and holds a
 * flag until the popup is gone, so one manager shows one menu at a time. The popup reads its state
 * from PlayerPrefs and the delegate when it starts, then sends toggles, reset and exit back
 * through them. Injection has to come before the popup's Start, which already uses the delegate.
 * Mute choices live in PlayerPrefs, while the control scheme belongs to the delegate.
 */
#include "GameFeature.NonogramGame/NonogramMenu.h"

#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/InjectTargetList.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "FrameworkScene/SharedPopupBgManager.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameFeature.NonogramGame/AnalyticsSink.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramGameInterfaces.h"
#include "GameFeature.NonogramGame/NonogramGameSeams.h"
#include "GameFeature.NonogramGame/NonogramTexts.h"
#include "GameUIBase/UiKit.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Tasks.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::NonogramGame {

namespace NG = GameBase::Nonogram;
using Engine::GameObject;
using GameUIBase::Palette;
using GameUIBase::UiKit;

// --- mute choices ---

bool NonogramMuteChoices::BgmMuted() { return Engine::PlayerPrefs::GetInt(BgmKey, 0) != 0; }
// A key that was never stored reads as 0, so sound starts unmuted.
bool NonogramMuteChoices::SfxMuted() { return Engine::PlayerPrefs::GetInt(SfxKey, 0) != 0; }

namespace {
// Writes the flag as 1 or 0 and saves at once, then passes both mute states to the optional hook.
// The states are read back from PlayerPrefs, so the write has to come first or the hook would get
// the old value.
void StoreMute(const char* key, bool muted) {
    Engine::PlayerPrefs::SetInt(key, muted ? 1 : 0);
    Engine::PlayerPrefs::Save();
    if (auto& apply = NonogramGameSeams::Current().ApplyMute) apply(NonogramMuteChoices::BgmMuted(), NonogramMuteChoices::SfxMuted());
}

// Does nothing without a delegate or a sink. The optional separates a plain event from a toggle:
// an absent value adds no ToggleOn field, while false adds one that says false.
void LogMenu(INonogramMenuDelegate* delegate, const char* name, std::optional<bool> toggleOn = std::nullopt) {
    if (!delegate) return;
    IAnalyticsSink* sink = delegate->GameContext().Analytics;
    if (!sink) return;
    AnalyticsEvent e{name, {}};
    if (toggleOn) e.Add("ToggleOn", *toggleOn);
    sink->Log(e);
}
}  // namespace

void NonogramMuteChoices::SetBgmMuted(bool muted) { StoreMute(BgmKey, muted); }
void NonogramMuteChoices::SetSfxMuted(bool muted) { StoreMute(SfxKey, muted); }

// --- toggle ---

void NonogramToggle::Set(bool on) {
    // Only stores and draws the state; OnClick is not called from here, so a click callback can
    // call Set without looping.
    _on = on;
    if (_image) {
        // When the sprite cannot be found, the state is shown by tinting the image instead.
        if (auto sprite = UiKit::Sprite(on ? "toggle_on" : "toggle_off")) _image->SetSprite(sprite);
        else _image->SetColor(on ? Palette::Sage() : Palette::Hex(0xD8D0D4));
    }
    // The icon changes only if both sprites were found, so it never ends up with a null one.
    if (_icon && _onIcon && _offIcon) _icon->SetSprite(on ? _onIcon : _offIcon);
}

// --- opening ---

void MenuOpenManager::Start() {
    if (auto* handler = Framework::BackKeyHandlerUtils::GetNearestBackKeyHandler(gameObject()))
        Framework::BackKeyHandlerUtils::Push(*handler, static_cast<Framework::IBackKeyDelegate*>(this), 50);
}

// Starts the open without waiting for it, so the result is true even when the open is refused.
bool MenuOpenManager::Invoke() {
    TryOpenPopupAsync().Forget();
    return true;
}

Engine::Task<void> MenuOpenManager::TryOpenPopupAsync() {
    // A second request while a menu is open or still loading stops here, as does one after the
    // level is completed.
    if (!_context || _context->IsCompleted || _isOpen || !_context->System || !_context->System->PopupOpener) co_return;
    const Engine::Ref<MenuOpenManager> self(this);
    _isOpen = true;
    // Clears the flag in a destructor, so every way out of the coroutine does it, including a
    // popup that failed to open. The Ref guards the write, because the manager may be destroyed
    // while the coroutine is suspended.
    struct Reset {
        Engine::Ref<MenuOpenManager> m;
        ~Reset() {
            if (m) m->_isOpen = false;
        }
    } reset{self};
    auto open = _context->System->PopupOpener->OpenAsync("NonogramMenuPopup",
                                                         Engine::InjectArgs::Of(NonogramMenuDelegateArg{_delegate}));
    GameObject* popup = co_await open;
    if (!popup) co_return;
    const Engine::Ref<GameObject> ref(popup);
    // Closed means either destroyed or inactive in the hierarchy. The flag stays set until then,
    // not just until the popup has loaded.
    auto closed = Engine::WaitUntil([ref] { return !ref || !ref->activeInHierarchy(); });
    co_await closed;
}

// --- the popup ---

void NonogramMenuPopup::Inject(Engine::InjectContext& context) {
    if (auto arg = context.TryResolve<NonogramMenuDelegateArg>()) _delegate = arg->Delegate;
    _globalPopupOpener = context.TryResolve<Framework::GlobalPopupOpener>();
}

void NonogramMenuPopup::Start() {
    LogMenu(_delegate, "NonogramMenu_PopupOpen");
    const Engine::Ref<NonogramMenuPopup> self(this);
    // The switch shows sound on while the store keeps muted, so the value is inverted both ways:
    // switching to on stores muted = false, that is 0.
    _bgmToggle->Set(!NonogramMuteChoices::BgmMuted());
    _bgmToggle->OnClick = [self](bool on) {
        if (!self) return;
        NonogramMuteChoices::SetBgmMuted(!on);
        self->_bgmToggle->Set(on);
        LogMenu(self->_delegate, "NonogramMenu_ToggleBgm", on);
    };
    _sfxToggle->Set(!NonogramMuteChoices::SfxMuted());
    _sfxToggle->OnClick = [self](bool on) {
        if (!self) return;
        NonogramMuteChoices::SetSfxMuted(!on);
        self->_sfxToggle->Set(on);
        LogMenu(self->_delegate, "NonogramMenu_ToggleSfx", on);
    };
    // Haptics cannot be switched from this menu.
    if (_vibrationToggle && _vibrationToggle->transform()->parent())
        _vibrationToggle->transform()->parent()->gameObject()->SetActive(false);
    // Without a delegate the cross-key switch keeps the off state from ToggleRow and gets no
    // callback.
    if (_delegate) {
        _crossKeyToggle->Set(_delegate->ControlType() == NG::NonogramControlType::Cross);
        _crossKeyToggle->OnClick = [self](bool on) {
            if (!self || !self->_delegate) return;
            self->_delegate->ChangeControlType(on ? NG::NonogramControlType::Cross : NG::NonogramControlType::Touch);
            self->_crossKeyToggle->Set(on);
            LogMenu(self->_delegate, "NonogramMenu_ToggleCrossKey", on);
        };
        if (_delegate->GameContext().IsReplayedFromGallery && _exitButton && _exitButtonSpriteForGallery)
            _exitButton->SetSprite(_exitButtonSpriteForGallery);
    }
}

// Logged on destruction, so it covers each way the popup can end, not only its buttons.
void NonogramMenuPopup::OnDestroy() { LogMenu(_delegate, "NonogramMenu_PopupClosed"); }

void NonogramMenuPopup::HandleOnClickReset() {
    LogMenu(_delegate, "NonogramMenu_ClickReset");
    ResetAsync().Forget();
}

Engine::Task<void> NonogramMenuPopup::ResetAsync() {
    if (!_globalPopupOpener) co_return;
    const Engine::Ref<NonogramMenuPopup> self(this);
    Framework::YesNoPopup& question = Framework::GlobalPopupOpenerUtils::Alert_YesNo(
        *_globalPopupOpener, NText(Localization::NonogramMenuPopup::Popup_AskReset));
    question.SetYesText(NText(Localization::Common::Button_Confirm)).SetNoText(NText(Localization::Common::Button_Cancel));
    auto answer = question.WaitForInputAsync();
    const bool yes = co_await answer;
    // The popup may have been destroyed while the question was open, so self is checked before any
    // member is read.
    if (!yes || !self) co_return;
    // Copied to a local because the exit below may destroy this popup, after which its members
    // must not be read.
    INonogramMenuDelegate* delegate = _delegate;
    Framework::PopupSfxPlayBehaviour::SuppressPlayCloseForAMoment();
    Framework::PopupExitUtils::ExitNearestPopup(gameObject());
    if (delegate) delegate->ResetGame();
}

// Leaves at once, with no question, and keeps the same order as the reset: copy the delegate,
// silence the close sound, close the popup, then act.
void NonogramMenuPopup::HandleOnClickExit() {
    LogMenu(_delegate, "NonogramMenu_ClickExit");
    INonogramMenuDelegate* delegate = _delegate;
    Framework::PopupSfxPlayBehaviour::SuppressPlayCloseForAMoment();
    Framework::PopupExitUtils::ExitNearestPopup(gameObject());
    if (delegate) delegate->ExitGame();
}

namespace {

// Builds one labelled row with its switch. y is measured from the panel's top edge, so lower rows
// have more negative values: rows at -250 and -400 with height 130 leave a gap of 20.
NonogramToggle* ToggleRow(Engine::Transform* parent, const char* name, float y, const std::string& label, const char* onIcon,
                          const char* offIcon) {
    auto* row = UiKit::Box(name, parent, {0.5f, 1}, {0, y}, {700, 130});
    UiKit::Panel(row, Palette::Hex(0xFFFFFF, 0.6f), 36)->SetRaycastTarget(false);
    auto* iconGo = UiKit::Box("Icon", row->transform(), {0, 0.5f}, {80, 0}, {90, 90});
    auto* icon = UiKit::Icon(iconGo, onIcon);
    auto* textBox = UiKit::Box("Label", row->transform(), {0, 0.5f}, {330, 0}, {380, 100});
    auto* text = UiKit::Label(textBox->transform(), label, 40, Palette::Dark(), {0, 0});
    text->SetAlignment(Engine::TextAnchor::MiddleLeft);
    auto* switchGo = UiKit::Box("Switch", row->transform(), {1, 0.5f}, {-110, 0}, {160, 84});
    auto* image = switchGo->AddComponent<Engine::Image>();
    image->SetPreserveAspect(true);
    auto* toggle = switchGo->AddComponent<NonogramToggle>();
    toggle->_image = image;
    toggle->_icon = icon;
    toggle->_onIcon = UiKit::Sprite(onIcon);
    toggle->_offIcon = UiKit::Sprite(offIcon);
    auto* button = switchGo->AddComponent<Engine::Button>();
    const Engine::Ref<NonogramToggle> ref(toggle);
    button->onClick.AddListener([ref] {
        if (ref) ref->HandleClick();
    });
    // Paints a first state, which needs the image and sprites assigned above. Start later sets the
    // real one.
    toggle->Set(false);
    return toggle;
}

}  // namespace

Engine::Prefab NonogramMenuPopup::CreatePrefab(float seconds) {
    return Engine::Prefab::UI("NonogramMenuPopup", [seconds](GameObject& root) {
        UiKit::Stretch(&root);
        auto* popup = root.AddComponent<NonogramMenuPopup>();
        const Engine::Ref<NonogramMenuPopup> ref(popup);
        auto* panel = UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, {860, 1180});
        UiKit::PopupFrame(panel);
        auto* ribbon = UiKit::Box("Ribbon", panel->transform(), {0.5f, 1}, {0, -30}, {620, 150});
        UiKit::Ribbon(ribbon);
        auto* title = UiKit::Label(ribbon->transform(), "<b>" + NText(Localization::NonogramMenuPopup::Title_Pause) + "</b>", 54,
                                   Palette::Cream(), {60, 26});
        title->gameObject()->rectTransform()->SetAnchoredPosition({0, 12});
        Engine::Transform* p = panel->transform();
        popup->_bgmToggle = ToggleRow(p, "BgmToggle", -250, NText(Localization::SettingsPopup::Sound_Bgm_Label), "icon_music_on", "icon_music_off");
        popup->_sfxToggle = ToggleRow(p, "SfxToggle", -400, NText(Localization::SettingsPopup::Sound_Sfx_Label), "icon_sound_on", "icon_sound_off");
        // Shares y = -550 with the cross-key row below. They do not overlap on screen because
        // Start hides the vibration row; showing it again would need a new position for one of
        // them.
        popup->_vibrationToggle = ToggleRow(p, "VibrationToggle", -550,
                                            NText(Localization::NonogramMenuPopup::Label_Vibration), "icon_vibration",
                                            "icon_vibration");
        popup->_crossKeyToggle = ToggleRow(p, "CrossKeyToggle", -550,
                                           NText(Localization::NonogramMenuPopup::Label_CrossControl), "icon_crosskey",
                                           "icon_crosskey");
        // Reset and exit sit at -175 and 175, each 320 wide: a gap of 30 and a total of 670, the
        // width of the continue button.
        auto* reset = UiKit::MakeButton("ResetButton", p, {0.5f, 0}, {-175, 330}, {320, 130}, Palette::Peach(), "", nullptr,
                                        GameUIBase::ButtonSize::Medium);
        UiKit::Icon(UiKit::Box("Icon", reset->transform(), {0.5f, 0.5f}, {0, 4}, {84, 84}), "icon_replay");
        reset->onClick.AddListener([ref] {
            if (ref) ref->HandleOnClickReset();
        });
        auto* exit = UiKit::MakeButton("ExitButton", p, {0.5f, 0}, {175, 330}, {320, 130}, Palette::Rose(), "", nullptr,
                                       GameUIBase::ButtonSize::Medium);
        popup->_exitButton = UiKit::Icon(UiKit::Box("Icon", exit->transform(), {0.5f, 0.5f}, {0, 4}, {84, 84}), "icon_exit");
        // Loaded here but shown only if Start finds a replay begun from the gallery.
        popup->_exitButtonSpriteForGallery = UiKit::Sprite("icon_gallery");
        exit->onClick.AddListener([ref] {
            if (ref) ref->HandleOnClickExit();
        });
        auto* resume = UiKit::MakeButton("ContinueButton", p, {0.5f, 0}, {0, 150}, {670, 140}, Palette::Sage(),
                                         "<b>" + NText(Localization::NonogramMenuPopup::Button_ContinueGame) + "</b>");
        // No listener is added to this button; closing is left to the component.
        resume->gameObject()->AddComponent<Framework::PopupCloseButton>();

        auto* config = root.AddComponent<Framework::PopupConfigProvider>();
        config->IsTouchBlockVisible = true;
        config->CloseOnBackKey = true;
        auto* canvasGroup = root.AddComponent<Engine::CanvasGroup>();
        auto* exitTween = root.AddComponent<Framework::PopupTweenExit>();
        exitTween->_panel = panel->transform();
        exitTween->_canvasGroup = canvasGroup;
        exitTween->Duration = seconds;
        // Destroying the popup on exit triggers OnDestroy and ends the wait in TryOpenPopupAsync.
        exitTween->DestroyOnExit = true;
        auto* sfx = root.AddComponent<Framework::PopupSfxPlayBehaviour>();
        sfx->_open = "Sfx_PopupOpen";
        sfx->_close = "Sfx_PopupClose";
        // Lists the popup as an injection target, which is how Inject receives the delegate
        // argument given to OpenAsync.
        root.AddComponent<Framework::InjectTargetList>()->Targets = {popup};
    });
}

// The key must match the one MenuOpenManager opens. The builder runs later, so it keeps its own
// copy of seconds, the length of the exit tween.
void NonogramMenuPopup::Register(float seconds) {
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(
        "NonogramMenuPopup", [seconds] { return std::make_shared<Engine::Prefab>(CreatePrefab(seconds)); });
}

}  // namespace GameFeature::NonogramGame
