#pragma once
// The divine message: a full-screen overlay that types one line from an unseen speaker,
// outside any story, and waits for the player to continue; the music can be lowered
// while it shows. Each play makes its overlay from the "DivineMessage" template.
#include <memory>
#include <string>
#include <vector>

#include "FrameworkScene/IBackKeyDelegate.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class CanvasGroup;
}

namespace Framework {
class BackKeyInputManager;
class InputLock;
}

namespace ScenarioPlayer {

class IScenarioMusicPlayer;
class TypeWriter;

class DivineMessageView : public Engine::Component, public Framework::IBackKeyDelegate {
public:
    Engine::CanvasGroup* _canvasGroup = nullptr;
    TypeWriter* _typeWriter = nullptr;
    // Destroys the overlay once its exit fade is over (each play makes a new one).
    bool _destroyOnExit = true;

    void Enter();
    Engine::Task<void> PlayLineAsync(std::string line);
    Engine::Task<void> PlayLinesAsync(std::vector<std::string> lines);
    void Exit();
    // The back key: the first press shows the whole line, the next continues.
    bool Invoke() override;
};

class DivineMessagePlayer {
public:
    static constexpr const char* Address = "DivineMessage";
    static constexpr int BackKeyPriority = -80;

    // The music player is the seam the sound service fills; null leaves music alone.
    DivineMessagePlayer(std::shared_ptr<Framework::InputLock> inputLock,
                        std::shared_ptr<Framework::BackKeyInputManager> backKeyInputManager,
                        std::shared_ptr<IScenarioMusicPlayer> music = nullptr);

    // Ends when the player has continued past the line and the overlay starts fading
    // out. The input lock is held while the template loads and the overlay enters
    // (0.3 s); with ducking the music goes to half volume over 1 s and back over 1 s.
    Engine::Task<void> PlayAsync(std::string line, bool ducking);

private:
    std::shared_ptr<Framework::InputLock> _inputLock;
    std::shared_ptr<Framework::BackKeyInputManager> _backKeyInputManager;
    std::shared_ptr<IScenarioMusicPlayer> _music;
};

}  // namespace ScenarioPlayer
