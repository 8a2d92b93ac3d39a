#pragma once
// A treasure card and the completion effect drawn with the UI kit: the card with its
// name, flavour line and 450-unit puzzle board (a frame and its tile grid), pieces that
// show the treasure picture, and the effect's anchor, glow and treasure image. Nothing
// in the game makes them (the popup is dormant).
#include <memory>

namespace Engine {
class Texture;
class Transform;
}
class ShardPuzzlePieceFactory;
class TreasureCardPresenter;
class TreasureCardCompleteFX;

class TreasureCardTemplates {
public:
    static std::shared_ptr<ShardPuzzlePieceFactory> MakePieceFactory();
    static TreasureCardPresenter* BuildCard(Engine::Transform* parent, std::shared_ptr<const ShardPuzzlePieceFactory> factory);
    static TreasureCardCompleteFX* BuildCompleteFX(Engine::Transform* parent);
};
