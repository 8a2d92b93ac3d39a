#pragma once
// The in-level menu: a popup opened only through the level's back-key chain (the back
// key, or the menu button that presses it). It switches music and sound effects on or
// off (the global preferences "Sound_Bgm_Mute" and "Sound_Sfx_Mute"), switches between
// the touch and the cross-key controls, resets the level after a question, and leaves
// it. It talks to the level only through INonogramMenuDelegate.
#include <memory>

#include "FrameworkScene/IBackKeyDelegate.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class Image;
class Sprite;
}
namespace Framework {
class GlobalPopupOpener;
class SystemContainer;
}

namespace GameFeature::NonogramGame {

class INonogramMenuDelegate;
class NonogramGameContext;

// The mute choices of the game, kept in the global preferences.
class NonogramMuteChoices {
public:
    static constexpr const char* BgmKey = "Sound_Bgm_Mute";
    static constexpr const char* SfxKey = "Sound_Sfx_Mute";
    static bool BgmMuted();
    static bool SfxMuted();
    // Stores the choice and tells the game's mixer (NonogramGameSeams::ApplyMute).
    static void SetBgmMuted(bool muted);
    static void SetSfxMuted(bool muted);
};

// An on/off switch drawn from the kit's toggle sprites; a click asks for the other
// state, the owner confirms it.
class NonogramToggle : public Engine::Component {
public:
    Engine::Image* _image = nullptr;
    Engine::Image* _icon = nullptr;
    std::shared_ptr<Engine::Sprite> _onIcon, _offIcon;
    std::function<void(bool wanted)> OnClick;

    bool IsOn() const { return _on; }
    void Set(bool on);
    void HandleClick() {
        if (OnClick) OnClick(!_on);
    }

private:
    bool _on = false;
};

// Offered to the popup's injection when it opens: the level it belongs to.
struct NonogramMenuDelegateArg {
    INonogramMenuDelegate* Delegate = nullptr;
};

class MenuOpenManager : public Engine::Component, public Framework::IBackKeyDelegate {
public:
    NonogramGameContext* _context = nullptr;
    INonogramMenuDelegate* _delegate = nullptr;

    bool Invoke() override;
    Engine::Task<void> TryOpenPopupAsync();
    bool IsOpen() const { return _isOpen; }

protected:
    void Start() override;

private:
    bool _isOpen = false;
};

class NonogramMenuPopup : public Engine::Component, public Engine::IInjectable {
public:
    NonogramToggle* _bgmToggle = nullptr;
    NonogramToggle* _sfxToggle = nullptr;
    NonogramToggle* _vibrationToggle = nullptr;
    NonogramToggle* _crossKeyToggle = nullptr;
    Engine::Image* _exitButton = nullptr;
    std::shared_ptr<Engine::Sprite> _exitButtonSpriteForGallery;
    INonogramMenuDelegate* _delegate = nullptr;
    std::shared_ptr<Framework::GlobalPopupOpener> _globalPopupOpener;

    void Inject(Engine::InjectContext& context) override;
    void HandleOnClickReset();
    Engine::Task<void> ResetAsync();
    void HandleOnClickExit();

    static Engine::Prefab CreatePrefab(float animationSeconds);
    // Registers the template "NonogramMenuPopup".
    static void Register(float animationSeconds = 0.18f);

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace GameFeature::NonogramGame
