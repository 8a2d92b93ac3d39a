#pragma once
// The tower's settings, achievement and album screens: their templates registered with
// the tower's popup system, their servants bound, the achievement watch and toasts run
// for the life of the scene, and the settings popup's help mail and save history
// handed to their screens. The HUD buttons that open them get their controllers
// through TowerWidgetsHooks (set by TowerScenes::Register).
#include <memory>
#include <string>

#include "Core/DebugLogger.h"
#include "GameFeature.Settings/ISettingsServant.h"
#include "GameFeature.TowerWidgets/TowerWidgetsHooks.h"
#include "engine/DI/Lifecycle.h"

namespace Engine {
class DiContainer;
class GameObject;
}
namespace Framework {
class GlobalPopupOpener;
class SystemContainer;
class TransactionNotifier;
}
namespace GameFeature::Achievement {
class AchievementChecker;
class AchievementFulfillCheckDaemon;
class AchievementToastDaemon;
class AchievementToastLock;
class FulfilledAchievementStorage;
}
namespace GameFeature::SaveHistory {
class ISaveHistoryServant;
}

namespace TowerScene {

class TowerCollectionFeatures {
public:
    // Called by TowerSceneInstaller: templates, servants and the achievement daemons.
    static void Install(Engine::DiContainer& container);
    // The support upload's settings and the recovery download's address, from
    // "support.json" in the data folder; without the file both stay off.
    static void LoadServiceSettings(const std::string& dataFolder);
    // Puts the feature controllers on the HUD's buttons; false for a button it does not know.
    static bool AttachHudButton(GameFeature::TowerWidgets::HudButton which, Engine::GameObject* target, Engine::GameObject* button,
                                Engine::GameObject* badge);
};

// The fulfilment watch and the toasts, made when the scene's container is finalised
// and disposed with it.
class AchievementDaemons final : public Engine::IInitializable, public Engine::IDisposable {
public:
    explicit AchievementDaemons(Engine::InjectContext& context);
    ~AchievementDaemons() override;
    void Initialize() override;
    void Dispose() override;

    GameFeature::Achievement::AchievementToastDaemon* Toasts() const { return _toasts.get(); }

private:
    std::shared_ptr<GameFeature::Achievement::AchievementChecker> _checker;
    std::shared_ptr<GameFeature::Achievement::FulfilledAchievementStorage> _storage;
    std::shared_ptr<GameFeature::Achievement::AchievementToastLock> _lock;
    std::shared_ptr<Framework::TransactionNotifier> _notifier;
    std::shared_ptr<GameModels::UserData> _userData;
    std::unique_ptr<GameFeature::Achievement::AchievementFulfillCheckDaemon> _watch;
    std::shared_ptr<GameFeature::Achievement::AchievementToastDaemon> _toasts;
};

// The settings popup's help mail (consent, upload, mail) and save history.
class TowerSettingsSupportScreens final : public GameFeature::Settings::ISettingsSupportScreens {
public:
    static inline const Core::DebugLogger Logger{"TowerSettingsSupportScreens"};
    TowerSettingsSupportScreens(std::shared_ptr<Framework::SystemContainer> system, std::shared_ptr<GameModels::UserData> userData,
                                std::shared_ptr<GameFeature::SaveHistory::ISaveHistoryServant> saveHistoryServant);
    void SendHelpMail(const GameModels::UserData& userData) override;
    void OpenSaveHistory() override;

private:
    std::weak_ptr<Framework::SystemContainer> _system;
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameFeature::SaveHistory::ISaveHistoryServant> _saveHistoryServant;
};

}  // namespace TowerScene
