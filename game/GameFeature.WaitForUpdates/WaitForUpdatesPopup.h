#pragma once
// The popup for a player who has finished every level the game holds: a cat speaks
// four lines in its bubble, waiting for the single answer button after each of the
// first three (a tear shows with the second line, a blush with the third), and then
// offers the final pair of buttons, one of which opens the community page. The talk
// runs by itself once the popup starts and cannot be cancelled. Destroying the popup
// in any way plays the applause.
#include <memory>
#include <optional>
#include <string>

#include "Core/DebugLogger.h"
#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "Localization/TextKey.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"
#include "engine/Tasks/TaskCompletionSource.h"
#include "engine/Tween/Sequence.h"

namespace Engine {
class Text;
}
namespace ScenarioPlayer {
class TypeWriter;
}

namespace GameFeature::WaitForUpdates {

class WaitForUpdatesPopup final : public Engine::Component, public Framework::ISubmitHandler {
public:
    static constexpr const char* TypeName = "WaitForUpdatesPopup";
    static inline const Core::DebugLogger Logger{"WaitForUpdatesPopup"};
    static constexpr double TouchBlockSeconds = 0.4;
    static constexpr double BubbleShowSeconds = 0.26;
    // The community page of the game's video channel.
    static constexpr const char* CommunityUrl = "https://zelmora.example/community/videos";

    // Set on the template.
    Engine::Ref<Engine::GameObject> _speechBubble;
    Engine::Ref<Engine::Transform> _speaker;
    ScenarioPlayer::TypeWriter* _typeWriter = nullptr;
    Engine::Ref<Engine::GameObject> _blush, _tear;
    Engine::Ref<Engine::GameObject> _buttonSingleGroup;
    Engine::Ref<Engine::Text> _buttonSingleText;
    Engine::Ref<Engine::GameObject> _buttonDoubleGroup;
    Engine::Ref<Engine::GameObject> _continueButton;
    Engine::Ref<Engine::GameObject> _touchBlock;

    void Submit(Engine::GameObject* sender) override;
    void HandleOnClickSubscribe();

    // What the talk has reached (tests): 0 before the first line, n while line n types
    // or waits for its answer, 5 once the final pair shows.
    int Step() const { return _step; }
    bool IsAnswerPending() const { return _buttonClickTcs.has_value(); }

    Engine::Task<void> TypeTextAsync(Localization::TextKey key, double delay);
    Engine::Task<void> WaitForClickSingleButtonAsync(Localization::TextKey key);
    void TurnOnTouchBlockForShortTime();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<void> TalkAsync();
    void SetShown(const Engine::Ref<Engine::GameObject>& go, bool shown);
    // The speaker's bobbing while a line types.
    void PlayTween();
    void PauseAndRewindTween();

    std::optional<Engine::TaskCompletionSource<void>> _buttonClickTcs;
    Engine::Sequence _tween;
    int _step = 0;
    int _touchBlockToken = 0;
};

}  // namespace GameFeature::WaitForUpdates
