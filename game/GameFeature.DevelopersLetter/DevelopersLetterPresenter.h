#pragma once
// The developers' letter: two ruled pages (a line under every laid-out line of their
// paragraphs), switched by a page turn, and the one-time reward of
// DevelopersLetter_GoldReward gold and DevelopersLetter_PencilReward pencils claimed
// through one transaction. The claimed look (received group, "received" label, locked
// button) follows the record's flag. Closing the letter after the reward was claimed
// asks the store's review flow for its prompt, when the flow is prepared.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/DateTime.h"
#include "Core/DebugLogger.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"
#include "engine/Tween/Sequence.h"

namespace Engine {
class Button;
class Image;
class Prefab;
class RectTransform;
class Sprite;
class Text;
class Transform;
}  // namespace Engine
namespace Framework {
class InputLock;
}
namespace GameModels {
class UserData;
}
namespace GameServices {
class MoneyEarnEffect;
class Transactor;
}

namespace GameFeature::DevelopersLetter {

// The letter's analytics: its opening with the record's figures and its closing with
// the whole seconds it was open.
class DevelopersLetterEventLogger {
public:
    explicit DevelopersLetterEventLogger(std::shared_ptr<GameModels::UserData> userData = nullptr)
        : _userData(std::move(userData)) {}
    void LogPopupOpen() { LogPopupOpen(LocalNow()); }
    void LogPopupClosed() { LogPopupClosed(LocalNow()); }
    void LogPopupOpen(Core::DateTime now);
    void LogPopupClosed(Core::DateTime now);
    // Whole seconds between the two times, truncated (never below 0).
    static int ElapsedSeconds(Core::DateTime opened, Core::DateTime closed);
    const std::optional<Core::DateTime>& OpenTime() const { return _openTime; }

private:
    static Core::DateTime LocalNow();
    std::shared_ptr<GameModels::UserData> _userData;
    std::optional<Core::DateTime> _openTime;
};

class DevelopersLetterPresenter final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "DevelopersLetterPresenter";
    static inline const Core::DebugLogger _logger{"DevelopersLetterPresenter"};
    static constexpr float PageTurnSeconds = 0.5f;

    // Set on the template.
    Engine::Ref<Engine::RectTransform> _pageFront, _pageBack;
    Engine::Ref<Engine::Transform> _page1LineParent, _page2LineParent;
    std::shared_ptr<Engine::Prefab> _lineTemplate;
    std::vector<Engine::Ref<Engine::Text>> _page1Paragraphs, _page2Paragraphs;
    Engine::Ref<Engine::Text> _goldRewardText, _pencilRewardText;
    Engine::Ref<Engine::Transform> _goldEarnEffectAnchor, _pencilEarnEffectAnchor;
    Engine::Ref<Engine::Button> _rewardClaimButton;
    Engine::Ref<Engine::Text> _rewardClaimText;
    Engine::Ref<Engine::GameObject> _rewardReceivedGroup;
    std::shared_ptr<Engine::Sprite> _lockedSprite;
    std::string _sfxPageTurn = "Sfx_Letter_PageTurn";

    // Injected.
    std::shared_ptr<Framework::InputLock> _inputLock;
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameServices::Transactor> _transactor;
    std::shared_ptr<GameServices::MoneyEarnEffect> _earnEffect;

    void Inject(Engine::InjectContext& context) override;

    void HandleOnClickClaimReward();
    // The page turn: the page animation swaps the pages halfway.
    void SwitchPage();
    // The page lower in sibling order takes the other's place in front.
    void SwapPage();
    void TryPopAppRating();
    // Rules one line under every laid-out line of the paragraphs, under the parent.
    void InstantiateLines(const std::vector<Engine::Ref<Engine::Text>>& paragraphs, Engine::Transform* parent);
    Engine::Task<void> PlayReceiveRewardAsync();

    bool IsRewardClaimed() const { return _isRewardClaimed; }
    const DevelopersLetterEventLogger& EventLogger() const { return _eventLogger; }
    // The ruled line's local Y for a paragraph at y0 and a line with its top and height.
    static float LineY(float y0, float scale, float lineTop, float lineHeight) {
        return y0 + scale * (lineTop - lineHeight) - 7;
    }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task<void> RuleLinesAsync();
    void ShowClaimed();

    bool _isRewardClaimed = false;
    bool _awake = false;
    DevelopersLetterEventLogger _eventLogger;
    Engine::Sequence _pageTween;
};

}  // namespace GameFeature::DevelopersLetter
