#pragma once
// The settings feature's servant on the desktop: the games-service sign-in of the
// platform (the local stand-in that can be switched), the cloud copy's provider that
// sign-in enables and sign-out purges, and the community reward paid through the
// transactor.
#include <memory>

#include "Core/DebugLogger.h"
#include "GameFeature.Settings/ISettingsServant.h"

namespace GameBase {
class PencilUpdateFlag;
}
namespace GameServices {
class GamesServiceSocialPlatformManager;
class ICloudSaveManager;
class SessionStore;
class Transactor;
}  // namespace GameServices

namespace GameFeature::Settings {

class SettingsServant final : public ISettingsServant, public std::enable_shared_from_this<SettingsServant> {
public:
    static inline const Core::DebugLogger Logger{"SettingsServant"};

    struct Services {
        std::shared_ptr<GameServices::SessionStore> SessionStore;
        std::shared_ptr<GameModels::UserData> UserData;
        std::shared_ptr<GameServices::Transactor> Transactor;
        std::shared_ptr<GameBase::PencilUpdateFlag> PencilUpdateFlag;
        // Optional: without them sign-in only reports the platform's answer.
        std::shared_ptr<GameServices::GamesServiceSocialPlatformManager> SocialPlatform;
        std::shared_ptr<GameServices::ICloudSaveManager> CloudSaveManager;
        // Optional: without it no effect flies.
        std::shared_ptr<IPencilEarnEffect> EarnEffect;
    };
    explicit SettingsServant(Services services);

    Engine::Task<bool> ConnectToGamesServiceAsync() override;
    void DisconnectFromGamesService() override;
    bool HasReceivedCommunityVisitReward() override;
    // A reward already in the record, or a transaction that cannot begin, pays nothing
    // and shows no effect.
    void ClaimCommunityVisitRewardAsync(Engine::GameObject* target) override;
    // The same as an awaitable: true when the reward was paid.
    Engine::Task<bool> ClaimCommunityVisitRewardTask(Engine::Vector3 from);

private:
    Services _s;
};

}  // namespace GameFeature::Settings
