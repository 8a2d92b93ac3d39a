#pragma once
// Treasure cards (dormant): each cat's three treasures are pictures cut into
// (index + 2) x (index + 2) shards. The popup would show them in a snapping carousel
// with the owned shards laid on each card's board; nothing in the game opens it, and
// completing a puzzle records nothing. Its classes have no namespace.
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
#include "engine/Tween/Tween.h"

namespace Engine {
class RectTransform;
class Transform;
}
namespace GameModels {
class CatRepo;
class ShardRepo;
}
namespace GameServices {
class Transactor;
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

class TreasureCardPopupServant {
public:
    TreasureCardPopupServant(std::shared_ptr<GameModels::CatRepo> cats, std::shared_ptr<GameModels::ShardRepo> shards,
                             std::shared_ptr<GameServices::Transactor> transactor);
    // The cat's next treasure to collect; none when all three are collected.
    std::optional<GameBase::TreasureIndex> GetTreasureInProgress(GameBase::CatType cat) const;
    Core::BitField32 GetOwningShardList(const GameBase::TreasureKey& key) const;
    // The key of the puzzle completed: the cat's treasure in progress. Its transaction
    // records nothing in this build. Throws when the cat has none or the transactor refuses.
    GameBase::TreasureKey CompleteShardPuzzle(GameBase::CatType cat);

private:
    std::shared_ptr<GameModels::CatRepo> _cats;
    std::shared_ptr<GameModels::ShardRepo> _shards;
    std::shared_ptr<GameServices::Transactor> _transactor;
};
