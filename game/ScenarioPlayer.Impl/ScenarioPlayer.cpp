/*
 * Runs a story as a chain of coroutines. PlayAsync sets up the texts, the skip token and the
 * back-key handler, then gives the command list to PlayCommandsAsync, which plays one command at a
 * time through PlayCommandAsync and acts on the CommandControl it returns. _dialogPanel links the
 * commands: showing a dialog sets it, texts, choices and characters need it, and hiding or Skip
 * clears it, so a show has to come first. The coroutines hold shared_from_this, so the player must
 * be owned by a shared_ptr. The helpers at the end load a story by name, decorate it and pass it
 * to PlayAsync.
 */
#include "ScenarioPlayer.Impl/ScenarioPlayer.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "Core/Exceptions.h"
#include "FrameworkScene/BackKeyHandler.h"
#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "FrameworkScene/BackKeyInputManager.h"
#include "FrameworkScene/GameObjectRegistry.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/PointerGuideFactory.h"
#include "ScenarioPlayer.Impl/DialogPanels.h"
#include "ScenarioPlayer.Impl/ScenarioSeams.h"
#include "ScenarioPlayer/ScenarioCommandUtils.h"
#include "ScenarioPlayer/ScenarioLoader.h"
#include "ScenarioPlayer/ScenarioPreferenceAllowList.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/TaskCompletionSource.h"
#include "engine/UI/Canvas.h"

