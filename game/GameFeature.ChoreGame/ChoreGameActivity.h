#pragma once
// The chore activity "ChoreGameActivity" over the live tower: the title naming the cat,
// the goal, the item's icon and the progress; each collected item flies from where it
// was to the icon and the count goes up; when the last one arrives the complete mark
// shows and, 0.3 s later, the finish button. Only the first press of it counts.
#include <functional>
#include <memory>

#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Prefab;
class RectTransform;
class Sprite;
class Text;
}

namespace GameFeature::ChoreGame {

class ChoreGameContext;

class ChoreGameActivity final : public Engine::Component, public Engine::IInjectable, public Framework::ISubmitHandler {
public:
    static constexpr const char* Address = "ChoreGameActivity";

    // Set on the template.
    Engine::Text* _titleText = nullptr;
    Engine::Text* _goalText = nullptr;
    Engine::Image* _itemIcon = nullptr;
    Engine::GameObject* _completeMark = nullptr;
    Engine::Text* _progressText = nullptr;
    Engine::Button* _finishButton = nullptr;
    Engine::GameObject* _pangEffect = nullptr;
    std::shared_ptr<Engine::Prefab> _puffParticle;
    std::string _sfxSuccess = "Sfx_Cling";
    Engine::RectTransform* _effectRoot = nullptr;  // where flying items are drawn

    std::shared_ptr<ChoreGameContext> _context;

    // Raised once, when the finish button is pressed.
    std::function<void()> OnFinish;
    bool Finished() const { return _finished; }
    int ShownProgress() const { return _shownProgress; }

    void Inject(Engine::InjectContext& context) override;
    void Submit(Engine::GameObject* sender) override;

    Engine::Task<void> PlayEarnAsync(int progress, Engine::Vector2 start, std::shared_ptr<Engine::Sprite> sprite);

    static Engine::Prefab CreatePrefab();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool _finished = false;
    bool _started = false;
    int _shownProgress = 0;
};

}  // namespace GameFeature::ChoreGame
