#pragma once
// The treasure cards' views (dormant like the popup): the puzzle board that lays the
// owned shards on its tiles, a piece that shows its own share of the treasure picture
// (a little past its tile by its padding), the factory of pieces, the card presenter
// and the completion effect that takes the finished card and shows the treasure.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameData/TreasureTable.h"
#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"
#include "engine/Tasks/TaskCompletionSource.h"
#include "engine/UI/Graphic.h"

namespace Engine {
class Image;
class RawImage;
class Sprite;
class Text;
class Texture;
class Transform;
}  // namespace Engine

// On the piece's graphic: each vertex's texture coordinate becomes the piece's share of
// the picture (ShardPuzzlePieceMapping).
class ShardPuzzlePiece final : public Engine::Component, public Engine::IMeshModifier {
public:
    static constexpr const char* TypeName = "ShardPuzzlePiece";
    int ShardIndex() const { return _shardIndex; }
    int Size() const { return _size; }
    float Padding() const { return _padding; }
    // Sets the board size and the shard, and redraws the piece.
    void Set(int size, int shardIndex);
    void SetPadding(float padding);
    void ModifyMesh(std::vector<Engine::RenderVertex>& vertices, std::vector<int>& indices) override;

private:
    void Redraw();
    int _shardIndex = 0;
    int _size = 4;
    float _padding = 0.1f;
};

class ShardPuzzleBoard final : public Engine::Component {
public:
    static constexpr const char* TypeName = "ShardPuzzleBoard";
    std::vector<std::shared_ptr<Engine::Sprite>> _boardSprites;  // one per board size from 2
    Engine::Ref<Engine::Image> _board;
    Engine::Ref<Engine::Transform> _pieceRoot;

    void SetBoardSize(int size);
    // Puts the piece on its tile (x, y) of the 450-unit board, sized to the tile.
    void Add(ShardPuzzlePiece& piece, std::pair<int, int> tile);
};

class ShardPuzzlePieceFactory {
public:
    Engine::Prefab _prefab;  // a RawImage with a ShardPuzzlePiece
    // A piece named "ShardPuzzlePiece (index)" for the board size, under the parent.
    ShardPuzzlePiece* Create(int size, int shardIndex, Engine::Transform* parent) const;
};

class TreasureCardPresenter final : public Engine::Component {
public:
    static constexpr const char* TypeName = "TreasureCardPresenter";
    Engine::Ref<Engine::Text> _nameText, _flavorText;
    Engine::Ref<ShardPuzzleBoard> _puzzleBoard;
    std::shared_ptr<const ShardPuzzlePieceFactory> _pieceFactory;
    // The treasure picture the pieces show (the card's own copy).
    std::shared_ptr<Engine::Texture> _pieceTexture;

    // The popup's flow is not built: loading a card does nothing.
    void LoadContents() {}
    // Lays the owned shards (bits of owned) of a size x size puzzle on the board.
    void LayShards(int size, std::uint32_t owned);

protected:
    void OnDestroy() override;
};

// Takes the finished card under its anchor (keeping where it shows), shows the treasure
// and plays: the card glows and swells, the treasure rises out of it. Plays once.
class TreasureCardCompleteFX final : public Engine::Component {
public:
    static constexpr const char* TypeName = "TreasureCardCompleteFX";
    static constexpr float PlaySeconds = 1.2f;
    Engine::Ref<Engine::Transform> _cardAnchor;
    Engine::Ref<Engine::Image> _treasureImage;
    Engine::Ref<Engine::GameObject> _glow;

    Engine::Task<void> PlayAsync(Engine::Transform& card, const GameData::TreasureInfo& treasure);

private:
    bool _played = false;
    Engine::TaskCompletionSource<void> _completion;
};
