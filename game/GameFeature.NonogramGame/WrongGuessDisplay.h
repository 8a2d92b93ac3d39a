#pragma once
// How wrong guesses show on the level screen: a bubble pops on the cell where the wrong
// move was tried, the running count is written in the mistake area, and that area
// stays dimmed while three stars can still be earned.
#include <memory>

#include "GameBase/Nonogram/Coord.h"
#include "GameBase/Nonogram/FillState.h"
#include "engine/Reactive/IDisposable.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"

namespace Engine {
class CanvasGroup;
class Sprite;
class Text;
}

namespace GameFeature::NonogramGame {

class NonogramGameContext;

class WrongGuessBubblePopper : public Engine::Component {
public:
    NonogramGameContext* _context = nullptr;
    // The bubble: a child "@Red" with an image and a colour binder on its root; it
    // animates and removes itself.
    Engine::Prefab _bubblePrefab;
    std::shared_ptr<Engine::Sprite> _positiveSprite, _negativeSprite;

    void Pop(GameBase::Nonogram::Coord coord, GameBase::Nonogram::FillState mode);

    // The bubble template of the level screen.
    static Engine::Prefab DefaultBubblePrefab();
};

// The bubble's own animation: a pop, a short stay, a fade, then it is gone.
class WrongGuessBubble : public Engine::Component {
protected:
    void Start() override;
};

class WrongGuessCountPresenter : public Engine::Component {
public:
    NonogramGameContext* _context = nullptr;
    Engine::Text* _text = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::DisposablePtr _subscription;
};

class WrongGuessCountSwitcher : public Engine::Component {
public:
    NonogramGameContext* _context = nullptr;
    Engine::CanvasGroup* _target = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::DisposablePtr _subscription;
};

}  // namespace GameFeature::NonogramGame
