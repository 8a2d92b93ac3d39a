#pragma once
// The HUD button that shows the current quest (a mission to accept, a mission in
// progress with its progress, or a new cat to meet) with its message bubble. A message
// popped while pops are blocked (scripted sequences) is shown on the first frame after
// the block is lifted.
#include <optional>
#include <string>

#include "GameBase/CatType.h"
#include "GameBase/MissionProgressSummary.h"
#include "engine/Scene/Component.h"
#include "engine/UI/UIEvent.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace GameUIBase {

class QuestCell : public Engine::Component {
public:
    Engine::GameObject* _iconMissionAccept = nullptr;
    Engine::GameObject* _iconMission = nullptr;
    Engine::GameObject* _iconNewCat = nullptr;
    Engine::Image* _inner = nullptr;
    Engine::GameObject* _messageBubble = nullptr;
    Engine::Text* _messageText = nullptr;
    Engine::GameObject* _progressContainer = nullptr;
    Engine::Text* _progressText = nullptr;
    Engine::GameObject* _highlightEffect = nullptr;
    Engine::GameObject* _fulfilledBadge = nullptr;

    Engine::UIEvent<> OnClickActionButton;

    void ShowMissionAccept();
    void ShowMission(GameBase::CatType cat, GameBase::MissionProgressSummary summary, bool forcePop);
    void ShowNewCat();
    // Only after ShowMission: one more toward the target.
    void IncreaseMissionProgressWithAnimation();
    void PopMessage(const std::string& text);
    void PopMessage();
    void HideMessageBubble();
    void SetMessagePopBlock(bool blocked);
    void HandleOnClickCell();

    bool MessagePopReserved() const { return _messagePopReserved; }

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowIcon(Engine::GameObject* icon);
    void SetInner(int r, int g, int b);
    void SetFulfilled(bool fulfilled);

    GameBase::CatType _missionInProgress_CatType = GameBase::CatType::Normal;
    std::optional<GameBase::MissionProgressSummary> _missionInProgress_MissionProgressSummary;
    bool _messagePopReserved = false;
    bool _messagePopBlocked = false;
};

}  // namespace GameUIBase
