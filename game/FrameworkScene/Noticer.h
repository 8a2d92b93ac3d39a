#pragma once
// The toast: one short message that pops in (0.15 s), stays 1.5 s and fades away
// (0.3 s). A new message cuts the running one short. The template "CanvasNoti" must be
// loaded by Initialize at start-up; a toast asked for before it has loaded is dropped.
// The toast belongs to the current Engine::Runtime.
#include <string>

namespace Engine {
class GameObject;
}

namespace Framework {

class Noticer {
public:
    static void Initialize();
    static void Show(const std::string& message, float offsetY = 0);

    // Tests and diagnostics: the toast object (null before the first toast) and its text.
    static Engine::GameObject* Instance();
    static std::string CurrentText();
    static float CurrentAlpha();
};

}  // namespace Framework
