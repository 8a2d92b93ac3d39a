/*
 * Wires the settings popup to the services behind it: sound, haptics, the games service, links and
 * the support screens. Inject collects the services, Start runs SetUp once, and SetUp shows the
 * stored state on each control that the template supplied and installs the handlers of the
 * switches. A switch reports the wanted state and changes its look when it is confirmed: at once
 * for sound and haptics, after the answer for signing in.
 */
#include "GameFeature.Settings/SettingsPopup.h"

#include <string>

#include "FrameworkScene/Audio/AudioMaster.h"
#include "FrameworkScene/Audio/Taptic.h"
#include "GameBase/FlagKey.h"
#include "GameModels/UserData.h"
#include "GameServices/SessionStore.h"
#include "GameServices/SocialPlatformManager.h"
#include "GameServices/VersionConfig.h"
#include "GameServicesScene/EventLoggers.h"
#include "Localization/GameLanguage.h"
#include "Localization/LangPackCache.h"
#include "engine/DI/DiContainer.h"
#include "engine/Platform/LinkOpener.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Text.h"

namespace GameFeature::Settings {

// The user data, session store and servant are required, while the support screens and the social
// platform may be missing and have fallbacks where they are used. The logger is made last because
// its fallback needs the user data.
void SettingsPopup::Inject(Engine::InjectContext& context) {
    _userData = context.Resolve<GameModels::UserData>();
    _sessionStore = context.Resolve<GameServices::SessionStore>();
    _servant = context.Resolve<ISettingsServant>();
    _supportScreens = context.TryResolve<ISettingsSupportScreens>();
    _socialPlatform = context.TryResolve<GameServices::GamesServiceSocialPlatformManager>();
    _eventLogger = context.TryResolve<GameServicesScene::SettingsEventLogger>();
    if (!_eventLogger) _eventLogger = std::make_shared<GameServicesScene::SettingsEventLogger>(_userData);
}

void SettingsPopup::Start() { SetUp(); }

void SettingsPopup::RefreshLanguageText() {
    if (_languageText) {
        _languageText->SetText(std::string(Localization::GameLanguageUtils::GetName(Localization::LangPackCache::Language())));
    }
}

void SettingsPopup::SetUp() {
    // A second call returns here, so the opening is logged once and the handlers are not installed
    // again.
    if (_isSetUp) return;
    _isSetUp = true;
    if (_eventLogger) _eventLogger->LogPopupOpen();
    RefreshLanguageText();

    // Each switch stores the player's choice and then shows it.
    if (_bgmButton) {
        // The setting stored is muted while the switch shows on, so the value is inverted both
        // ways: switching off passes false and stores muted as true.
        _bgmButton->SetState(!Framework::AudioMaster::BgmMuted());
        _bgmButton->OnClick = [](bool shouldOn, IToggleConfirmReceiver& receiver) {
            Framework::AudioMaster::SetBgmMuted(!shouldOn);
            receiver.Confirm(shouldOn);
        };
    }
    if (_sfxButton) {
        _sfxButton->SetState(!Framework::AudioMaster::SfxMuted());
        _sfxButton->OnClick = [](bool shouldOn, IToggleConfirmReceiver& receiver) {
            Framework::AudioMaster::SetSfxMuted(!shouldOn);
            receiver.Confirm(shouldOn);
        };
    }
    if (_hapticButton) {
        _hapticButton->SetState(Framework::Taptic::Enabled());
        _hapticButton->OnClick = [](bool shouldOn, IToggleConfirmReceiver& receiver) {
            Framework::Taptic::SetEnabled(shouldOn);
            // A switch turned on answers with a tap of its own.
            if (shouldOn) Framework::Taptic::Selection();
            receiver.Confirm(shouldOn);
        };
    }

    // The bubble needs both an active reward in the session and a player who has not received it
    // yet.
    const bool offered = _sessionStore && _sessionStore->CommunityVisitRewardActive &&
                         _userData->FlagList->IsOff(GameBase::FlagKey::VisitCommunityRewardReceived);
    if (_visitCommunityRewardBubble) _visitCommunityRewardBubble->SetActive(offered);

    if (_connectToGPGS) {
        // The injected manager goes first, then the provider's instance. With neither, the switch
        // starts as off.
        const auto& social = _socialPlatform ? _socialPlatform : GameServices::SocialPlatformProvider::Instance();
        _connectToGPGS->SetState(social && social->IsAuthenticated());
        const Engine::Ref<SettingsPopup> self(this);
        _connectToGPGS->OnClick = [self](bool shouldOn, IToggleConfirmReceiver& receiver) {
            if (self) self->HandleOnClickConnectToGPGS(shouldOn, receiver);
        };
    }

    if (_versionText) _versionText->SetText("Version: " + GameServices::AppVersion::Current());
    if (_idText) _idText->SetText("ID: " + std::to_string(_userData->SaveId));
}

void SettingsPopup::HandleOnClickConnectToGPGS(bool shouldOn, IToggleConfirmReceiver& receiver) {
    if (_eventLogger) _eventLogger->LogGPGSConnectTried();
    if (!shouldOn) {
        // Not confirmed: the switch shows the signed-in look until the popup opens again.
        _servant->DisconnectFromGamesService();
        return;
    }
    // The popup may close while the sign-in is running, so the task gets its own shared pointers
    // and a Ref to the switch and does not touch this object.
    const Engine::Ref<ToggleButton> toggle(_connectToGPGS);
    auto logger = _eventLogger;
    auto servant = _servant;
    // The lambda takes parameters instead of captures. Parameters are kept in the coroutine's
    // frame, whereas captures live in the lambda object, which is destroyed at the end of this
    // statement while the task may still be waiting.
    [](std::shared_ptr<ISettingsServant> servant, std::shared_ptr<GameServicesScene::SettingsEventLogger> logger,
       Engine::Ref<ToggleButton> toggle) -> Engine::Task<void> {
        bool success = false;
        // An exception counts as a failed sign-in: it is logged, success stays false, and the
        // result still reaches the event log.
        try {
            success = co_await servant->ConnectToGamesServiceAsync();
        } catch (const std::exception& e) {
            Core::DebugLogger("SettingsPopup").Exception(e);
        }
        if (logger) logger->LogGPGSConnectFinished(success);
        if (success && toggle) toggle->Confirm(true);
    }(servant, logger, toggle)
        .Forget();
    (void)receiver;  // the answer arrives later; the switch itself is confirmed then
}

void SettingsPopup::HandleOnClickVisitCommunity() {
    if (!Engine::LinkOpener::Open(_links.CommunityUrl)) {
        Core::DebugLogger("SettingsPopup").Warning("the community page could not be opened");
    }
    bool rewardClaimed = false;
    if (_visitCommunityRewardBubble && _visitCommunityRewardBubble->activeSelf() &&
        !_servant->HasReceivedCommunityVisitReward()) {
        // Hidden before the claim, so that a second click finds the bubble inactive and does not
        // claim again while the detached payment is still running.
        _visitCommunityRewardBubble->SetActive(false);
        _servant->ClaimCommunityVisitRewardAsync(_visitCommunityButton.get());
        rewardClaimed = true;
    }
    if (_eventLogger) _eventLogger->LogCommunityVisitClicked(rewardClaimed);
}

void SettingsPopup::HandleOnClickHelp() {
    if (_eventLogger) _eventLogger->LogClickHelp(Localization::LangPackCache::Language());
    // Without supplied screens a temporary of the base class answers, whose default only logs.
    // OpenSaveHistory below falls back in the same way.
    if (_supportScreens) _supportScreens->SendHelpMail(*_userData);
    else ISettingsSupportScreens().SendHelpMail(*_userData);
}

void SettingsPopup::HandleOnClickLicense() {
    if (!Engine::LinkOpener::Open(_links.OpenSourceLicenseUrl)) {
        Core::DebugLogger("SettingsPopup").Warning("the licence page could not be opened");
    }
}

void SettingsPopup::HandleOnClickSaveHistory() {
    if (_supportScreens) _supportScreens->OpenSaveHistory();
    else ISettingsSupportScreens().OpenSaveHistory();
}

}  // namespace GameFeature::Settings
