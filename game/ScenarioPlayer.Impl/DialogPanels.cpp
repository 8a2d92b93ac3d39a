/*
 * Implements two dialog panels, the zoom panel's text channels and the factory that loads panels
 * by address. A printed text goes straight to the type writer in the simple panel, and through the
 * DialogChannel with the given id in the zoom panel. Proceed takes the same way, reaching in the
 * zoom panel just the channel printed last. The zoom panel's entrance is a completion source that
 * ends through HandleEntered, HideImmediate or a newer ShowAsync. Where a coroutine touches scene
 * objects after a co_await, it checks a Ref first, since they may have been destroyed meanwhile.
 */
#include "ScenarioPlayer.Impl/DialogPanels.h"

#include <algorithm>

#include "Core/Exceptions.h"
#include "CoreScene/AddressableUtils.h"
#include "CoreScene/SceneExtensionMethods.h"
#include "CoreScene/TimelineUtils.h"
#include "GameData/Tables.h"
#include "ScenarioPlayer.Impl/ChoiceSelector.h"
#include "ScenarioPlayer.Impl/TypeWriter.h"
#include "TimelineUtils/ExtensionMethods.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/PlayableDirector.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Text.h"

namespace ScenarioPlayer {

namespace {

// An empty coroutine, used as the task of methods whose work is done within the call.
Engine::Task<void> Done() { co_return; }

// The Ref turns empty if the object goes away during the delay, for instance with its scene, and
// then nothing is left to destroy.
Engine::Task<void> DestroyLater(Engine::Ref<Engine::GameObject> target, double seconds) {
    co_await Engine::Delay(seconds);
    if (target) Engine::Destroy(target.get());
}

}  // namespace

// ---- simple panel ------------------------------------------------------------------

void DialogPanel_Simple::Awake() { PanelCleanup(); }

// The writer's object stays inactive until PrintAsync switches it on again.
void DialogPanel_Simple::PanelCleanup() {
    if (!_typeWriter) return;
    _typeWriter->gameObject()->SetActive(false);
    _typeWriter->Cleanup();
}

Engine::Task<void> DialogPanel_Simple::ShowAsync() {
    gameObject()->SetActive(true);
    return Done();
}

Engine::Task<void> DialogPanel_Simple::HideAsync() {
    HideImmediate();
    return Done();
}

void DialogPanel_Simple::HideImmediate() {
    PanelCleanup();
    gameObject()->SetActive(false);
}

// Channel numbers start at 1: for channel 2, element 1 is shown or undimmed, and element 0 is
// dimmed if it is idle. Other tags that are still hidden stay hidden, and a speaker that is
// already idle gets no trigger. A number outside the list dims every idle tag.
void DialogPanel_Simple::FocusChannel(int channel) {
    for (std::size_t i = 0; i < _channelAnimators.size(); ++i) {
        Engine::Animator* animator = _channelAnimators[i];
        if (!animator) continue;
        const Engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        if (static_cast<int>(i) + 1 == channel) {
            // A zero state hash counts as "Hidden", so an animator that reports no state yet still
            // gets its "Show".
            if (state.shortNameHash == 0 || state.IsName("Hidden")) animator->SetTrigger("Show");
            else if (state.IsName("Dimmed")) animator->SetTrigger("Undim");
        } else if (state.IsName("Idle")) {
            animator->SetTrigger("Dim");
        }
    }
}

Engine::Task<void> DialogPanel_Simple::PrintAsync(std::string text, int channelId, bool autoFinish,
                                                  Engine::CancellationToken token) {
    // ShowAsync has nothing left to wait for in this panel, so its task can be dropped.
    if (!gameObject()->activeSelf()) ShowAsync().Forget();
    FocusChannel(channelId);
    if (!_typeWriter) throw Core::InvalidOperationException("DialogPanel_Simple has no type writer.");
    _typeWriter->gameObject()->SetActive(true);
    return _typeWriter->TypeTextAsync(std::move(text), autoFinish, token);
}

// The channel number is ignored because all channels share the one writer.
void DialogPanel_Simple::Cleanup(int) {
    if (_typeWriter) _typeWriter->Cleanup();
}

// This is no coroutine, so the exception leaves the call itself and not a later co_await.
Engine::Task<int> DialogPanel_Simple::ShowChoicesAsync(std::string, std::vector<std::string>, Engine::CancellationToken) {
    throw Core::NotSupportedException("DialogPanel_Simple shows no choices.");
}

// Compares the direct children of the container by name and takes the first match. A panel without
// a container or dialog box ignores the call, but an unknown name throws and leaves the box where
// it was.
void DialogPanel_Simple::SetAnchor(const std::string& anchorName) {
    if (!_anchorContainer || !_dialog) return;
    Engine::Transform* anchor = nullptr;
    for (int i = 0; i < _anchorContainer->childCount(); ++i) {
        Engine::Transform* child = _anchorContainer->GetChild(i);
        if (child->gameObject()->GetName() == anchorName) {
            anchor = child;
            break;
        }
    }
    if (!anchor) throw Core::KeyNotFoundException("No dialog anchor is named: " + anchorName);
    _dialog->SetParent(anchor, false);
    // With the local position at zero, the box sits at its new anchor's origin, whatever offset it
    // had before.
    _dialog->SetLocalPosition({0, 0, 0});
}

void DialogPanel_Simple::Proceed() {
    if (_typeWriter) _typeWriter->Proceed();
}
void DialogPanel_Simple::Submit(Engine::GameObject*) { Proceed(); }
bool DialogPanel_Simple::Invoke() {
    Proceed();
    return true;
}

// ---- channel -----------------------------------------------------------------------

void DialogChannel::Cleanup() {
    if (_typeWriter) {
        _typeWriter->gameObject()->SetActive(false);
        _typeWriter->Cleanup();
    }
    if (_textContainer) _textContainer->SetActive(false);
}

Engine::Task<void> DialogChannel::SayAsync(std::string text, bool autoFinish, Engine::CancellationToken token) {
    Engine::Ref<DialogChannel> self(this);
    // Switching the container off and on again restarts whatever depends on its activation, for
    // each new line.
    if (_textContainer) {
        _textContainer->SetActive(false);
        _textContainer->SetActive(true);
    }
    if (!_typeWriter) throw Core::InvalidOperationException("DialogChannel has no type writer.");
    Engine::Ref<TypeWriter> writer(_typeWriter);
    _typeWriter->gameObject()->SetActive(true);
    // Cleanup comes before the optional delay, so leftovers of the previous line do not stand
    // during the wait.
    _typeWriter->Cleanup();
    if (_delayBeforeTyping != 0) co_await Engine::Delay(_delayBeforeTyping, Engine::DelayType::Scaled, token);
    // A channel or writer destroyed during the delay ends the line quietly, without an exception.
    if (!self || !writer) co_return;
    try {
        co_await writer->TypeTextAsync(std::move(text), autoFinish, token);
    } catch (...) {
        // A cancelled or failed line is cleaned up before the error goes on to the caller.
        if (writer) writer->Cleanup();
        throw;
    }
}

void DialogChannel::Proceed() {
    if (_typeWriter) _typeWriter->Proceed();
}

// ---- zoom panel --------------------------------------------------------------------

void DialogPanel_Zoom::Awake() {
    // The map is rebuilt from the list: empty entries are skipped, and a repeated id throws, since
    // a lookup could reach just one of the two channels.
    _channelDict.clear();
    for (DialogChannel* c : _channels) {
        if (!c) continue;
        if (!_channelDict.emplace(c->Id, c).second)
            throw Core::ArgumentException("Two dialog channels have the id " + std::to_string(c->Id) + ".");
    }
    PanelCleanup();
}

void DialogPanel_Zoom::CleanupChannels() {
    for (DialogChannel* c : _channels)
        if (c) c->Cleanup();
}

void DialogPanel_Zoom::PanelCleanup() {
    CleanupChannels();
    if (_choiceSelector) _choiceSelector->gameObject()->SetActive(false);
    // Without a last channel, Proceed does nothing until the next PrintAsync.
    _lastChannel = nullptr;
}

Engine::Task<void> DialogPanel_Zoom::ShowAsync() {
    gameObject()->SetActive(true);
    // The local copy shares its state with the member. Its task can still be returned after
    // HandleEntered has cleared the member, which happens within this call when there is no
    // director.
    Engine::TaskCompletionSource<void> entered;
    if (_enterCompleteTCS) _enterCompleteTCS->TrySetResult();  // an older entrance ends with this one
    _enterCompleteTCS = entered;
    if (_director) {
        // The timeline must be rewound because HideAsync leaves it in its exit part. The source is
        // already stored at this point, so an entrance signal raised during these calls finds it.
        _director->SetTime(0);
        _director->Play();
        _director->Evaluate();
    } else {
        HandleEntered();
    }
    return entered.Task();
}

void DialogPanel_Zoom::HandleEntered() {
    if (!_enterCompleteTCS) return;
    auto entered = *_enterCompleteTCS;
    _enterCompleteTCS.reset();
    entered.TrySetResult();
}

// The text goes first, then the exit part plays, and only after it stops are the choices and the
// panel itself hidden. Without a director, or when the panel is not active in the scene, the exit
// part is skipped and the panel is hidden directly.
Engine::Task<void> DialogPanel_Zoom::HideAsync() {
    Engine::Ref<DialogPanel_Zoom> self(this);
    _lastChannel = nullptr;
    CleanupChannels();
    if (_director && gameObject()->activeInHierarchy()) {
        TimelineUtils::ExtensionMethods::JumpToLabelAndResume(*_director, "Exit");
        co_await Core::TimelineUtils::WaitUntilStopAsync(*_director);
    }
    if (!self) co_return;
    PanelCleanup();
    gameObject()->SetActive(false);
}

void DialogPanel_Zoom::HideImmediate() {
    PanelCleanup();
    if (_enterCompleteTCS) HandleEntered();  // a pending entrance never waits on a hidden panel
    gameObject()->SetActive(false);
}

Engine::Task<void> DialogPanel_Zoom::PrintAsync(std::string text, int channelId, bool autoFinish,
                                                Engine::CancellationToken token) {
    // Clearing all channels leaves at most one speaking. It happens before the lookup, so an
    // unknown id also clears the texts and then throws.
    CleanupChannels();
    auto it = _channelDict.find(channelId);
    if (it == _channelDict.end())
        throw Core::KeyNotFoundException("DialogZoom has no channel " + std::to_string(channelId) + ".");
    _lastChannel = it->second;
    return it->second->SayAsync(std::move(text), autoFinish, token);
}

// An unknown id is ignored here, whereas PrintAsync throws for it.
void DialogPanel_Zoom::Cleanup(int channel) {
    if (auto it = _channelDict.find(channel); it != _channelDict.end()) it->second->Cleanup();
}

Engine::Task<int> DialogPanel_Zoom::ShowChoicesAsync(std::string ask, std::vector<std::string> choices,
                                                     Engine::CancellationToken token) {
    Engine::Ref<DialogPanel_Zoom> self(this);
    if (!_choiceSelector) throw Core::InvalidOperationException("DialogZoom has no choice selector.");
    Engine::Ref<ChoiceSelector> selector(_choiceSelector);
    // The channels are cleared and the last one forgotten, so a submit or back key during the
    // prompt does not advance a line that is no longer shown.
    CleanupChannels();
    _lastChannel = nullptr;
    _choiceSelector->gameObject()->SetActive(true);
    int index = 0;
    try {
        index = co_await selector->PromptChoicesAsync(std::move(ask), std::move(choices), token);
    } catch (...) {
        // The selector is hidden after a failure or cancellation too, so no unanswered box stays
        // on the panel.
        if (selector) selector->gameObject()->SetActive(false);
        throw;
    }
    if (selector) selector->gameObject()->SetActive(false);
    co_return index;
}

void DialogPanel_Zoom::ShowTitleRibbon(const DialogTitleRibbonContent& content) {
    if (!_titleRibbon) return;
    if (auto* text = _titleRibbon->GetComponentInChildren<Engine::Text>(true)) text->SetText(content.Title);
    if (auto* fill = _titleRibbon->GetComponent<DialogRibbonColorFill>()) fill->Load(content.CatTypeForRibbonColor);
}

// Divides 0.5625 (9:16) by the panel's width-to-height ratio and keeps the result between 1 and
// 1.3, so figures grow in narrow panels and never shrink in wide ones. A 1080 x 1920 panel gives
// 1, 1080 x 2400 has the ratio 0.45 and gives 1.25, and 1536 x 2048 gives 0.75, which is raised to
// 1. An empty size gives 1 and avoids a division by zero.
float DialogPanel_Zoom::CharacterScale(Engine::Vector2 panelSize) {
    if (panelSize.x <= 0 || panelSize.y <= 0) return 1;
    const float s = 0.5625f / (panelSize.x / panelSize.y);
    return std::clamp(s, 1.0f, 1.3f);
}

void DialogPanel_Zoom::Enter(const std::string& key, const Engine::Prefab& characterTemplate, const std::string& anchor,
                             Engine::Vector2 offset) {
    Engine::Transform* target = nullptr;
    for (Engine::Transform* a : _characterAnchors)
        if (a && a->gameObject()->GetName() == anchor) {
            target = a;
            break;
        }
    if (!target) throw Core::KeyNotFoundException("DialogZoom has no character anchor " + anchor + ".");
    Engine::GameObject* figure = Engine::Instantiate(characterTemplate, target);
    // The object's name is the only record of the key; Exit searches the anchors for it.
    figure->SetName(key);
    if (auto* rt = dynamic_cast<Engine::RectTransform*>(figure->transform())) rt->SetAnchoredPosition(offset);
    // Used when the panel has no RectTransform; this size leads to a scale of 1.
    Engine::Vector2 size{1080, 1920};
    if (auto* own = dynamic_cast<Engine::RectTransform*>(transform())) {
        const auto r = own->rect();
        size = {r.width, r.height};
    }
    const float s = CharacterScale(size);
    figure->transform()->SetLocalScale({s, s, 1});
}

// Removes the first match in anchor order and does nothing for an unknown key.
void DialogPanel_Zoom::Exit(const std::string& key) {
    for (Engine::Transform* a : _characterAnchors) {
        if (!a) continue;
        for (int i = 0; i < a->childCount(); ++i) {
            Engine::GameObject* figure = a->GetChild(i)->gameObject();
            // An object already marked for destruction can still be a child for a while, so it is
            // passed over in favour of a newer figure with the same key.
            if (figure->GetName() != key || figure->IsDestroyRequested()) continue;
            if (auto* animator = figure->GetComponent<Engine::Animator>()) animator->SetTrigger("Trigger_Exit");
            // The figure gets a fixed second for its exit animation, whatever the animator's
            // state; nobody waits for it.
            DestroyLater(Engine::Ref<Engine::GameObject>(figure), 1.0).Forget();
            return;
        }
    }
}

void DialogPanel_Zoom::Proceed() {
    if (_lastChannel) _lastChannel->Proceed();
}
void DialogPanel_Zoom::Submit(Engine::GameObject*) { Proceed(); }
bool DialogPanel_Zoom::Invoke() {
    Proceed();
    return true;
}

// ---- ribbon colour -------------------------------------------------------------------

void DialogRibbonColorFill::Load(GameBase::CatType cat) {
    if (!_image) return;
    try {
        // A failed table lookup is logged and the image keeps its colour, so the ribbon's title
        // still shows.
        _image->SetColor(GameData::Tables::CatColorScheme()[cat].RibbonFront);
    } catch (const std::exception& e) {
        static const Core::DebugLogger logger("DialogRibbonColorFill");
        logger.Exception(e);
    }
}

// ---- factory -------------------------------------------------------------------------

Engine::Task<DialogPanelBase*> DialogPanelFactory::GetAsync(std::string address, Engine::RectTransform* root) {
    if (!root) throw Core::ArgumentException("The dialog root is missing.", "root");
    Engine::Ref<Engine::RectTransform> rootRef(root);
    // The child named after the address also records the progress: inactive while the panel loads,
    // active once its instance is in place.
    Engine::Transform* container = nullptr;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->GetChild(i)->gameObject()->GetName() == address) {
            container = root->GetChild(i);
            break;
        }
    if (container) {
        // Another call may still be loading this panel, so this one checks each frame until the
        // container is active. If that load fails, the container is destroyed, the Ref turns empty
        // and this call throws as well.
        Engine::Ref<Engine::Transform> ref(container);
        while (ref && !ref->gameObject()->activeSelf()) co_await Engine::NextFrame();
        if (!ref || ref->childCount() == 0) throw Core::InvalidOperationException("The dialog panel " + address + " is gone.");
        co_return ref->GetChild(0)->gameObject()->GetComponent<DialogPanelBase>();
    }
    Engine::RectTransform* made = Core::SceneExtensionMethods::NewChild(*root, address);
    Core::SceneExtensionMethods::Expand(*made);
    // The container has to exist and be inactive before the first co_await, so that a second call
    // for the same address waits for it and does not load another panel.
    made->gameObject()->SetActive(false);
    Engine::Ref<Engine::RectTransform> madeRef(made);
    std::shared_ptr<Engine::Prefab> prefab;
    try {
        prefab = co_await Core::AddressableUtils::LoadPrefabAsync(address);
    } catch (...) {
        // A failed load must not leave a container that later calls would wait on forever.
        if (madeRef) Engine::DestroyImmediate(madeRef->gameObject());
        throw;
    }
    if (!madeRef) throw Core::InvalidOperationException("The dialog root went away while " + address + " loaded.");
    if (!prefab) {
        Engine::DestroyImmediate(madeRef->gameObject());
        throw Core::InvalidOperationException("The dialog panel " + address + " has no template.");
    }
    Engine::GameObject* instance = Engine::Instantiate(*prefab, madeRef.get());
    auto* panel = instance->GetComponent<DialogPanelBase>();
    // The instance is switched off before its container is switched on. Waiting calls are let
    // through, yet the panel does not appear until ShowAsync.
    instance->SetActive(false);
    madeRef->gameObject()->SetActive(true);
    if (!panel) throw Core::InvalidOperationException("The template " + address + " has no dialog panel.");
    co_return panel;
}

}  // namespace ScenarioPlayer
