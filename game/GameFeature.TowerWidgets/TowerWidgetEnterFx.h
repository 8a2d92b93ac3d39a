#pragma once
// The HUD's entrance after the tower's enter sequence: the whole HUD fades in after
// 1.5 s, and the quest cell's message waits until 1.8 s.
#include "engine/Scene/Component.h"
#include "engine/Tween/Sequence.h"

namespace Engine {
class GameObject;
}

namespace GameFeature::TowerWidgets {

class QuestWidget;

class TowerWidgetEnterFx final : public Engine::Component {
public:
    static constexpr float FadeDelay = 1.5f;
    static constexpr float FadeSeconds = 0.6f;
    static constexpr float RemoveGroupAfter = 5.0f;
    static constexpr float MessageBlockSeconds = 1.8f;

    // Set on the template.
    Engine::GameObject* _canvas = nullptr;
    QuestWidget* _questWidget = nullptr;

    void Play();

protected:
    void OnDestroy() override;

private:
    Engine::Sequence _sequence;
};

}  // namespace GameFeature::TowerWidgets
