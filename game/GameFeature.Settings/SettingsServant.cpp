/*
 * Signs the player in to and out of the platform's games service and pays the one-time reward for
 * visiting the community page. Signing in restarts the cloud copy's provider and signing out
 * purges it, both through one helper that yields null when no such provider is in use. A reward
 * claim first ends the session's offer, then checks the record, runs the transaction and plays the
 * sound and the pencil effect after a short wait. The optional services are tested for null where
 * they are used; the session store, user data and transactor must be present.
 */
#include "GameFeature.Settings/SettingsServant.h"

#include <optional>

#include "FrameworkScene/SfxPlayer.h"
#include "GameBase/Config.h"
#include "GameBase/FlagKey.h"
#include "GameBase/PencilUpdateFlag.h"
#include "GameModels/UserData.h"
#include "GameServices/ICloudSaveManager.h"
#include "GameServices/SavedGameCloudStorageProvider.h"
#include "GameServices/SessionStore.h"
#include "GameServices/SocialPlatformManager.h"
#include "GameServices/Transactor.h"
#include "engine/Platform/GamesSignIn.h"
#include "engine/Scene/GameObject.h"
#include "engine/Tasks/FrameWaits.h"

namespace GameFeature::Settings {

namespace {

std::shared_ptr<GameServices::SavedGameCloudStorageProvider> CloudProvider(
    const std::shared_ptr<GameServices::ICloudSaveManager>& manager) {
    if (!manager) return nullptr;
    // A provider of another type casts to null, so callers treat it just like a missing manager.
    return std::dynamic_pointer_cast<GameServices::SavedGameCloudStorageProvider>(manager->Provider());
}

}  // namespace

void ISettingsSupportScreens::SendHelpMail(const GameModels::UserData&) {
    Core::DebugLogger("SettingsSupportScreens").Info("the help mail is not available in this build");
}

void ISettingsSupportScreens::OpenSaveHistory() {
    Core::DebugLogger("SettingsSupportScreens").Info("the save history is not available in this build");
}

SettingsServant::SettingsServant(Services services) : _s(std::move(services)) {}

Engine::Task<bool> SettingsServant::ConnectToGamesServiceAsync() {
    if (!_s.SocialPlatform) co_return false;
    // Holds the servant across the wait, which needs it to be owned by a shared_ptr.
    auto self = shared_from_this();
    const bool success = co_await _s.SocialPlatform->AuthenticateAsync(1);
    // The provider restarts its connection so that the cloud copy is written again.
    if (success) {
        if (auto provider = CloudProvider(self->_s.CloudSaveManager)) provider->ForceInitialize();
    }
    co_return success;
}

void SettingsServant::DisconnectFromGamesService() {
    if (_s.SocialPlatform) {
        if (auto local = std::dynamic_pointer_cast<Engine::LocalGamesSignIn>(_s.SocialPlatform->SignIn())) {
            local->SetSignedIn(false);
        } else {
            Logger.Warning("this games service cannot be signed out from the game");
        }
    }
    // Runs even when there is no games service or its sign-out was refused above.
    if (auto provider = CloudProvider(_s.CloudSaveManager)) provider->Purge();
}

bool SettingsServant::HasReceivedCommunityVisitReward() {
    return _s.UserData->FlagList->IsOn(GameBase::FlagKey::VisitCommunityRewardReceived);
}

void SettingsServant::ClaimCommunityVisitRewardAsync(Engine::GameObject* target) {
    // The position is read now, because the clicked object may be destroyed before the effect
    // starts. A null target gives the default Vector3.
    const Engine::Vector3 from = target ? target->transform()->position() : Engine::Vector3{};
    ClaimCommunityVisitRewardTask(from).Forget();
}

Engine::Task<bool> SettingsServant::ClaimCommunityVisitRewardTask(Engine::Vector3 from) {
    auto self = shared_from_this();
    // Cleared before the checks, so the offer ends even if nothing is paid; the HUD badge watches
    // this flag and leaves once it is false.
    _s.SessionStore->CommunityVisitRewardActive = false;
    if (HasReceivedCommunityVisitReward()) {
        Logger.Info("the community reward was received already");
        co_return false;
    }
    // The pencil display stays still until the effect has counted the pencils in.
    std::optional<GameBase::PencilUpdatePauseScope> pause;
    // Taken before the transaction changes the pencils, and held by the coroutine until it
    // returns, on the refused path too.
    if (_s.PencilUpdateFlag) pause.emplace(_s.PencilUpdateFlag->Pause());
    // A refused transaction pays nothing, so nothing may look paid either.
    if (!_s.Transactor->ExecuteVisitCommunityClaimReward()) {
        Logger.Warning("the community reward could not be paid: another transaction is open");
        co_return false;
    }
    co_await Engine::Delay(0.2);
    Framework::SfxPlayer::SafePlay("Sfx_PurchaseSuccess");
    if (self->_s.EarnEffect) {
        self->_s.EarnEffect->PlayPencilEarn(static_cast<int>(GameBase::Config::VisitCommunityReward.Raw()), from, 0.2f);
    }
    co_return true;
}

}  // namespace GameFeature::Settings
