// The treasure cards' views: the board puts each piece on its tile at the tile's size,
// a piece shows its share of the picture, the factory names its pieces, a card lays
// only the owned shards, and the completion effect takes the card where it shows and
// plays once; the card and the effect as drawn.
#include <filesystem>

#include "FrameworkFixture.h"
#include "GameFeatureTreasureCardPopup.Internal/TreasureCardTemplates.h"
#include "GameFeatureTreasureCardPopup.Internal/TreasureCardViews.h"
#include "GameFeatureTreasureCardPopup.Internal/TreasureCards.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Text.h"

namespace {

// Builds cards, pieces and the completion effect from their templates under the popup root and
// checks them by their transforms, their mesh coordinates and two saved screenshots. A factory
// makes the pieces, the card's board takes them over as children, and the effect later takes the
// whole card over in the same way. Tests reach into the views' own fields, so they depend on the
// board's piece root and the effect's anchor being filled by the templates. The effect is stepped
// by frames, with checks before, during and after it.
class TreasureCardViewsTest : public FrameworkTest::FrameworkFixture {
protected:
    // A stand-in treasure picture: rings of colour, so every piece looks different.
    static std::shared_ptr<Engine::Texture> Picture() {
        const int n = 256;
        std::vector<Engine::Color32> pixels(static_cast<size_t>(n * n));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // d counts rings by squared distance from the centre, and d % 3 gives red 200, 225
                // or 250. At x = 153, y = 128 the distance is 625, so d is 1 and red 225. Green
                // reaches at most 183 and blue 225, so each fits its byte.
                const int d = ((x - 128) * (x - 128) + (y - 128) * (y - 128)) / 600;
                const auto r = static_cast<std::uint8_t>(200 + (d % 3) * 25), g = static_cast<std::uint8_t>(120 + x / 4),
                           b = static_cast<std::uint8_t>(140 + y / 3);
                // Row y = 0 is the bottom of the picture, matching FromPixelsBottomUp.
                pixels[static_cast<size_t>(y * n + x)] = Engine::Color32{r, g, b, 255};
            }
        return Engine::Texture::FromPixelsBottomUp(n, n, pixels);
    }
    // Lists the pieces in child order, which the test of owned shards expects to be rising shard
    // order.
    static std::vector<ShardPuzzlePiece*> Pieces(TreasureCardPresenter& card) {
        std::vector<ShardPuzzlePiece*> out;
        Engine::Transform* root = card._puzzleBoard->_pieceRoot.get();
        for (int i = 0; i < root->childCount(); ++i) out.push_back(root->GetChild(i)->gameObject()->GetComponent<ShardPuzzlePiece>());
        return out;
    }
};

TEST_F(TreasureCardViewsTest, PiecesGoOnTheirTilesWithTheirShareOfThePicture) {
    auto factory = TreasureCardTemplates::MakePieceFactory();
    TreasureCardPresenter* card = TreasureCardTemplates::BuildCard(PopupRoot, factory);
    struct Case {
        int Size, Index;
        Engine::Vector2 Position;
    };
    // A board of 3 puts shard 4 in the middle; the corners of 2 and 4 at their offsets.
    const Case cases[] = {{3, 4, {0, 0}}, {2, 0, {-112.5f, -112.5f}}, {2, 3, {112.5f, 112.5f}}, {4, 7, {168.75f, -56.25f}}};
    // Positions are tile centres measured from the middle of a 450 board. For 4/7 the tile is (3,
    // 1) and the cell 112.5, so x is (3 - 1.5) * 112.5 = 168.75 and y is (1 - 1.5) * 112.5 =
    // -56.25.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Size) + "/" + std::to_string(c.Index));
        // Created under PopupRoot, so the parent check further down shows that Add moves the piece
        // onto the board.
        ShardPuzzlePiece* piece = factory->Create(c.Size, c.Index, PopupRoot);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->gameObject()->GetName(), "ShardPuzzlePiece (" + std::to_string(c.Index) + ")");
        card->_puzzleBoard->Add(*piece, ShardPuzzleBoardLayout::TileOf(c.Index, c.Size));
        EXPECT_EQ(piece->transform()->parent(), card->_puzzleBoard->_pieceRoot.get());
        auto* rt = piece->gameObject()->rectTransform();
        EXPECT_NEAR(rt->anchoredPosition().x, c.Position.x, 0.01f);
        EXPECT_NEAR(rt->anchoredPosition().y, c.Position.y, 0.01f);
        EXPECT_FLOAT_EQ(rt->sizeDelta().x, 450.0f / static_cast<float>(c.Size));
    }

    // The piece's quad shows its tile of the picture, a padding past it on each side.
    ShardPuzzlePiece* piece = factory->Create(2, 3, PopupRoot);
    // The four corners of a unit quad. Corners 0 and 2 are opposite, so checking those two fixes
    // the whole mapped rectangle.
    std::vector<Engine::RenderVertex> quad(4);
    quad[0].uv = {0, 0};
    quad[1].uv = {0, 1};
    quad[2].uv = {1, 1};
    quad[3].uv = {1, 0};
    std::vector<int> indices;
    piece->ModifyMesh(quad, indices);
    // Shard 3 of 2 x 2 is tile (1, 1). With a padding of 0.1 the low corner maps to 0.9 / 2 = 0.45
    // and the high one to 2.1 / 2 = 1.05, which reaches past the picture's edge.
    EXPECT_NEAR(quad[0].uv.x, (1 - 0.1f) / 2, 1e-5f);
    EXPECT_NEAR(quad[0].uv.y, (1 - 0.1f) / 2, 1e-5f);
    EXPECT_NEAR(quad[2].uv.x, (1 + 1.2f - 0.1f) / 2, 1e-5f);
    EXPECT_NEAR(quad[2].uv.y, (1 + 1.2f - 0.1f) / 2, 1e-5f);
}

