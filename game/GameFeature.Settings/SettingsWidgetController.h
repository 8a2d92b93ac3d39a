#pragma once
// The badge of the HUD settings button that advertises the community reward. Once the
// pencil store has been opened and while the reward was never received, enabling the
// button with fewer than 3 pencils offers the reward for the rest of the run (the
// session's CommunityVisitRewardActive) and shows the badge; when the offer is taken
// the badge hides and the controller removes itself.
#include <memory>

#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace GameModels {
class UserData;
}
namespace GameServices {
class SessionStore;
}

namespace GameFeature::Settings {

class SettingsWidgetController final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "SettingsWidgetController";
    static constexpr int OfferBelowPencils = 3;

    // Set on the template.
    Engine::Ref<Engine::GameObject> _notiBadge;
    // Injected.
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameServices::SessionStore> _sessionStore;

    void Inject(Engine::InjectContext& context) override;
    bool IsRemoved() const { return _removed; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Remove();
    bool _removed = false;
    bool _watching = false;
};

}  // namespace GameFeature::Settings
