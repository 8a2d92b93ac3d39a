#pragma once
// Treasure cards (dormant): each cat's three treasures are pictures cut into
// (index + 2) x (index + 2) shards. The popup would show them in a snapping carousel
// with the owned shards laid on each card's board; nothing in the game opens it, and
// completing a puzzle records nothing. The servant over the record and the acquire
// runner are the tower's (TowerScene). Its classes have no namespace.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Core/BitField32.h"
#include "GameBase/CatType.h"
#include "GameBase/TreasureKey.h"
#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"
#include "engine/Tween/Tween.h"

namespace Engine {
class RectTransform;
class Transform;
}
namespace GameData {
class TreasureInfo;
}

// Where the pieces go on the 450-unit board: a shard's tile is (index mod size,
// index div size); tiles are cell = 450 / size wide, the board centred on its middle.
class ShardPuzzleBoardLayout {
public:
    static constexpr float BoardWidth = 450;
    static std::pair<int, int> TileOf(int shardIndex, int size) { return {shardIndex % size, shardIndex / size}; }
    static float Cell(int size) { return BoardWidth / static_cast<float>(size); }
    static Engine::Vector2 AnchoredPosition(std::pair<int, int> tile, int size);
    // The board sprite for a size: the sprites start at size 2.
    static int BoardSpriteIndex(int size) { return size - 2; }
};

// A piece's share of the treasure picture: the texture coordinate (u, v) of the piece's
// quad becomes ((col + u (1 + 2p) - p) / size, (row + v (1 + 2p) - p) / size), a little
// past its tile by the padding p.
class ShardPuzzlePieceMapping {
public:
    static Engine::Vector2 MapUv(Engine::Vector2 uv, int shardIndex, int size, float padding);
};

// Text bent on an arc of radius R = radius x scaleFactor around a centre R below its
// baseline: x becomes an angle of x / (2 pi R) turns, clockwise.
class CurvedTextMapping {
public:
    static Engine::Vector2 Map(Engine::Vector2 vertex, float radius, float scaleFactor);
};

// The carousel's snapping over a content whose items sit at their local X.
class TreasureCardScrollView final : public Engine::Component {
public:
    static constexpr const char* TypeName = "TreasureCardScrollView";
    static constexpr float ScreenCentre = 540, FlingVelocity = 10, SnapSeconds = 0.3f;

    Engine::Ref<Engine::Transform> _scrollContents;
    std::vector<float> _itemX;  // the items' local X, in order
    // The new focused index, then the old one.
    std::function<void(int, int)> OnSnappedItemChanged;

    int FocusedIndex() const { return _focusedIndex; }
    bool IsSnapped() const { return _isSnapped; }
    float ScrollPosition(int index) const { return ScreenCentre - _itemX[static_cast<std::size_t>(index)]; }
    // The item a release settles on.
    static int ChooseSnapIndex(float velocityX, float contentX, const std::vector<float>& itemX, int focused);

    void SnapImmediatelyWithoutNotify(int index);
    void OnPress();
    void OnRelease(float velocityX);

protected:
    void OnDestroy() override;

private:
    int _focusedIndex = -1;
    bool _isSnapped = true;
    Engine::Tweener<float> _move;
};

// What the treasure cards need of the game.
class ITreasureCardPopupServant {
public:
    virtual ~ITreasureCardPopupServant() = default;
    // The cat's three treasures, by index.
    virtual std::vector<const GameData::TreasureInfo*> GetTreasuresToPresent(GameBase::CatType cat) = 0;
    // The cat's next treasure to collect; none when all three are collected.
    virtual std::optional<GameBase::TreasureIndex> GetTreasureInProgress(GameBase::CatType cat) = 0;
    virtual Core::BitField32 GetOwningShardList(const GameBase::TreasureKey& key) = 0;
    // Records the completed puzzle of the cat's treasure in progress; its key.
    virtual GameBase::TreasureKey CompleteShardPuzzle(GameBase::CatType cat) = 0;
    // Shows the treasure won in the tower, without being awaited.
    virtual void RunTreasureAcquire(const GameBase::TreasureKey& key) = 0;
};

// Shows a treasure won in the tower.
class ITreasureAcquireRunner {
public:
    virtual ~ITreasureAcquireRunner() = default;
    virtual Engine::Task<void> RunAsync(GameBase::TreasureKey key) = 0;
};