TEST_F(TreasureCardViewsTest, ACardLaysOnlyTheOwnedShards) {
    TreasureCardPresenter* card = TreasureCardTemplates::BuildCard(PopupRoot, TreasureCardTemplates::MakePieceFactory());
    // Set before the shards are laid, so the pieces have a picture to take; the last loop checks
    // that they hold this very texture.
    card->_pieceTexture = Picture();
    card->LayShards(3, (1u << 0) | (1u << 4) | (1u << 8) | (1u << 12));  // 12 is past a board of 9
    const auto pieces = Pieces(*card);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0]->ShardIndex(), 0);
    EXPECT_EQ(pieces[1]->ShardIndex(), 4);
    EXPECT_EQ(pieces[2]->ShardIndex(), 8);
    for (auto* p : pieces) EXPECT_EQ(p->GetComponent<Engine::RawImage>()->texture(), card->_pieceTexture);
}

TEST_F(TreasureCardViewsTest, TheCompletionTakesTheCardWhereItShowsAndPlaysOnce) {
    TreasureCardPresenter* card = TreasureCardTemplates::BuildCard(PopupRoot, TreasureCardTemplates::MakePieceFactory());
    // Moved off the centre so that a card put back to the anchor's own position would be noticed.
    card->gameObject()->rectTransform()->SetAnchoredPosition({120, -300});
    TreasureCardCompleteFX* fx = TreasureCardTemplates::BuildCompleteFX(PopupRoot);
    Engine::GameObject* leftover = Engine::GameObject::CreateUI("Leftover", fx->_cardAnchor.get());
    // The reference turns false once its object is destroyed, which a raw pointer could not tell.
    const Engine::Ref<Engine::GameObject> leftoverRef(leftover);
    Frame();
    // A world position, because the parent changes in PlayAsync and a local one could not be
    // compared across the move.
    const Engine::Vector3 at = card->transform()->position();
    GameData::TreasureInfo treasure;
    treasure.PuzzleTextureRef = "Treasures/Missing";
    // Emptying the anchor, taking the card and hiding the treasure image happen before the first
    // wait, so they are checked with no frame between.
    auto task = fx->PlayAsync(*card->transform(), treasure);
    EXPECT_FALSE(leftoverRef) << "the anchor is emptied first";
    EXPECT_EQ(card->transform()->parent(), fx->_cardAnchor.get());
    EXPECT_NEAR(card->transform()->position().x, at.x, 0.01f);
    EXPECT_NEAR(card->transform()->position().y, at.y, 0.01f);
    EXPECT_FALSE(fx->_treasureImage->gameObject()->activeSelf());
    // After 40 frames the treasure is up but the task still runs; after 80 it is done.
    Frame(40);
    EXPECT_TRUE(fx->_treasureImage->gameObject()->activeSelf()) << "the treasure rises";
    EXPECT_FALSE(task.IsCompleted());
    Frame(40);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // No frame is stepped here: a second play has nothing to wait for and completes in the call.
    auto again = fx->PlayAsync(*card->transform(), treasure);
    EXPECT_TRUE(again.IsCompletedSuccessfully()) << "played once";
}

TEST_F(TreasureCardViewsTest, TheCardAndTheCompletionAsDrawn) {
    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(renderer);
    // Brings the canvas layouts up to date before each render, so the picture shows the current
    // rectangles.
    Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
    TreasureCardPresenter* card = TreasureCardTemplates::BuildCard(PopupRoot, TreasureCardTemplates::MakePieceFactory());
    card->_nameText->SetText("Golden Fish");
    card->_flavorText->SetText("Shiny, and it smells of the sea.");
    card->_pieceTexture = Picture();
    // The mask leaves out shards 2 and 6, so two corners of the board stay bare in the first
    // picture.
    card->LayShards(3, 0b110111011u);
    Frame(2);
    Engine::RenderPipeline::RenderFrame(*renderer);
    // The test asks only that the file is written; the image is not compared with anything.
    ASSERT_TRUE(renderer->ReadPixels()->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / "screenshot_treasure_card.png").string()));
    TreasureCardCompleteFX* fx = TreasureCardTemplates::BuildCompleteFX(PopupRoot);
    fx->transform()->SetAsFirstSibling();
    // Shards 2 and 6, the two left out before, so the two calls together name all nine.
    card->LayShards(3, 0b001000100u);
    GameData::TreasureInfo treasure;
    auto task = fx->PlayAsync(*card->transform(), treasure);
    // Frame 50 lies between the treasure's appearance and the end of the effect; the 30 frames
    // after the picture bring it to 80, when the task must be done.
    Frame(50);
    Engine::RenderPipeline::RenderFrame(*renderer);
    ASSERT_TRUE(renderer->ReadPixels()->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / "screenshot_treasure_complete.png").string()));
    Frame(30);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

}  // namespace
