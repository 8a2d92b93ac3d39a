#pragma once
// The stage of the Otherland entrance in the lobby and what the player can do with it.
//
// OtherlandEntranceStageManager: the stage (Hiding, Obstructing, Open) read from the
// record's OtherlandOpen flag, else from the per-save preference, and whether the stage
// can be advanced now (the Nerd cat's second mission completed for Hiding, six cats for
// Obstructing). While it cannot, it listens for the command that may change that and
// raises OnCanAdvance once it can.
//
// OtherlandEntranceNewMark: whether the entrance shows that it has something to offer
// (the indicator bubble and the entrance's eyes); suppressed while the entrance plays a
// stage change.
//
// OtherlandEntranceBubbleManager: the indicator bubble beside the right-hand bush.
#include <functional>
#include <memory>

#include "Core/DebugLogger.h"
#include "GameBase/OtherlandEntranceStage.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class GameObject;
class InjectContext;
class Transform;
}  // namespace Engine
namespace Framework {
class TransactionNotifier;
}
namespace GameModels {
class UserData;
class UserPref;
}  // namespace GameModels
namespace GameServices {
class Transactor;
}

namespace GameFeature::Otherland {

class OtherlandEntranceStageManager {
public:
    static inline const Core::DebugLogger Logger{"OtherlandEntranceStageManager"};

    OtherlandEntranceStageManager(std::shared_ptr<GameModels::UserData> userData, std::shared_ptr<GameModels::UserPref> userPref,
                                  std::shared_ptr<GameServices::Transactor> transactor,
                                  std::shared_ptr<Framework::TransactionNotifier> notifier);
    explicit OtherlandEntranceStageManager(Engine::InjectContext& context);
    ~OtherlandEntranceStageManager();
    OtherlandEntranceStageManager(const OtherlandEntranceStageManager&) = delete;
    OtherlandEntranceStageManager& operator=(const OtherlandEntranceStageManager&) = delete;

    GameBase::OtherlandEntranceStage Stage() const { return _stage; }
    bool CanAdvance_Hiding() const { return _canAdvanceHiding; }
    bool CanAdvance_Obstructing() const { return _canAdvanceObstructing; }
    // Open never advances; a value outside the three stages throws (naming "stage").
    bool CanAdvance(GameBase::OtherlandEntranceStage stage) const;
    bool CanAdvanceAny() const { return _canAdvanceHiding || _canAdvanceObstructing; }

    // Hiding to Obstructing: only the preference changes.
    void TransactEntranceStageToObstructing();
    // Obstructing to Open: the opening transaction sets the record's flag; the stage and
    // its preference follow only when the transaction went through. False when refused
    // (the entrance stays Obstructing and can be advanced again).
    bool TransactEntranceStageToOpen();

    // Raised with the stage that became advanceable.
    std::function<void(GameBase::OtherlandEntranceStage)> OnCanAdvance;

private:
    void Construct();
    void ListenForMissionComplete();
    void ListenForCatAdd();
    void StopListening();
    bool ComputeHiding() const;
    bool ComputeObstructing() const;

    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameModels::UserPref> _userPref;
    std::shared_ptr<GameServices::Transactor> _transactor;
    std::shared_ptr<Framework::TransactionNotifier> _notifier;
    GameBase::OtherlandEntranceStage _stage = GameBase::OtherlandEntranceStage::Hiding;
    bool _canAdvanceHiding = false;
    bool _canAdvanceObstructing = false;
    bool _listensMission = false;
    bool _listensCat = false;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

class OtherlandEntranceNewMark {
public:
    OtherlandEntranceNewMark(std::shared_ptr<GameModels::UserData> userData,
                             std::shared_ptr<OtherlandEntranceStageManager> stageManager,
                             std::shared_ptr<Framework::TransactionNotifier> notifier);
    explicit OtherlandEntranceNewMark(Engine::InjectContext& context);
    ~OtherlandEntranceNewMark();
    OtherlandEntranceNewMark(const OtherlandEntranceNewMark&) = delete;
    OtherlandEntranceNewMark& operator=(const OtherlandEntranceNewMark&) = delete;

    const Engine::ReadOnlyReactiveProperty<bool>& Value() const { return _value; }
    explicit operator bool() const { return _value.Value(); }
    bool RealValue() const { return _realValue; }

    void Set();
    void Unset();
    void Reset();
    void Suppress();
    void Unsuppress();

private:
    void Construct();

    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<OtherlandEntranceStageManager> _stageManager;
    std::shared_ptr<Framework::TransactionNotifier> _notifier;
    Engine::ReactiveProperty<bool> _value{false};
    bool _realValue = false;
    bool _suppress = false;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

class OtherlandEntranceBubbleManager {
public:
    // The container's first child is the bubble; its first tap handler raises OnTap.
    explicit OtherlandEntranceBubbleManager(Engine::Transform* bubbleContainer);

    // Shows the container with the bubble at the stage's offset; another stage value
    // throws (naming "stage").
    void ShowBubble(GameBase::OtherlandEntranceStage stage);
    void HideBubble();
    bool IsShown() const;
    Engine::GameObject* Bubble() const { return _bubble.get(); }

    std::function<void(Engine::GameObject*)> OnTap;

private:
    Engine::Ref<Engine::GameObject> _bubbleContainer;
    Engine::Ref<Engine::GameObject> _bubble;
};

}  // namespace GameFeature::Otherland
