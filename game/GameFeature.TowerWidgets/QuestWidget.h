#pragma once
// The HUD's quest widget: the current goal (a mission to accept, the mission in
// progress with how many of its interiors are owned, or the next cat to invite) in the
// quest cell, refreshed when a mission starts or completes or a cat moves in. A click
// opens the goal: the accept request, the mission information popup or the new-cat
// popup. The cell's message pops once per new goal and again on enable where the goal
// asks for it.
#include <cstdint>
#include <memory>
#include <optional>

#include "GameBase/QuestKey.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "BusHook.h"

namespace Engine {
class CanvasGroup;
}
namespace Framework {
class CommandSubscriber;
class GameObjectRegistry;
class PopupOpener;
class TransactionNotifier;
}
namespace GameBase {
class QuestWidgetDeactivateFlag;
}
namespace GameModels {
class UserData;
}
namespace GameServices {
class GameEventBus;
class QuestProvider;
class SessionStore;
}
namespace GameUIBase {
class QuestCell;
}
namespace GameUtils {
class MissionInfoPopupOpener;
}

namespace GameFeature::TowerWidgets {

class QuestWidget final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* NewCatPopupAddress = "NewCatPopup";

    // Set on the template.
    Engine::CanvasGroup* _canvasGroup = nullptr;
    GameUIBase::QuestCell* _cell = nullptr;

    void Inject(Engine::InjectContext& context) override;
    ~QuestWidget() override;

    void Refresh(bool init);
    bool ShouldPopMessageAfterEnable();
    void PopMessage();
    void HideMessageBubble();
    void SetMessagePopBlock(bool blocked);
    void HandleOnClickCell();

    const std::optional<GameBase::QuestKey>& QuestKey() const { return _questKey; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameServices::QuestProvider> _questProvider;
    std::shared_ptr<Framework::TransactionNotifier> _transactionNotifier;
    std::shared_ptr<GameServices::GameEventBus> _gameEventBus;
    std::shared_ptr<GameServices::SessionStore> _sessionStore;
    std::shared_ptr<GameBase::QuestWidgetDeactivateFlag> _questWidgetDeactivateFlag;
    std::shared_ptr<Framework::PopupOpener> _popupOpener;
    std::shared_ptr<GameUtils::MissionInfoPopupOpener> _missionInfoPopupOpener;
    std::shared_ptr<Framework::GameObjectRegistry> _gameObjectRegistry;

    std::optional<GameBase::QuestKey> _questKey;
    std::shared_ptr<Framework::CommandSubscriber> _commandSubscriber;
    BusHook _onQuestChecked;
    std::int32_t _lastNonogramStartCountForNewCat = 0;
    bool _connected = false;
};

}  // namespace GameFeature::TowerWidgets
