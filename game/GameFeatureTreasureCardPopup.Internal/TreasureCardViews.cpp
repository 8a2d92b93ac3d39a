/*
 * Turns a set of owned shards into pieces on a board, and plays the effect for a finished card.
 * For each owned bit the presenter has the factory create a piece, gives it the picture and lets
 * the board place it. A piece cuts out its own part of the picture by changing texture
 * coordinates, so the pieces of a card share one texture. The effect runs on tweens and a detached
 * coroutine, which check that their objects still live.
 */
#include "GameFeatureTreasureCardPopup.Internal/TreasureCardViews.h"

#include "GameFeatureTreasureCardPopup.Internal/TreasureCards.h"
#include "engine/Assets/Resources.h"
#include "engine/Assets/Texture2D.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Transform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Text.h"
#include "engine/UI/Tweens/UITweens.h"

void ShardPuzzlePiece::Set(int size, int shardIndex) {
    // The mapping divides by the size, so zero and negative sizes become 1.
    _size = size > 0 ? size : 1;
    _shardIndex = shardIndex;
    Redraw();
}

void ShardPuzzlePiece::SetPadding(float padding) {
    _padding = padding;
    Redraw();
}

// Marking the vertices dirty has the graphic rebuild its mesh and so pass through ModifyMesh
// again; without it the piece would keep its old part of the picture.
void ShardPuzzlePiece::Redraw() {
    if (auto* graphic = GetComponent<Engine::Graphic>()) graphic->SetVerticesDirty();
}

void ShardPuzzlePiece::ModifyMesh(std::vector<Engine::RenderVertex>& vertices, std::vector<int>&) {
    // The graphic's own coordinates run over the whole picture (0 to 1); the piece keeps
    // its share of it. The picture's rows count from its bottom, as the tiles do.
    for (Engine::RenderVertex& v : vertices) v.uv = ShardPuzzlePieceMapping::MapUv(v.uv, _shardIndex, _size, _padding);
}

// A size without a sprite leaves the board as it is. Size 4, for example, takes the sprite at
// index 2.
void ShardPuzzleBoard::SetBoardSize(int size) {
    const int index = ShardPuzzleBoardLayout::BoardSpriteIndex(size);
    if (_board && index >= 0 && index < static_cast<int>(_boardSprites.size())) _board->SetSprite(_boardSprites[static_cast<size_t>(index)]);
}

// Call it after the piece's Set, because the cell and position come from the piece's own size.
void ShardPuzzleBoard::Add(ShardPuzzlePiece& piece, std::pair<int, int> tile) {
    if (!_pieceRoot) return;
    piece.transform()->SetParent(_pieceRoot.get(), false);
    auto* rt = piece.gameObject()->rectTransform();
    const float cell = ShardPuzzleBoardLayout::Cell(piece.Size());
    // With both anchors in the centre, the size delta is the piece's real size and the position
    // counts from the board's middle.
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetAnchoredPosition(ShardPuzzleBoardLayout::AnchoredPosition(tile, piece.Size()));
    rt->SetSizeDelta({cell, cell});
}

// Returns null when the prefab has no builder or yields no piece, so callers must check.
ShardPuzzlePiece* ShardPuzzlePieceFactory::Create(int size, int shardIndex, Engine::Transform* parent) const {
    if (!_prefab.build) return nullptr;
    auto* piece = Engine::Instantiate<ShardPuzzlePiece>(_prefab, parent);
    if (!piece) return nullptr;
    piece->gameObject()->SetName("ShardPuzzlePiece (" + std::to_string(shardIndex) + ")");
    piece->Set(size, shardIndex);
    return piece;
}

