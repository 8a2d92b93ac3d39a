/*
 * Switches the gallery popup between its lobby and one theme's page and keeps the progress text in
 * step. Start picks the first page from the context's key; later a theme cell's click leads to the
 * inner page and SwitchToLobby leads back, with the back key taking the same way through Invoke.
 * ShowInner turns one page on as it turns the other off.
 */
#include "GameFeature.NonogramGallery/NonogramGalleryPresenter.h"

#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameFeature.NonogramGallery/NonogramGalleryContext.h"
#include "GameFeature.NonogramGallery/NonogramGalleryInnerPresenter.h"
#include "GameFeature.NonogramGallery/NonogramGalleryLobbyPresenter.h"
#include "GameFeature.NonogramGallery/NonogramGalleryRules.h"
#include "GameModels/UserData.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Text.h"

namespace GameFeature::NonogramGallery {

using namespace GameBase::Nonogram;

void NonogramGalleryPresenter::Inject(Engine::InjectContext& context) {
    if (!_userData) _userData = context.TryResolve<GameModels::UserData>();
}

void NonogramGalleryPresenter::OnEnable() {
    if (_context && _context->EventLogger) _context->EventLogger->LogPopupOpen();
    Boing();
    // Kept for SwitchToLobby, which puts this same text back after a theme's page has replaced it.
    // The stars are thus counted once per enable, not at each return.
    _lobbyProgressString = _userData ? NonogramGalleryRules::LobbyProgressText(*_userData) : "";
    if (_progressText) _progressText->SetText(_lobbyProgressString);
}

void NonogramGalleryPresenter::Start() {
    if (_context && _context->InitialThemeLevelKey) {
        const NonogramThemeLevelKey key = *_context->InitialThemeLevelKey;
        if (_inner) _inner->LoadContents(key.Theme, static_cast<int>(key.Level));
        ShowInner(true);
        if (_progressText && _userData) _progressText->SetText(NonogramGalleryRules::ThemeProgressText(*_userData, key.Theme));
    } else {
        if (_lobby) _lobby->LoadContents(FirstThemeKey);
        ShowInner(false);
    }
    if (_lobby) {
        // The lobby keeps this callback, so it holds a Ref and tests it: a click after the
        // presenter is gone does nothing.
        const Engine::Ref<NonogramGalleryPresenter> self(this);
        _lobby->OnClickThemeCell = [self](NonogramThemeKey theme) {
            if (self) self->HandleOnClickThemeCell(theme);
        };
    }
}

void NonogramGalleryPresenter::OnDisable() {
    if (_context && _context->EventLogger) _context->EventLogger->LogPopupClosed();
}

void NonogramGalleryPresenter::Boing() {
    if (!_curtain) return;
    // Page switches can follow each other within the 0.3 seconds of a punch. The old tween is
    // ended and the scale set back to one first, since a punch returns to the scale it began from
    // and would otherwise keep a leftover stretch.
    Engine::Tweens::Kill(_curtain, true);
    _curtain->SetLocalScale({1, 1, 1});
    Engine::DOPunchScale(*_curtain, {0.04f, -0.04f, 0}, 0.3f);
}

void NonogramGalleryPresenter::ShowInner(bool inner) {
    if (_inner) _inner->gameObject()->SetActive(inner);
    if (_lobby) _lobby->gameObject()->SetActive(!inner);
}

bool NonogramGalleryPresenter::IsInnerShown() const { return _inner && _inner->gameObject()->activeSelf(); }

void NonogramGalleryPresenter::HandleOnClickThemeCell(NonogramThemeKey theme) {
    if (_context && _context->EventLogger) _context->EventLogger->LogEnterInner(theme, NonogramThemeCollection::ToIndex(theme));
    Boing();
    if (_inner) _inner->LoadContents(theme, 1);
    ShowInner(true);
    if (_progressText && _userData) _progressText->SetText(NonogramGalleryRules::ThemeProgressText(*_userData, theme));
}

void NonogramGalleryPresenter::SwitchToLobby() {
    if (_context && _context->EventLogger && _inner) _context->EventLogger->LogExitInner(_inner->LoadedThemeKey());
    Boing();
    // Start loads only the page it shows, so a popup opened on a level gets here with an empty
    // lobby. It is then loaded at that level's theme.
    if (_lobby && !_lobby->IsContentsLoaded()) {
        const NonogramThemeKey theme = _context && _context->InitialThemeLevelKey ? _context->InitialThemeLevelKey->Theme : FirstThemeKey;
        // Loaded while active, so its rows wake at once.
        _lobby->gameObject()->SetActive(true);
        _lobby->LoadContents(theme);
    }
    ShowInner(false);
    if (_progressText) _progressText->SetText(_lobbyProgressString);
}

// True means the press was spent on leaving the inner page; on the lobby nothing changes and the
// result is false.
bool NonogramGalleryPresenter::Invoke() {
    if (!IsInnerShown()) return false;
    SwitchToLobby();
    return true;
}

}  // namespace GameFeature::NonogramGallery