namespace ScenarioPlayer {

namespace {

// Thrown when PlayAsync is called during a play, but only logged when a command player is
// unregistered during one.
constexpr const char* PlayingMessage = "현재 시나리오를 플레이하고 있습니다.";
// A delay longer than this is outside input gone wrong; it is cut to this.
constexpr double LongestDelaySeconds = 600;

bool IsCancellation(std::exception_ptr e) { return Engine::Tasks::IsCancellation(e); }

}  // namespace

// The input lock and the back-key manager are required. A missing logger or music player is
// replaced by a silent one here, so the rest of the class calls both without a null check.
ScenarioPlayer::ScenarioPlayer(Dependencies dependencies) : _deps(std::move(dependencies)) {
    if (!_deps.InputLock || !_deps.BackKeyInputManager)
        throw Core::ArgumentException("The story player needs the input lock and the back-key input manager.");
    if (!_deps.EventLogger) _deps.EventLogger = std::make_shared<SilentScenarioEventLogger>();
    if (!_deps.Music) _deps.Music = std::make_shared<SilentScenarioMusicPlayer>();
    // Null entries are dropped and the order is kept, because the first player that accepts a
    // command gets it.
    for (auto& p : _deps.CommandPlayers)
        if (p) _customCommandPlayers.push_back(p);
    // _customCommandPlayers is now the only list; a second one left in _deps would keep a player
    // alive after it was unregistered.
    _deps.CommandPlayers.clear();
}

namespace {
// Resolve is used for what the constructor insists on, TryResolve for what may be unbound.
// TextSource stays empty, so texts come from ScenarioLoader.
ScenarioPlayer::Dependencies FromContainer(Engine::InjectContext& context) {
    Engine::DiContainer& c = context.Container();
    ScenarioPlayer::Dependencies d;
    // Held weakly, so a container that owns this player is not kept alive by it in turn.
    // PlayCommandAsync locks it when a plug-in needs it.
    d.Container = c.weak_from_this();
    d.InputLock = c.Resolve<Framework::InputLock>();
    d.BackKeyInputManager = c.Resolve<Framework::BackKeyInputManager>();
    d.GameObjectRegistry = c.TryResolve<Framework::GameObjectRegistry>();
    d.PointerGuideFactory = c.TryResolve<Framework::PointerGuideFactory>();
    d.EventLogger = ScenarioSeams::EventLogger(&c);
    d.Music = ScenarioSeams::Music(&c);
    // Without a bound stage both pointers stay null, and the dim commands then do nothing.
    if (auto stage = c.TryResolve<ScenarioPlayerStage>()) d.Stage = *stage;
    d.CommandPlayers = c.ResolveAll<IScenarioCommandPlayer>();
    return d;
}
}  // namespace

ScenarioPlayer::ScenarioPlayer(Engine::InjectContext& context) : ScenarioPlayer(FromContainer(context)) {}

// The manager was given a raw pointer to the handler, so it has to be taken out before the
// unique_ptr frees it.
ScenarioPlayer::~ScenarioPlayer() {
    if (_backKeyHandler) _deps.BackKeyInputManager->TryRemove(_backKeyHandler.get());
}

// Null is ignored. A player added during a story is asked from the next command on that no
// built-in case handles.
void ScenarioPlayer::RegisterCustomCommandPlayer(std::shared_ptr<IScenarioCommandPlayer> player) {
    if (player) _customCommandPlayers.push_back(std::move(player));
}

// During a play this logs an error but still removes the player. Only the first match goes, so a
// player registered twice stays registered once; an unknown one changes nothing.
void ScenarioPlayer::UnregisterCustomCommandPlayer(const std::shared_ptr<IScenarioCommandPlayer>& player) {
    if (_playing) _logger.Error(PlayingMessage);
    auto it = std::find(_customCommandPlayers.begin(), _customCommandPlayers.end(), player);
    if (it != _customCommandPlayers.end()) _customCommandPlayers.erase(it);
}

// Returns a copy, so a panel can go on using the text after PlayAsync has replaced _textArray.
std::string ScenarioPlayer::Text(int index) const { return _textArray[index]; }

// The scenario is taken by value and lives in the coroutine frame, which keeps the command list
// valid while PlayCommandsAsync holds a reference to it across its waits.
Engine::Task<void> ScenarioPlayer::PlayAsync(Scenario scenario) {
    // Tested before any state changes, so a refused second call leaves the running story
    // untouched.
    if (_playing) throw Core::InvalidOperationException(PlayingMessage);
    auto self = shared_from_this();
    const double start = Engine::FrameLoop::Main().Clock().UnscaledTime;
    _deps.EventLogger->LogScenarioStart(scenario.Name);
    _playing = true;
    std::exception_ptr failure;
    // Setup is inside the try too: if the texts fail to load, the state is still reset and the end
    // still logged.
    try {
        _textArray = _deps.TextSource ? _deps.TextSource(scenario.Name) : ScenarioLoader::LoadTextArray(scenario.Name);
        _skipCts = std::make_shared<Engine::CancellationTokenSource>();
        _backKeyHandler = std::make_unique<Framework::BackKeyHandler>(_deps.InputLock->GetBackKeyLock());
        // The handler starts with a do-nothing entry at 100. ShowDialogAsync adds the panel's own
        // delegate at 0, and HideDialogAsync takes it out again.
        Framework::BackKeyHandlerUtils::PushDoNothing(*_backKeyHandler, this, 100);
        _deps.BackKeyInputManager->Add(_backKeyHandler.get(), -50);
        const Engine::CancellationToken token = _skipCts->Token();
        try {
            co_await PlayCommandsAsync(scenario.Commands, token);
        } catch (...) {
            // A cancellation that is not the skip ends the play as if it had finished.
            if (!IsCancellation(std::current_exception()) || token.IsCancellationRequested()) throw;
        }
    } catch (...) {
        // Kept instead of thrown on at once, so the reset, the plug-in cleanup and the end log run
        // after success, skip and error alike. It is rethrown last, so a caller whose story was
        // cut short by a skip receives the cancellation.
        failure = std::current_exception();
    }
    // However the play ended: back to idle, the plug-ins' lasting effects undone.
    _textArray = Localization::TextArray();
    // Reset before the plug-ins' Cleanup, so one that unregisters itself there is not reported as
    // doing so during a play.
    _playing = false;
    _skipCts.reset();
    if (_backKeyHandler) {
        _deps.BackKeyInputManager->TryRemove(_backKeyHandler.get());
        _backKeyHandler.reset();
    }
    // Loops over a copy, because Cleanup may register or unregister players. One that throws a
    // standard exception is logged, and the others still get their turn.
    for (const auto& player : std::vector<std::shared_ptr<IScenarioCommandPlayer>>(_customCommandPlayers)) {
        try {
            player->Cleanup();
        } catch (const std::exception& e) {
            _logger.Exception(e);
        }
    }
    // Unscaled time keeps the length independent of the game's time scale. It is cut to whole
    // seconds and never negative: 12.9 is logged as 12.
    const double elapsed = Engine::FrameLoop::Main().Clock().UnscaledTime - start;
    _deps.EventLogger->LogScenarioEnd(scenario.Name, static_cast<int>(std::trunc(std::max(0.0, elapsed))));
    if (failure) std::rethrow_exception(failure);
}

void ScenarioPlayer::Skip() {
    // Cancelling resumes waits inline, and the play may end (dropping _skipCts) inside
    // this call: the source is kept alive until Cancel returns.
    if (const auto skip = _skipCts) skip->Cancel();
    if (_deps.Stage.DimmedLayer) _deps.Stage.DimmedLayer->gameObject()->SetActive(false);
    // The pointer is cleared before the panel is hidden, so code that runs inside HideImmediate
    // already finds no current panel.
    if (_dialogPanel) {
        DialogPanelBase* panel = _dialogPanel;
        _dialogPanel = nullptr;
        panel->HideImmediate();
    }
}

// Returns the control that is still open at the end of the list, so a jump whose label is not in a
// nested list goes on searching in the enclosing one. The token is only passed on, not tested
// here: after a skip, commands that do not wait still run until one that observes the token
// throws.
Engine::Task<CommandControl> ScenarioPlayer::PlayCommandsAsync(const ScenarioCommandList& commands,
                                                               Engine::CancellationToken token) {
    CommandControl control;
    std::size_t index = 0;
    while (index < commands.size()) {
        control = co_await PlayCommandAsync(commands[index], token);
        if (control.IsDefault()) {
            ++index;
            continue;
        }
        // Runs the chosen list before going on, and repeats if its result names yet another list.
        // What remains is either the default control or an unfinished jump.
        while (control.ForceExecuteNext()) {
            const CommandControl::CommandListPtr nested = control.ForceExecuteNext();
            control = co_await PlayCommandsAsync(*nested, token);
        }
        // Searches forward only, from the command after this one. With the outer list [choice, A,
        // label x, B] and a chosen list [jump x], the inner search runs off its end and returns
        // the jump; the outer one passes A, finds the label at index 2, and play goes on with B at
        // 3.
        if (control.SkipUntil()) {
            const CommandControl::PredicatePtr predicate = control.SkipUntil();
            for (;;) {
                ++index;
                if (index >= commands.size()) {
                    _logger.Error("Skip to the end.");
                    break;
                }
                if ((*predicate)(*commands[index])) {
                    // Found: the skip is over, also when the label is the list's last
                    // command (the enclosing list must not go on skipping).
                    control = CommandControl();
                    break;
                }
            }
        }
        ++index;
    }
    co_return control;
}

// A missing registry, an unknown id and a null object all end in the same exception, so callers
// can use the result unchecked.
Engine::GameObject* ScenarioPlayer::RegisteredObject(const std::string& id) const {
    Engine::GameObject* go = nullptr;
    if (!_deps.GameObjectRegistry || !_deps.GameObjectRegistry->TryResolve(id, go) || !go)
        throw Core::KeyNotFoundException("No scene object is registered as \"" + id + "\".");
    return go;
}

// Tells a skip from a faulty story: both leave no panel, but only the first may end as a
// cancellation.
DialogPanelBase& ScenarioPlayer::RequirePanel(const Engine::CancellationToken& token) const {
    if (_dialogPanel) return *_dialogPanel;
    // After a skip has dropped the panel the story ends at its next waiting command.
    if (token.IsCancellationRequested()) throw Engine::OperationCanceledException();
    throw Core::InvalidOperationException("A story command needs a dialog panel, and none is shown.");
}

// Picks the case by the command's dynamic type. Built-in types come before the plug-ins, so a
// plug-in cannot take one over. Built-in cases return the default control, except choices and
// jumps. The shared pointer in the frame keeps the command, and the casts made from it, valid
// across waits.
Engine::Task<CommandControl> ScenarioPlayer::PlayCommandAsync(ScenarioCommandPtr command, Engine::CancellationToken token) {
    auto self = shared_from_this();
    const ScenarioCommand* c = command.get();
    if (!c) throw Core::ArgumentException("A story command is missing.", "command");

    if (dynamic_cast<const NullScenarioCommand*>(c)) co_return CommandControl();
    if (auto* multi = dynamic_cast<const MultiScenarioCommand*>(c)) {
        // Inner commands run one after another, and the group itself reports the default control.
        for (const auto& inner : multi->Commands) co_await PlayCommandAsync(inner, token);
        co_return CommandControl();
    }
    if (dynamic_cast<const ScreenDimmedStartCommand*>(c)) {
        if (_deps.Stage.DimmedLayer) _deps.Stage.DimmedLayer->gameObject()->SetActive(true);
        co_return CommandControl();
    }
    if (dynamic_cast<const ScreenDimmedEndCommand*>(c)) {
        if (_deps.Stage.DimmedLayer) _deps.Stage.DimmedLayer->gameObject()->SetActive(false);
        co_return CommandControl();
    }
    if (auto* action = dynamic_cast<const ActionScenarioCommand*>(c)) {
        // An empty callback of either kind matches neither branch and ends in the exception.
        if (auto* f = std::get_if<ActionScenarioCommand::Callback>(&action->Action); f && *f) {
            (*f)();
        } else if (auto* a = std::get_if<ActionScenarioCommand::AsyncCallback>(&action->Action); a && *a) {
            Engine::Task<void> task = (*a)();
            co_await task;
        } else {
            throw Core::ArgumentOutOfRangeException("Action", std::string("처리되지 않은 타입입니다."));
        }
        co_return CommandControl();
    }
    if (auto* pref = dynamic_cast<const PreferenceSetScenarioCommand*>(c)) {
        // A refused key is logged and the story goes on.
        if (ScenarioPreferenceAllowList::IsAllowed(pref->Key)) Engine::PlayerPrefs::SetString(pref->Key, pref->Value);
        else _logger.Error("스토리가 쓸 수 없는 설정 키입니다: " + pref->Key);
        co_return CommandControl();
    }
    if (auto* delay = dynamic_cast<const DelayScenarioCommand*>(c)) {
        // NaN would pass through the clamp unchanged, so non-finite values become 0, infinity
        // included. Negative delays also become 0, and the rest is cut to whole milliseconds:
        // 1.23456 gives 1.234.
        double seconds = std::isfinite(delay->Delay) ? std::clamp<double>(delay->Delay, 0, LongestDelaySeconds) : 0;
        seconds = std::trunc(seconds * 1000) / 1000;
        co_await Engine::Delay(seconds, Engine::DelayType::Scaled, token);
        co_return CommandControl();
    }
    if (auto* on = dynamic_cast<const GameObjectActivateScenarioCommand*>(c)) {
        RegisteredObject(on->Id)->SetActive(true);
        co_return CommandControl();
    }
    if (auto* off = dynamic_cast<const GameObjectDeactivateScenarioCommand*>(c)) {
        RegisteredObject(off->Id)->SetActive(false);
        co_return CommandControl();
    }
    if (auto* sort = dynamic_cast<const GameObjectOverrideSortingStartScenarioCommand*>(c)) {
        Engine::GameObject* go = RegisteredObject(sort->Id);
        auto* canvas = go->GetComponent<Engine::Canvas>();
        // An existing Canvas is reused, so a second start on the same object only changes its
        // order.
        if (!canvas) canvas = go->AddComponent<Engine::Canvas>();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(sort->SortingOrder);
        co_return CommandControl();
    }
    if (auto* sortEnd = dynamic_cast<const GameObjectOverrideSortingEndScenarioCommand*>(c)) {
        // An object without a Canvas is left alone, but an unregistered id still throws.
        if (auto* canvas = RegisteredObject(sortEnd->Id)->GetComponent<Engine::Canvas>()) Engine::Destroy(canvas);
        co_return CommandControl();
    }
    if (auto* show = dynamic_cast<const DialogShowScenarioCommand*>(c)) {
        co_await ShowDialogAsync(show->Address, show->Anchor, show->TitleRibbonContent);
        co_return CommandControl();
    }
    if (dynamic_cast<const DialogHideScenarioCommand*>(c)) {
        co_await HideDialogAsync();
        co_return CommandControl();
    }
    if (dynamic_cast<const DialogCharEnterCommand*>(c)) {
        co_await CharEnterAsync(command);
        co_return CommandControl();
    }
    if (auto* exit = dynamic_cast<const DialogCharExitCommand*>(c)) {
        // Characters are an optional ability of a panel, hence the cast across to a separate
        // interface; a panel without it ends the story with an exception.
        auto* character = dynamic_cast<IDialogPanel_Character*>(&RequirePanel(token));
        if (!character) throw std::bad_cast();
        character->Exit(exit->Key);
        co_return CommandControl();
    }
    if (auto* text = dynamic_cast<const TextScenarioCommand*>(c)) {
        DialogPanelBase* panel = &RequirePanel(token);
        // The panel may be destroyed while the text is printing. The raw pointer cannot show that,
        // so the reference is tested before the panel is used again.
        Engine::Ref<DialogPanelBase> panelRef(panel);
        try {
            co_await panel->PrintAsync(Text(text->TextIndex), text->Channel, text->AutoFinish, token);
        } catch (...) {
            // Skip cancels before it drops the panel, and the wait resumes inside that call, so
            // _dialogPanel is still set here and the half-printed channel can be cleared. Other
            // errors pass through without this.
            if (IsCancellation(std::current_exception()) && _dialogPanel && panelRef) _dialogPanel->Cleanup(text->Channel);
            throw;
        }
        if (text->Cleanup && panelRef) panel->Cleanup(text->Channel);
        co_return CommandControl();
    }
    if (auto* branch = dynamic_cast<const BranchChoicesScenarioCommand*>(c)) {
        DialogPanelBase& panel = RequirePanel(token);
        std::vector<std::string> choices;
        for (std::uint16_t i : branch->ChoiceTextIndices) choices.push_back(Text(i));
        const int index = co_await panel.ShowChoicesAsync(Text(branch->AskTextIndex), std::move(choices), token);
        // The answer is checked against the result lists, not the choice texts: with three texts
        // and two lists, picking the third gives index 2 and throws.
        if (index < 0 || index >= static_cast<int>(branch->ChoiceResults.size()))
            throw Core::ArgumentOutOfRangeException("index", index);
        // The list is not played here; PlayCommandsAsync runs it before the command that follows
        // the choice.
        co_return CommandControl::CreateForceExecuteNext(branch->ChoiceResults[static_cast<std::size_t>(index)]);
    }
    if (dynamic_cast<const LabelScenarioCommand*>(c)) co_return CommandControl();
    if (auto* jump = dynamic_cast<const JumpToLabelScenarioCommand*>(c)) {
        // The label is copied into the predicate, which is used after this coroutine has returned.
        const std::string label = jump->Label;
        co_return CommandControl::CreateSkipUtil([label](const ScenarioCommand& next) {
            auto* l = dynamic_cast<const LabelScenarioCommand*>(&next);
            return l && l->Label == label;
        });
    }
    if (auto* finger = dynamic_cast<const FingerGuideScenarioCommand*>(c)) {
        co_await FingerGuideAsync(finger->TransformBindingId, token);
        co_return CommandControl();
    }
    if (dynamic_cast<const BgmPlayTowerScenarioCommand*>(c)) {
        _deps.Music->PlayTowerScene();
        co_return CommandControl();
    }
    if (auto* theme = dynamic_cast<const BgmPlayCatThemeScenarioCommand*>(c)) {
        _deps.Music->PlayCatThemeSong(theme->CatType);
        co_return CommandControl();
    }
    if (dynamic_cast<const BgmFadeOutAndStopAllScenarioCommand*>(c)) {
        _deps.Music->FadeOutAndStopAll();
        co_return CommandControl();
    }
    // A copy again, since the list may change while a plug-in's command is awaited. The first
    // player that accepts the command plays it, and its control goes back to the list unchanged.
    for (const auto& player : std::vector<std::shared_ptr<IScenarioCommandPlayer>>(_customCommandPlayers)) {
        if (!player->CanPlayCommand(*c)) continue;
        // The strong pointer is held through the await, so the container cannot go away under the
        // plug-in.
        auto container = _deps.Container.lock();
        if (!container) throw Core::InvalidOperationException("The story player's container is gone.");
        const CommandControl control = co_await player->PlayCommandAsync(command, *container, token);
        co_return control;
    }
    throw Core::ArgumentOutOfRangeException("command", c->ToString());
}

Engine::Task<void> ScenarioPlayer::ShowDialogAsync(std::string address, std::optional<std::string> anchor,
                                                   std::optional<DialogTitleRibbonContent> ribbon) {
    auto self = shared_from_this();
    // Held to the end of the coroutine, so it covers the load, the setup and the panel's entrance,
    // also when a step throws.
    auto lock = _deps.InputLock->Lock();
    DialogPanelBase* panel = co_await DialogPanelFactory::GetAsync(address, _deps.Stage.DialogRoot);
    if (!panel) throw Core::InvalidOperationException("No dialog panel at " + address + ".");
    // Made current before it is shown, so a Skip during ShowAsync can already hide it.
    _dialogPanel = panel;
    // A ribbon or an anchor is optional in the command, but once given, the panel must support it;
    // otherwise bad_cast is thrown.
    if (ribbon) {
        auto* withRibbon = dynamic_cast<IDialogPanel_TitleRibbon*>(panel);
        if (!withRibbon) throw std::bad_cast();
        withRibbon->ShowTitleRibbon(*ribbon);
    }
    if (anchor) {
        auto* withAnchor = dynamic_cast<IDialogPanel_Anchor*>(panel);
        if (!withAnchor) throw std::bad_cast();
        withAnchor->SetAnchor(*anchor);
    }
    // Panels need not handle the back key. The handler itself exists only during a play.
    if (auto* backKey = panel->gameObject()->GetComponent<Framework::IBackKeyDelegate>(); backKey && _backKeyHandler)
        Framework::BackKeyHandlerUtils::PushOptional(*_backKeyHandler, backKey, 0);
    co_await panel->ShowAsync();
}

Engine::Task<void> ScenarioPlayer::HideDialogAsync() {
    auto self = shared_from_this();
    DialogPanelBase* panel = _dialogPanel;
    if (!panel) co_return;  // nothing shown (or a skip has hidden it already)
    // Taken out before the exit is awaited, so the back key no longer reaches a panel that is
    // leaving.
    if (auto* backKey = panel->gameObject()->GetComponent<Framework::IBackKeyDelegate>(); backKey && _backKeyHandler)
        _backKeyHandler->Erase(backKey);
    co_await panel->HideAsync();
    // A Skip during the wait may have cleared the pointer; it is reset only if it still names the
    // panel hidden here.
    if (_dialogPanel == panel) _dialogPanel = nullptr;
}

Engine::Task<void> ScenarioPlayer::CharEnterAsync(std::shared_ptr<const ScenarioCommand> command) {
    auto self = shared_from_this();
    // The unchecked cast relies on PlayCommandAsync having tested the type. The shared pointer
    // parameter keeps the command alive during the load.
    const auto& enter = static_cast<const DialogCharEnterCommand&>(*command);
    // The load is awaited, never waited on synchronously inside the frame loop.
    std::shared_ptr<Engine::Prefab> figure = co_await enter.LoadHandle.ToTask();
    if (!figure) throw Core::InvalidOperationException("The character " + enter.Key + " has no template.");
    // Looked up after the load, because the current panel can change while the template is
    // awaited.
    if (!_dialogPanel) throw Core::InvalidOperationException("A character entered without a dialog panel.");
    auto* character = dynamic_cast<IDialogPanel_Character*>(_dialogPanel);
    if (!character) throw std::bad_cast();
    character->Enter(enter.Key, *figure, enter.Anchor, enter.Offset);
}

Engine::Task<void> ScenarioPlayer::FingerGuideAsync(std::string id, Engine::CancellationToken token) {
    auto self = shared_from_this();
    Engine::GameObject* target = RegisteredObject(id);
    if (!_deps.PointerGuideFactory) throw Core::InvalidOperationException("The story player has no pointer guides.");
    // Read once: the guide gets these coordinates and not the target, so a target that moves later
    // is not followed.
    const Engine::Vector3 p = target->transform()->position();
    // Completed by whichever comes first, the tap or the skip; the Try calls make the later one do
    // nothing.
    Engine::TaskCompletionSource<void> tapped;
    // A named callable: g++ 12 destroys a temporary inside a co_await operand twice.
    std::function<void()> onTap = [tapped]() mutable { tapped.TrySetResult(); };
    Engine::Task<Framework::PointerGuideLayer*> created = _deps.PointerGuideFactory->CreateAsync({p.x, p.y}, std::move(onTap));
    Framework::PointerGuideLayer* layer = co_await created;
    Engine::Ref<Framework::PointerGuideLayer> layerRef(layer);
    // A skip dismisses the guide: the story never waits on a hand nobody is asked to tap.
    auto registration = token.Register([tapped, layerRef]() mutable {
        // Only a skip that beats the tap destroys the layer, and only if it still exists and has
        // not been dismissed.
        if (tapped.TrySetCanceled() && layerRef && !layerRef->IsDismissed()) Engine::Destroy(layerRef->gameObject());
    });
    // The skip may have come while the layer was being created. This ends the wait then too, and
    // does nothing if the callback has already run.
    if (token.IsCancellationRequested()) tapped.TrySetCanceled();
    co_await tapped.Task();
}

// ---- cat-zoom plays --------------------------------------------------------------------

Engine::Task<void> ScenarioPlayerUtils::PlayCatZoomScenarioAsync(IScenarioPlayer& player, std::string name,
                                                                 GameBase::CatType cat) {
    // The name and the cat are copied into the coroutine, but the player is only referenced, so it
    // must outlive the returned task.
    Scenario scenario = ScenarioLoader::Load(name);
    ScenarioMetadata metadata;
    // A story without metadata of its own is still decorated, using the defaults for cat missions.
    if (!ScenarioLoader::TryLoadMetadata(name, metadata)) metadata = ScenarioMetadata::CreateDefaultForCatMission();
    ScenarioCommandUtils::DecorateCatZoom(scenario.Commands, cat, metadata);
    co_await player.PlayAsync(std::move(scenario));
}

// Not a coroutine itself: the id and the requester are copied in the call, so the mission need not
// outlive it.
Engine::Task<void> ScenarioPlayerUtils::PlayMissionAcceptAsync(IScenarioPlayer& player, const GameData::MissionInfo& mission) {
    return PlayCatZoomScenarioAsync(player, mission.AcceptScenarioId, mission.Requester);
}

// Differs from the accept variant only in the story id; the requester is again the cat that is
// zoomed on.
Engine::Task<void> ScenarioPlayerUtils::PlayMissionCompleteAsync(IScenarioPlayer& player,
                                                                 const GameData::MissionInfo& mission) {
    return PlayCatZoomScenarioAsync(player, mission.CompleteScenarioId, mission.Requester);
}

}  // namespace ScenarioPlayer
