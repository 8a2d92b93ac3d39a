#pragma once
// The puzzle screen's pictures until the art atlas lands, drawn in code in the house
// style: the cell atlas (a cell with one rounded corner, the plain fill strip inside
// it, and the cross), an outline ring for focus frames and the board frame, and the
// arrow of the cross key. All are white, tinted by their graphics.
#include <memory>

namespace Engine {
class Texture;
class Sprite;
}

namespace GameFeature::NonogramGame {

class BoardArt {
public:
    // 160 x 64: u 0-0.4 the corner cell (rounded at its lower-left), u 0.2-0.3 plain,
    // u 0.6-1.0 the cross.
    static std::shared_ptr<Engine::Texture> CellAtlas();
    // A rounded outline for 9-slicing.
    static std::shared_ptr<Engine::Sprite> RingSprite();
    // A filled triangle pointing right.
    static std::shared_ptr<Engine::Sprite> ArrowSprite();
    // A bold cross mark, and a filled square with rounded corners (the toggle's faces).
    static std::shared_ptr<Engine::Sprite> CrossSprite();
    static std::shared_ptr<Engine::Sprite> SquareSprite();
    // Plain white, for solid areas (a textured quad takes the renderer's fast path).
    static std::shared_ptr<Engine::Sprite> WhiteSprite();
};

}  // namespace GameFeature::NonogramGame
