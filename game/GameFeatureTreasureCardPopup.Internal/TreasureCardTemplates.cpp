/*
 * Makes the objects that the treasure card views work on and fills in their references. A card
 * gets a piece factory and a board with an empty piece root; laying shards later creates the
 * pieces there. The completion effect is built apart, with its glow and treasure hidden until it
 * plays. Sibling order matters throughout, as later siblings are drawn over earlier ones.
 */
#include "GameFeatureTreasureCardPopup.Internal/TreasureCardTemplates.h"

#include "GameFeatureTreasureCardPopup.Internal/TreasureCardViews.h"
#include "GameFeatureTreasureCardPopup.Internal/TreasureCards.h"
#include "GameUIBase/UiKit.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Text.h"

using Engine::GameObject;
using GameUIBase::Palette;
using GameUIBase::UiKit;

std::shared_ptr<ShardPuzzlePieceFactory> TreasureCardTemplates::MakePieceFactory() {
    auto factory = std::make_shared<ShardPuzzlePieceFactory>();
    factory->_prefab = Engine::Prefab::UI("ShardPuzzlePiece", [](GameObject& root) {
        // A starting size only: the board resizes each piece to its tile when it is added.
        root.rectTransform()->SetSizeDelta({100, 100});
        root.AddComponent<Engine::RawImage>()->SetRaycastTarget(false);
        // Needs the image on the same object, since the piece redraws and reshapes that graphic's
        // mesh.
        root.AddComponent<ShardPuzzlePiece>();
    });
    return factory;
}

// The factory is shared, so one can serve several cards. The name and flavour labels start empty.
TreasureCardPresenter* TreasureCardTemplates::BuildCard(Engine::Transform* parent, std::shared_ptr<const ShardPuzzlePieceFactory> factory) {
    auto* go = UiKit::Box("TreasureCard", parent, {0.5f, 0.5f}, {0, 0}, {560, 760});
    UiKit::Panel(go, Palette::Cream(), 40);
    auto* card = go->AddComponent<TreasureCardPresenter>();
    card->_pieceFactory = std::move(factory);
    Engine::Transform* t = go->transform();
    auto* name = UiKit::Box("Name", t, {0.5f, 1}, {0, -60}, {500, 70});
    card->_nameText = UiKit::Label(name->transform(), "", 42, Palette::Dark(), {0, 0});
    card->_nameText->SetFontStyle(Engine::FontStyle::Bold);
    auto* flavor = UiKit::Box("Flavor", t, {0.5f, 0}, {0, 70}, {500, 80});
    card->_flavorText = UiKit::Label(flavor->transform(), "", 28, Palette::Outline(), {0, 0});

    auto* boardGo = UiKit::Box("ShardPuzzleBoard", t, {0.5f, 0.5f}, {0, 10}, {470, 470});
    auto* board = boardGo->AddComponent<ShardPuzzleBoard>();
    // The board's sprite list is left empty here, so setting a board size keeps this plain panel.
    board->_board = UiKit::Panel(boardGo, Palette::Hex(0xE9DDD0), 18);
    board->_board->SetRaycastTarget(false);
    // The 450-unit grid matches the layout's board width and leaves a frame of 10 on each side of
    // the 470-unit board.
    auto* grid = UiKit::Box("Grid", boardGo->transform(), {0.5f, 0.5f}, {0, 0}, {450, 450});
    UiKit::Panel(grid, Palette::Hex(0xD8C8B8), 8)->SetRaycastTarget(false);
    // Made after the grid so the pieces cover it, and centred like it because tile positions are
    // measured from the middle.
    auto* pieces = UiKit::Box("Pieces", boardGo->transform(), {0.5f, 0.5f}, {0, 0}, {450, 450});
    board->_pieceRoot = pieces->transform();
    card->_puzzleBoard = board;
    return card;
}

TreasureCardCompleteFX* TreasureCardTemplates::BuildCompleteFX(Engine::Transform* parent) {
    auto* go = GameObject::CreateUI("TreasureCardCompleteFX", parent);
    UiKit::Stretch(go);
    auto* fx = go->AddComponent<TreasureCardCompleteFX>();
    // First of the three children, so it shines from behind the card. At 760 x 960 it stands out
    // by 100 on each side of a 560 x 760 card.
    auto* glow = UiKit::Box("Glow", go->transform(), {0.5f, 0.5f}, {0, 0}, {760, 960});
    UiKit::Panel(glow, Palette::Hex(0xFFE9A8), 120)->SetRaycastTarget(false);
    glow->SetActive(false);
    fx->_glow = glow;
    // Only a parent for the finished card, so its size does not matter. Playing the effect
    // destroys whatever is under it first.
    auto* anchor = UiKit::Box("CardAnchor", go->transform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    fx->_cardAnchor = anchor->transform();
    auto* treasure = UiKit::Box("Treasure", go->transform(), {0.5f, 0.5f}, {0, 0}, {300, 300});
    fx->_treasureImage = UiKit::Icon(treasure, "icon_trophy");
    fx->_treasureImage->SetRaycastTarget(false);
    treasure->SetActive(false);
    return fx;
}