// Only adds pieces; those of an earlier call stay. With size 2 and owned 0b0101, shards 0 and 2
// land on tiles (0, 0) and (0, 1).
void TreasureCardPresenter::LayShards(int size, std::uint32_t owned) {
    if (!_puzzleBoard || !_pieceFactory) return;
    _puzzleBoard->SetBoardSize(size);
    // The set has 32 bits, and shifting by 32 or more would be undefined, hence the second bound.
    for (int index = 0; index < size * size && index < 32; ++index) {
        if ((owned & (1u << index)) == 0) continue;
        ShardPuzzlePiece* piece = _pieceFactory->Create(size, index, _puzzleBoard->_pieceRoot.get());
        if (!piece) continue;
        if (auto* raw = piece->GetComponent<Engine::RawImage>(); raw && _pieceTexture) raw->SetTexture(_pieceTexture);
        _puzzleBoard->Add(*piece, ShardPuzzleBoardLayout::TileOf(index, size));
    }
}

void TreasureCardPresenter::OnDestroy() { _pieceTexture.reset(); }

// Not a coroutine itself: the card is moved and the first tweens start before it returns, and the
// treasure is not read afterwards. A repeated call gets the task of the first play.
Engine::Task<void> TreasureCardCompleteFX::PlayAsync(Engine::Transform& card, const GameData::TreasureInfo& treasure) {
    if (_played) return _completion.Task();
    _played = true;
    if (_cardAnchor) {
        // The loop ends only because immediate destruction lowers the child count at once. The
        // card must not already be under the anchor, or it would be destroyed with the rest.
        Engine::Transform* anchor = _cardAnchor.get();
        while (anchor->childCount() > 0) Engine::DestroyImmediate(anchor->GetChild(anchor->childCount() - 1)->gameObject());
        card.SetParent(anchor, true);
    }
    if (_treasureImage) {
        // The treasure's picture at 100 pixels per unit; the image keeps its look when the
        // picture is missing.
        if (auto picture = treasure.PuzzleTextureRef.empty() ? nullptr : Engine::Resources::Load<Engine::Texture2D>(treasure.PuzzleTextureRef)) {
            auto texture = Engine::Texture::FromPixelsBottomUp(picture->width(), picture->height(), picture->GetPixels32());
            _treasureImage->SetSprite(Engine::Sprite::Create(std::move(texture), 100));
        }
        _treasureImage->gameObject()->SetActive(false);
    }
    const Engine::Ref<TreasureCardCompleteFX> self(this);
    const Engine::Ref<Engine::Transform> cardRef(&card);
    auto alive = [cardRef] { return cardRef.alive(); };
    Engine::DOPunchScale(card, {0.12f, 0.12f, 0}, 0.5f, 6, 0.6f).SetTarget(&card, alive);
    if (_glow) {
        _glow->SetActive(true);
        if (auto* image = _glow->GetComponent<Engine::Image>()) {
            Engine::Color c = image->color();
            c.a = 0;
            image->SetColor(c);
            // Two yoyo loops of 0.4 seconds fade the glow from 0 to 0.9 and back, so it ends
            // invisible after 0.8 seconds.
            Engine::DOFade(*image, 0.9f, 0.4f).SetLoops(2, Engine::LoopType::Yoyo).SetTarget(image, [self] { return self.alive(); });
        }
    }
    // The treasure rises out of the card once it has swelled: the loop of the effect
    // starts there, and the play is complete.
    [](Engine::Ref<TreasureCardCompleteFX> fx) -> Engine::Task<void> {
        // The effect is passed as a parameter because parameters are copied into the coroutine's
        // frame, while captures would die with the temporary lambda.
        co_await Engine::Delay(0.5);
        if (!fx) co_return;
        if (fx->_treasureImage) {
            Engine::Transform* t = fx->_treasureImage->transform();
            fx->_treasureImage->gameObject()->SetActive(true);
            // Starts small and grows past full size before settling, one second into the play.
            t->SetLocalScale({0.2f, 0.2f, 1});
            Engine::DOScale(*t, 1.0f, 0.5f).SetEase(Engine::Ease::OutBack).SetTarget(t, [fx] { return fx.alive(); });
        }
        // Waits the remaining 0.7 of the 1.2 seconds, which leaves room for the 0.5-second rise.
        co_await Engine::Delay(PlaySeconds - 0.5);
        if (fx) fx->_completion.TrySetResult();
    }(self)
        .Forget();
    return _completion.Task();
}
