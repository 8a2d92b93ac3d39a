#pragma once
// What a board skin adds beyond its background and colours: the premium skin's live
// background (a tree that shakes and sheds leaves when tapped) and its burst of sparks
// on every filled cell.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "GameBase/Nonogram/Coord.h"
#include "GameBase/NonogramSkinKey.h"
#include "engine/Input/Input.h"
#include "engine/Scene/Component.h"
#include "engine/UI/EventSystem.h"

namespace Engine {
class Transform;
}

namespace GameFeature::NonogramGame {

class NonogramGameContext;

// A small burst of sparks drawn in the board's units (the premium stroke effect).
class StrokeSparkBurst : public Engine::Component {
public:
    // Emits count sparks from a point of the board (board units).
    void Emit(int count, Engine::Vector2 position);
    int Emitted() const { return _emitted; }

private:
    int _emitted = 0;
};

class NonogramSkinController_Premium : public Engine::Component {
public:
    static constexpr int Weights[4] = {1, 8, 2, 1};

    NonogramGameContext* _context = nullptr;
    StrokeSparkBurst* _particleSystem = nullptr;

    void HandleAfterFillCell(GameBase::Nonogram::Coord coord);
    // The spark count for a draw r in 0..11 by the weights 1, 8, 2, 1.
    static int CountFromDraw(int r);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::uint64_t _subscription = 0;
};

class TreeActor : public Engine::Component, public Engine::IPointerClickHandler {
public:
    int _emitCountMin = 4, _emitCountMax = 9;
    Engine::Transform* _crown = nullptr;
    Engine::Transform* _leafRoot = nullptr;

    void OnPointerClick(Engine::PointerEventData& e) override;
    int Shakes() const { return _shakes; }

private:
    int _shakes = 0;
};

// The skin selector popup ("NonogramSkinSelector", built with the shops): it tells
// which skin the player picked.
class ISkinSelector {
public:
    virtual ~ISkinSelector() = default;
    std::function<void(GameBase::NonogramSkinKey)> OnSelect;
};

// The "new" badge of the skin button: shown while the night sky is not owned or the
// premium skin's badge preference is on; once it has no reason left it stops checking.
class NonogramSkinBadgeController : public Engine::Component {
public:
    Engine::GameObject* _badge = nullptr;
    NonogramGameContext* _context = nullptr;
    std::int32_t _saveId = 0;

    bool ShouldActivate() const;
    void Refresh();

protected:
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
};

// Hides the skin button for beginners: it shows with more than two cats or more than
// one board skin owned.
class NonogramSkinButtonHider : public Engine::Component {
public:
    NonogramGameContext* _context = nullptr;

    bool IsSkinUnlocked() const;

protected:
    void Start() override;
};

class NonogramSkinControllerFactory {
public:
    // The premium skin gets its controller on the level object.
    static void AddControllerIfNecessary(NonogramGameContext& context);
    // The skin's live background under the anchor (the premium tree), if it has one.
    static void AddBackground(NonogramGameContext& context, Engine::Transform* anchor);
};

}  // namespace GameFeature::NonogramGame
