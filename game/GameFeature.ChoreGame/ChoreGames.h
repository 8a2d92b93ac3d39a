#pragma once
// The two chore mini-games over the live tower:
// - ChoreGameCleanRoom: the camera goes to the asking cat's room (which cannot scroll
//   meanwhile) and dust motes drift about it; each tap collects one.
// - ChoreGameCollectThings: small things are placed in the other cats' rooms (their
//   covered parts marked) and glint now and then; the player scrolls to find and tap
//   them.
#include <memory>
#include <optional>
#include <vector>

#include "GameFeature.ChoreGame/ChoreGame.h"
#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class GameObject;
class Sprite;
}

namespace GameFeature::ChoreGame {

// Drifts a dust mote inside a rectangle of its room, turning and breathing.
class ChoreItemDust final : public Engine::Component {
public:
    Engine::Rect MoveBoundary;
    Engine::Vector2 Velocity;
    float AngularVelocity = 0;
    float BaseScale = 1;
    float ScaleTime = 0;

    // One frame of motion.
    void Advance(float dt);

protected:
    void Update() override;
};

class ChoreGameCleanRoom final : public IChoreGame {
public:
    explicit ChoreGameCleanRoom(std::shared_ptr<ChoreGameContext> context) : _context(std::move(context)) {}
    Engine::Task<void> RunAsync() override;
    int Collected() const override { return _collected; }

    // The mote set-up: boundary, velocity, spin, scale and a random place in the room.
    static ChoreItemDust* SetUpDust(Engine::GameObject& mote);
    void HandleTap(Engine::GameObject* mote);

private:
    std::shared_ptr<ChoreGameContext> _context;
    int _collected = 0;
};

// The glint of the chore items: their shine power over time.
class ChoreItemShine {
public:
    // clamp01((sin(2 pi t / 2.5) - 0.75) x 4) x 0.3, t seconds since the glinting began
    // (a second after the start).
    static float PowerAt(double secondsSinceStart);
};

class ChoreGameCollectThings final : public IChoreGame {
public:
    explicit ChoreGameCollectThings(std::shared_ptr<ChoreGameContext> context) : _context(std::move(context)) {}
    Engine::Task<void> RunAsync() override;
    int Collected() const override { return _collected; }
    void HandleTap(Engine::GameObject* item);
    const std::vector<Engine::Ref<Engine::GameObject>>& Items() const { return _items; }

private:
    std::shared_ptr<ChoreGameContext> _context;
    std::vector<Engine::Ref<Engine::GameObject>> _items;
    std::vector<std::shared_ptr<Engine::Sprite>> _itemSprites;  // the loaded pictures, by item
    int _collected = 0;
    double _shineStart = 0;
};

}  // namespace GameFeature::ChoreGame
