#pragma once
// One typed line as one awaitable step: the text types with a typing sound, a tap
// first completes it, and (unless the step finishes by itself) a second tap continues.
// The continue button shows for the whole step, the completion arrow while it waits.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "ScenarioPlayer.Impl/TextTyper.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/CancellationToken.h"
#include "engine/Tasks/Task.h"
#include "engine/Tasks/TaskCompletionSource.h"

namespace Engine {
class GameObject;
}
namespace Framework {
class SfxDefGroup;
}

namespace ScenarioPlayer {

class TypeWriter : public Engine::Component, public ITextTyperEventListener {
public:
    TextTyper* _textTyper = nullptr;
    Engine::GameObject* _completeArrow = nullptr;   // optional
    Engine::GameObject* _continueButton = nullptr;  // optional
    // The address of the typing sounds' group (an SfxDefGroup); one of its effects is
    // picked at random per glyph. The group loads with the first glyph; glyphs typed
    // before it arrives stay silent.
    std::string _sfxTyping;

    // Ends when the text is typed and, unless autoFinish, the player has continued.
    Engine::Task<void> TypeTextAsync(std::string text, bool autoFinish, Engine::CancellationToken token = {});
    // Completes a typing text, or ends a wait for the player; otherwise nothing.
    void Proceed();
    // Cancels a wait, empties the text and hides the button and the arrow.
    void Cleanup();
    bool IsWaitingForPlayer() const { return _finishTCS.has_value(); }

    void OnPrintCharacter() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetShown(Engine::GameObject* go, bool shown);
    std::optional<Engine::TaskCompletionSource<void>> _finishTCS;
    int _token = 0;
    std::shared_ptr<Framework::SfxDefGroup> _typingGroup;
    bool _typingGroupRequested = false;
};

// Lets a submit (a tap on the text box) drive a type writer.
class TypeWriterSubmitHandler : public Engine::Component, public Framework::ISubmitHandler {
public:
    TypeWriter* _typeWriter = nullptr;
    void Submit(Engine::GameObject*) override {
        if (_typeWriter) _typeWriter->Proceed();
    }
};

}  // namespace ScenarioPlayer
