#pragma once
// The one-time tour of the level's action buttons (template
// "NonogramActionButtonTutorial"): a message box types short texts, three guides light
// up the fill button, the cross button and the whole toggle one after another, and the
// tour presses the toggle itself to show what it does (four presses, so the stroke mode
// ends where it began). The cat beside the board hides for the tour. The tour destroys
// its object at the end; leaving the level cancels it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/CancellationToken.h"
#include "engine/Tasks/Task.h"
#include "engine/Tasks/TaskCompletionSource.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
}
namespace ScenarioPlayer {
class TypeWriter;
}
namespace GameFeature::NonogramGame {
class TouchControl;
}

namespace GameFeature::NonogramTutorial {

class ActionButtonTutorial final : public Engine::Component, public Framework::ISubmitHandler {
public:
    static constexpr const char* Address = "NonogramActionButtonTutorial";

    Engine::CanvasGroup* _canvasGroup = nullptr;
    Engine::GameObject* _fullscreenButton = nullptr;
    Engine::GameObject* _bg = nullptr;
    ScenarioPlayer::TypeWriter* _typeWriter = nullptr;
    Engine::CanvasGroup* _messageBox = nullptr;
    Engine::Image* _messageBoxStroke = nullptr;
    std::vector<Engine::GameObject*> _guides;
    Engine::GameObject* _nextButton = nullptr;
    Engine::GameObject* _doneButton = nullptr;

    // True when the tour ran to its end; false when cancelled (the level left). Fails
    // before showing anything when the level's control is not the touch control.
    Engine::Task<bool> RunAsync(float delay);
    void Submit(Engine::GameObject* sender) override;

    void ShowGuide(int index);
    void HideGuide();
    bool IsWaitingForButton() const { return _buttonClickTcs.has_value(); }

    static void Register();

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    Engine::Task<void> TypeTextAsync(std::string text, Engine::CancellationToken token);
    Engine::Task<void> WaitForButtonClickAsync(Engine::GameObject* button, Engine::CancellationToken token);
    Engine::Task<void> RunCoreAsync(float delay, Engine::CancellationToken token);

    std::shared_ptr<Engine::CancellationTokenSource> _cts = std::make_shared<Engine::CancellationTokenSource>();
    std::optional<Engine::TaskCompletionSource<void>> _buttonClickTcs;
};

}  // namespace GameFeature::NonogramTutorial
