#pragma once
// The achievement popup ("AchievementPopup"): every shown achievement as a stamp card
// in a recycling list, the stamps earned out of all stamps in the header, and the
// claims: a reached stage is claimed through the transactor (nothing happens when the
// transaction cannot begin), stamped, and paid with its earn effect.
#include <functional>
#include <memory>
#include <vector>

#include "CoreScene/IListViewItemFactory.h"
#include "GameBase/AchievementKey.h"
#include "GameData/AchievementTable.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"

namespace Core {
class ListView;
}
namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine
namespace Framework {
class InputLock;
}
namespace GameBase {
class PencilUpdateFlag;
}
namespace GameModels {
class AchievementModel;
class UserData;
}  // namespace GameModels
namespace GameServices {
class Transactor;
}

namespace GameFeature::Achievement {

class AchievementChecker;
class AchievementCardThemeTable;
class FulfilledAchievementStorage;
struct AchievementCardTheme;

// The earn effects that fly to the HUD. The currency widgets own the real ones; without
// them nothing flies (the reward is in the record all the same).
class IAchievementEarnEffect {
public:
    virtual ~IAchievementEarnEffect() = default;
    virtual void PlayGoldEarn(int amount, Engine::Vector3 worldFrom, float moveDelay) = 0;
    virtual void PlayPencilEarn(int amount, Engine::Vector3 worldFrom, float moveDelay) = 0;
};

class AchievementCard final : public Engine::Component {
public:
    static constexpr const char* TypeName = "AchievementCard";
    static constexpr float Height = 360;
    static constexpr float CellY = 0, ProgressBarWidth = 588, ProgressBarHeight = 42;

    // Set on the template.
    Engine::Ref<Engine::Text> _titleText, _conditionDescText, _progressText;
    Engine::Ref<Engine::Image> _cardImage, _progressSlotImage, _progressBar, _progressCellArrow;
    Engine::Ref<Engine::GameObject> _progressOnGoingContainer, _progressCompletedContainer;
    Engine::Ref<Engine::GameObject> _rewardGold, _rewardPencil, _claimRewardButton, _completedRibbon;
    Engine::Ref<Engine::GameObject> _lockedLayer, _lockedBubble;
    std::vector<Engine::Ref<Engine::Image>> _cells, _cellIcons, _stamps;  // five each
    std::shared_ptr<const AchievementCardThemeTable> _cardThemeTable;
    std::shared_ptr<Framework::InputLock> _inputLock;
    // The stamp pressed on a claim (an AchievementStampEffect), made under the popup
    // (_stampEffectParent, given when the popup makes the card) so that it stays whole
    // while the list scrolls.
    Engine::Prefab _stampEffectTemplate;
    Engine::Ref<Engine::Transform> _stampEffectParent;

    std::function<void(AchievementCard&, GameBase::AchievementKey, GameBase::AchievementStage)> OnClaimReward;

    void LoadContents(const GameData::AchievementInfo& row, GameBase::AchievementStage stage, int currentValue, bool unlocked);
    void RefreshTitleAndConditionDesc();
    void RefreshProgress();
    // The card's stamp for the stage, then the new stage's progress; the world position
    // of the reward icon to start the earn effect from.
    Engine::Task<Engine::Vector3> PlayClaimRewardAndAdvanceAsync(GameBase::AchievementStage newStage);
    void HandleOnClickClaimReward();
    void HandleOnClickLockedLayer();

    GameBase::AchievementKey Key() const { return _key; }
    GameBase::AchievementStage Stage() const { return _stage; }
    bool IsFiveStage() const { return _is5; }
    // The lean (degrees) and offset of a stamp: the same for the same key and stage.
    static std::pair<float, Engine::Vector2> StampTransform(GameBase::AchievementKey key, GameBase::AchievementStage stage);
    static Engine::Vector2 CellPosition(bool five, int index);

private:
    void LoadCells();
    void SetCellToCompleted(int stage);
    GameData::AchievementInfo _row;
    const AchievementCardTheme* _theme = nullptr;
    GameBase::AchievementKey _key{};
    GameBase::AchievementStage _stage{};
    int _currentValue = 0;
    bool _unlocked = true;
    bool _is5 = false;
};

class AchievementPopup final : public Engine::Component, public Engine::IInjectable, public Core::IListViewItemFactory {
public:
    static constexpr const char* TypeName = "AchievementPopup";

    // Set on the template.
    Engine::Ref<Engine::Text> _totalProgress;
    Engine::Ref<Core::ListView> _listView;
    std::function<AchievementCard*(Engine::RectTransform* parent)> _cardTemplate;

    // Injected (the earn effect is optional).
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<AchievementChecker> _checker;
    std::shared_ptr<FulfilledAchievementStorage> _storage;
    std::shared_ptr<GameServices::Transactor> _transactor;
    std::shared_ptr<GameBase::PencilUpdateFlag> _pencilUpdateFlag;
    std::shared_ptr<IAchievementEarnEffect> _earnEffect;

    void Inject(Engine::InjectContext& context) override;

    // The rows shown: hidden ones left out, in the popup's order.
    std::vector<GameData::AchievementInfo> BuildAchievementList() const;
    bool IsAchievementHidden(GameData::AchievementConditionType type) const;
    bool IsUnlocked(const GameData::AchievementInfo& row) const;
    void HandleOnClaimReward(AchievementCard& card, GameBase::AchievementKey key, GameBase::AchievementStage stage);

    const std::vector<GameData::AchievementInfo>& List() const { return _list; }
    int StampCount() const { return _stampCount; }
    int StampGot() const { return _stampGot; }

    Engine::Component* CreateNew(int index, Engine::Vector2 localPosition, Engine::RectTransform* parent) override;
    void Recycle(Engine::Component* view, int index) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshTotal();
    std::vector<GameData::AchievementInfo> _list;
    int _stampCount = 0, _stampGot = 0;
    std::string _totalStampCount;
};

// The HUD button: shown once an achievement is fulfilled or viewed; its badge while
// something is claimable, hidden by a tap on the button.
class AchievementWidgetController final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "AchievementWidgetController";
    Engine::Ref<Engine::GameObject> _container, _notiBadge;
    std::shared_ptr<FulfilledAchievementStorage> _storage;
    std::shared_ptr<GameModels::UserData> _userData;

    void Inject(Engine::InjectContext& context) override;
    // The button's tap.
    void HandleOnClick();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool AnyToShow() const;
    int _onSetId = 0;
    bool _started = false;
};

}  // namespace GameFeature::Achievement
