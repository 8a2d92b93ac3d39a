#pragma once
// The HUD button of the developers' letter. Hidden when made, and gone for good once
// the record holds the letter's reward. When enabled it shows with its badge only for
// a player with no pencils left who has completed at least
// DevelopersLetter_ShowMissionCompleteCount missions; once shown it stays for the
// scene. The badge goes as soon as the reward's flag is set.
#include <memory>

#include "Framework/CallbackChain.h"
#include "Framework/Command.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace Framework {
class TransactionNotifier;
}
namespace GameModels {
class UserData;
}

namespace GameFeature::DevelopersLetter {

class DevelopersLetterWidgetController final : public Engine::Component,
                                               public Engine::IInjectable,
                                               public Framework::ICommandReceiver {
public:
    static constexpr const char* TypeName = "DevelopersLetterWidgetController";

    // Set on the template (the controller sits on an object that stays enabled).
    Engine::Ref<Engine::GameObject> _target, _notiBadge;
    // Injected.
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<Framework::TransactionNotifier> _transactionNotifier;

    void Inject(Engine::InjectContext& context) override;
    void OnReceived(const Framework::Command& command) override;
    bool IsSubscribingCommand() const { return _isSubscribingCommand; }
    // Whether the record asks for the button: no pencils and enough completed missions.
    static bool ShouldShow(const GameModels::UserData& userData);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool _isSubscribingCommand = false;
};

}  // namespace GameFeature::DevelopersLetter
