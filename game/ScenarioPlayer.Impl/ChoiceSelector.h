#pragma once
// The question-and-answers box of a story branch: shows the question, reveals the
// answers one by one (0.3 s apart), accepts a tap only once all are visible, and
// answers the index of the tapped answer.
#include <optional>
#include <string>
#include <vector>

#include "Core/DebugLogger.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/CancellationToken.h"
#include "engine/Tasks/Task.h"
#include "engine/Tasks/TaskCompletionSource.h"

namespace Engine {
class GameObject;
class Text;
}

namespace ScenarioPlayer {

class ChoiceSelector : public Engine::Component {
public:
    static inline const Core::DebugLogger _logger{"ChoiceSelector"};

    Engine::Text* _questionText = nullptr;
    // Answer objects in display order, each with a button and a label below it.
    std::vector<Engine::GameObject*> _choices;

    // The index (0-based) of the tapped answer; cancelled by the token. More answers
    // than answer objects fail.
    Engine::Task<int> PromptChoicesAsync(std::string question, std::vector<std::string> answers,
                                         Engine::CancellationToken token = {});
    // Bound to each answer's button; without a pending answer it does nothing.
    void HandleChoice(int index);
    void HandleCancelled();
    bool IsWaiting() const { return _choiceTcs.has_value(); }

protected:
    void OnDestroy() override;

private:
    std::optional<Engine::TaskCompletionSource<int>> _choiceTcs;
};

}  // namespace ScenarioPlayer
