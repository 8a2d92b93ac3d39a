/*
 * Separates what a panel must do from what it may do. The capability classes do not derive from
 * DialogPanelBase, so code holding a base pointer needs a cross cast such as dynamic_cast, which
 * gives null for a panel without that capability. Showing, hiding, printing and choosing return
 * tasks to wait on, while HideImmediate and Cleanup return nothing to wait for.
 */
#pragma once
// The dialog panel contract the story player uses, and the capabilities a panel may
// add (anchors, a title ribbon, character figures).
#include <string>
#include <vector>

#include "ScenarioPlayer/DialogTitleRibbonContent.h"
#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"
#include "engine/Tasks/CancellationToken.h"
#include "engine/Tasks/Task.h"

namespace ScenarioPlayer {

class DialogPanelBase : public Engine::Component {
public:
    virtual Engine::Task<void> ShowAsync() = 0;
    virtual Engine::Task<void> HideAsync() = 0;
    virtual void HideImmediate() = 0;
    virtual Engine::Task<void> PrintAsync(std::string text, int channelId, bool autoFinish,
                                          Engine::CancellationToken token) = 0;
    virtual void Cleanup(int channel) = 0;
    // The result is the 0-based index of the chosen entry; a panel without choices throws instead.
    virtual Engine::Task<int> ShowChoicesAsync(std::string ask, std::vector<std::string> choices,
                                               Engine::CancellationToken token) = 0;
};

class IDialogPanel_Anchor {
public:
    virtual ~IDialogPanel_Anchor() = default;
    virtual void SetAnchor(const std::string& anchorName) = 0;
};

class IDialogPanel_TitleRibbon {
public:
    virtual ~IDialogPanel_TitleRibbon() = default;
    virtual void ShowTitleRibbon(const DialogTitleRibbonContent& content) = 0;
};

class IDialogPanel_Character {
public:
    virtual ~IDialogPanel_Character() = default;
    // The key identifies the figure from here on: Exit must be given the same one.
    virtual void Enter(const std::string& key, const Engine::Prefab& characterTemplate, const std::string& anchor,
                       Engine::Vector2 offset) = 0;
    virtual void Exit(const std::string& key) = 0;
};

}  // namespace ScenarioPlayer
