/*
 * Runs one prompt as a coroutine that fills the answer objects, reveals them, enables their
 * buttons and then waits on the completion source kept in _choiceTcs. HandleChoice, the token's
 * callback and OnDestroy each end that wait by taking the source out of the member before
 * completing it. The first of them therefore wins, and later calls find nothing pending.
 */
#include "ScenarioPlayer.Impl/ChoiceSelector.h"

#include "Core/Exceptions.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace ScenarioPlayer {

namespace {
void SetInteractable(Engine::GameObject* go, bool on) {
    if (auto* b = go->GetComponentInChildren<Engine::Button>(true)) b->SetInteractable(on);
}
}  // namespace

Engine::Task<int> ChoiceSelector::PromptChoicesAsync(std::string question, std::vector<std::string> answers,
                                                     Engine::CancellationToken token) {
    Engine::Ref<ChoiceSelector> self(this);
    // A prompt without answers could never be answered: refused rather than left waiting.
    if (answers.empty()) throw Core::ArgumentException("A choice prompt needs at least one answer.", "answers");
    if (answers.size() > _choices.size())
        throw Core::ArgumentOutOfRangeException("answers", static_cast<int>(answers.size()));
    if (_questionText) _questionText->SetText(std::move(question));
    for (auto* go : _choices) go->SetActive(false);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (auto* label = _choices[i]->GetComponentInChildren<Engine::Text>(true)) label->SetText(answers[i]);
        // Buttons stay disabled during the reveal, because HandleChoice drops a tap that comes
        // before _choiceTcs is set.
        SetInteractable(_choices[i], false);
    }
    for (std::size_t i = 0; i < answers.size(); ++i) {
        co_await Engine::Delay(0.3, Engine::DelayType::Scaled, token);
        if (!self) throw Engine::OperationCanceledException();
        _choices[i]->SetActive(true);
    }
    // One more pause follows the last answer: three answers appear at about 0.3, 0.6 and 0.9 s and
    // can be tapped at about 1.2 s.
    co_await Engine::Delay(0.3, Engine::DelayType::Scaled, token);
    if (!self) throw Engine::OperationCanceledException();
    for (std::size_t i = 0; i < answers.size(); ++i) SetInteractable(_choices[i], true);
    Engine::TaskCompletionSource<int> choice;
    _choiceTcs = choice;
    auto registration = token.Register([self] {
        if (self) self->HandleCancelled();
    });
    int index = 0;
    try {
        index = co_await choice.Task();
    } catch (...) {
        if (self) _choiceTcs.reset();
        throw;
    }
    if (self) _choiceTcs.reset();
    co_return index;
}

void ChoiceSelector::HandleChoice(int index) {
    if (!_choiceTcs) return;
    // The member is cleared before the source completes, so code resumed by the result no longer
    // sees a pending prompt.
    auto choice = *_choiceTcs;
    _choiceTcs.reset();
    choice.TrySetResult(index);
}

void ChoiceSelector::HandleCancelled() {
    if (!_choiceTcs) return;
    auto choice = *_choiceTcs;
    _choiceTcs.reset();
    choice.TrySetCanceled();
}

void ChoiceSelector::OnDestroy() { HandleCancelled(); }

}  // namespace ScenarioPlayer
