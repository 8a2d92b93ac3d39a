#pragma once
// What the settings feature needs of the game, and the seams of the screens that a
// later part of the game supplies (each with a harmless default).
#include <memory>
#include <string>

#include "engine/Core/Math.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class GameObject;
}
namespace GameModels {
class UserData;
}

namespace GameFeature::Settings {

class ISettingsServant {
public:
    virtual ~ISettingsServant() = default;
    // Signs in to the games service (prompt allowed); true when signed in, in which
    // case the cloud copy of the save is enabled.
    virtual Engine::Task<bool> ConnectToGamesServiceAsync() = 0;
    // Signs out and disables the cloud copy.
    virtual void DisconnectFromGamesService() = 0;
    virtual bool HasReceivedCommunityVisitReward() = 0;
    // Pays the one-time community reward with its earn effect starting at the target
    // (detached).
    virtual void ClaimCommunityVisitRewardAsync(Engine::GameObject* target) = 0;
};

// The pencil earn effect that flies to the HUD. The currency widgets own the real one;
// without it nothing flies (the pencils are in the record all the same).
class IPencilEarnEffect {
public:
    virtual ~IPencilEarnEffect() = default;
    virtual void PlayPencilEarn(int amount, Engine::Vector3 worldFrom, float moveDelay) = 0;
};

// The support screens reached from the settings popup: the help mail with the
// support upload and the save history. Their screens come with a later part of the
// game; the default only logs that they are not available.
class ISettingsSupportScreens {
public:
    virtual ~ISettingsSupportScreens() = default;
    virtual void SendHelpMail(const GameModels::UserData& userData);
    virtual void OpenSaveHistory();
};

// The pages the licence and community buttons open (the maker's pages; https only).
struct SettingsLinks {
    std::string CommunityUrl = "https://zelmora.example/community";
    std::string OpenSourceLicenseUrl = "https://zelmora.example/licenses";
};

}  // namespace GameFeature::Settings
