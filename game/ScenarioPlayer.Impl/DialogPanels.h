#pragma once
// The two dialog panels and the zoom panel's per-channel text box.
//
// DialogPanel_Simple ("DialogSimple", the tutorials): one text box with one type
//   writer; each speaker channel's tag is driven by an animator with the states
//   "Hidden", "Idle" and "Dimmed" and the triggers "Show", "Dim" and "Undim"; the box
//   moves between named anchors.
// DialogPanel_Zoom ("DialogZoom", a cat's mission story): enters and leaves through a
//   timeline (its "Exit" label starts the exit part; its entrance signal calls
//   HandleEntered), one type writer per channel, a title ribbon in the cat's colours,
//   a choice selector and anchors where character figures enter and leave.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "FrameworkScene/IBackKeyDelegate.h"
#include "ScenarioPlayer.Impl/DialogPanelBase.h"
#include "engine/Tasks/TaskCompletionSource.h"

namespace Engine {
class Animator;
class Image;
class PlayableDirector;
class RectTransform;
class Transform;
class GameObject;
}

namespace ScenarioPlayer {

class ChoiceSelector;
class TypeWriter;

class DialogPanel_Simple : public DialogPanelBase,
                           public IDialogPanel_Anchor,
                           public Framework::ISubmitHandler,
                           public Framework::IBackKeyDelegate {
public:
    Engine::Transform* _anchorContainer = nullptr;
    Engine::Transform* _dialog = nullptr;
    TypeWriter* _typeWriter = nullptr;
    // Element i drives channel i + 1.
    std::vector<Engine::Animator*> _channelAnimators;

    Engine::Task<void> ShowAsync() override;
    Engine::Task<void> HideAsync() override;
    void HideImmediate() override;
    Engine::Task<void> PrintAsync(std::string text, int channelId, bool autoFinish,
                                  Engine::CancellationToken token) override;
    void Cleanup(int channel) override;
    Engine::Task<int> ShowChoicesAsync(std::string ask, std::vector<std::string> choices,
                                       Engine::CancellationToken token) override;
    void SetAnchor(const std::string& anchorName) override;
    void Submit(Engine::GameObject* sender) override;
    bool Invoke() override;
    void Proceed();

protected:
    void Awake() override;

private:
    void PanelCleanup();
    void FocusChannel(int channel);
};

class DialogChannel : public Engine::Component, public Framework::ISubmitHandler {
public:
    int Id = 0;
    Engine::GameObject* _textContainer = nullptr;  // optional
    TypeWriter* _typeWriter = nullptr;
    float _delayBeforeTyping = 0;

    void Cleanup();
    Engine::Task<void> SayAsync(std::string text, bool autoFinish, Engine::CancellationToken token);
    void Proceed();
    void Submit(Engine::GameObject*) override { Proceed(); }
};

class DialogPanel_Zoom : public DialogPanelBase,
                         public IDialogPanel_TitleRibbon,
                         public IDialogPanel_Character,
                         public Framework::ISubmitHandler,
                         public Framework::IBackKeyDelegate {
public:
    Engine::PlayableDirector* _director = nullptr;
    std::vector<DialogChannel*> _channels;
    ChoiceSelector* _choiceSelector = nullptr;
    Engine::GameObject* _titleRibbon = nullptr;
    std::vector<Engine::Transform*> _characterAnchors;

    Engine::Task<void> ShowAsync() override;
    Engine::Task<void> HideAsync() override;
    void HideImmediate() override;
    Engine::Task<void> PrintAsync(std::string text, int channelId, bool autoFinish,
                                  Engine::CancellationToken token) override;
    void Cleanup(int channel) override;
    Engine::Task<int> ShowChoicesAsync(std::string ask, std::vector<std::string> choices,
                                       Engine::CancellationToken token) override;
    void ShowTitleRibbon(const DialogTitleRibbonContent& content) override;
    void Enter(const std::string& key, const Engine::Prefab& characterTemplate, const std::string& anchor,
               Engine::Vector2 offset) override;
    void Exit(const std::string& key) override;
    void Submit(Engine::GameObject* sender) override;
    bool Invoke() override;
    void Proceed();
    // Called by the timeline when the entrance has played.
    void HandleEntered();
    // The scale an entered character gets in a panel of that size.
    static float CharacterScale(Engine::Vector2 panelSize);

protected:
    void Awake() override;

private:
    void PanelCleanup();
    void CleanupChannels();
    std::optional<Engine::TaskCompletionSource<void>> _enterCompleteTCS;
    std::map<int, DialogChannel*> _channelDict;
    DialogChannel* _lastChannel = nullptr;
};

// Finds or makes the panel of an address under the dialog root: one per address,
// kept (inactive while hidden) for the rest of the scene.
class DialogPanelFactory {
public:
    static Engine::Task<DialogPanelBase*> GetAsync(std::string address, Engine::RectTransform* root);
};

// Colours a ribbon image with a cat's ribbon colour from the colour-scheme table.
class DialogRibbonColorFill : public Engine::Component {
public:
    Engine::Image* _image = nullptr;
    void Load(GameBase::CatType cat);
};

}  // namespace ScenarioPlayer
