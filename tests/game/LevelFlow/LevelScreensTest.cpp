// A level's screens as the player sees them (written as pictures for people to look
// at: start, mid-play with a wrong guess, the completion rings, the result), and the
// shared result card.
#include "LevelFlowFixture.h"

#include <fstream>

#include "Core/DateTime.h"
#include "GameFeature.NonogramGame/NonogramResult.h"
#include "GameFeature.NonogramGame/ShareUtils.h"
#include "GameFeature.NonogramGame/WrongGuessDisplay.h"
#include "engine/Render/Texture.h"

using namespace GameFeature::NonogramGame;
using namespace GameBase::Nonogram;

namespace {

const NonogramLevelKey kThird{NonogramDifficulty::Normal, NonogramLevelIndex{2}};

// The PNG's colour type (2 = RGB, 6 = RGBA) from its header.
int PngColorType(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char header[26] = {};
    in.read(header, sizeof header);
    return in ? static_cast<unsigned char>(header[25]) : -1;
}

// How many pixels differ from the first one: a picture of one colour is empty.
int DistinctPixels(const std::filesystem::path& path) {
    auto t = Engine::Texture::LoadPng(path.string());
    if (!t) return 0;
    int n = 0;
    const auto first = t->Pixels().front();
    for (const auto& p : t->Pixels())
        if (p.r != first.r || p.g != first.g || p.b != first.b) ++n;
    return n;
}

}  // namespace

TEST_F(LevelFlowTest, TheScreensOfALevelFromStartToResult) {
    // A replayable level past the tutorials, so that the result offers sharing.
    (*Record->NonogramProgress)[NonogramDifficulty::Normal] = NonogramLevelIndex{2};
    auto* ctx = Start(kThird);
    ASSERT_TRUE(ctx);
    Frame(30);
    const auto start = Shot("level_flow_1_start.png");
    FillEverything(4);
    const auto [ex, ey] = EmptyBlankCell();
    Engine::Input::QueueMouseButton(0, true, CellPoint(ex, ey));
    Frame();
    Engine::Input::QueueMouseButton(0, false, CellPoint(ex, ey));
    Frame(8);  // the bubble has popped
    EXPECT_EQ(ctx->GameModel->WrongGuessCount().Value(), 1);
    EXPECT_EQ(ctx->Activity->transform()->Find("BoardContainer/BoardOrigin/WrongGuessBubbles")->childCount(), 1);
    const auto wrong = Shot("level_flow_2_wrong_guess.png");
    FillEverything();
    Seconds(0.9);  // the rings are spreading
    const auto rings = Shot("level_flow_3_completion.png");
    Seconds(3.5);
    NonogramResultPresenter* presenter = Services().ResultPanelManager->Instance();
    ASSERT_TRUE(presenter && presenter->IsAcceptShown());
    Click(presenter->_acceptRewardButton);
    Seconds(3.5);
    const auto result = Shot("level_flow_4_result.png");
    for (const auto& p : {start, wrong, rings, result}) EXPECT_GT(DistinctPixels(p), 100000) << p;

    // Three stars on a level past the tutorials: the share button, not the replay button.
    auto* share = Services().ResultPanelManager->Instance()->_shareOrReplayButtonGroupController;
    ASSERT_TRUE(share->gameObject()->activeInHierarchy());
    EXPECT_TRUE(share->_shareButton->activeSelf());
    EXPECT_FALSE(share->_replayButton->activeSelf());
    // An old share picture is in the data folder; the new one replaces it.
    const auto old = Dir / "data" / "Zelmora_Nonogram_000101_000000.png";
    std::ofstream(old) << "old";
    // From here every frame is drawn, as in the game, so that the capture sees the frame
    // drawn with the buttons hidden.
    Engine::FrameLoop::Main().Add(Engine::FramePhase::Render, [this] { Engine::RenderPipeline::RenderFrame(*Renderer); });
    Click(share->_shareButton);
    EXPECT_FALSE(share->gameObject()->activeSelf());  // hidden for the capture
    Frame(4);
    ASSERT_EQ(SharedPaths.size(), 1u);
    const std::filesystem::path picture = SharedPaths[0];
    EXPECT_EQ(picture.parent_path(), Dir / "data");
    EXPECT_EQ(picture.filename().string().rfind("Zelmora_Nonogram_", 0), 0u);
    EXPECT_EQ(PngColorType(picture), 2);
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_EQ(ShareUtils::LastSharedPath(), picture.string());
    EXPECT_TRUE(share->gameObject()->activeSelf());  // back after the share
    std::filesystem::copy_file(picture, std::filesystem::path(ZEL_BINARY_DIR) / "level_flow_5_shared_card.png",
                               std::filesystem::copy_options::overwrite_existing);
    auto card = Engine::Texture::LoadPng(picture.string());
    ASSERT_TRUE(card);
    const Engine::RectInt rect = ShareUtils::ScreenRect(*share->_shareRect);
    EXPECT_EQ(card->width(), rect.width);
    EXPECT_EQ(card->height(), rect.height);
    EXPECT_TRUE(Failures.empty()) << Failures.front();
}

TEST(ShareUtilsTest, NamesRectanglesAndStamping) {
    // The local time between the prefix and the extension.
    EXPECT_EQ(ShareUtils::FileName(Core::DateTime(2026, 12, 18, 9, 30, 5)), "Zelmora_Nonogram_261218_093005.png");
    // A badge drawn over the picture: blended by its alpha, clipped at the edges.
    Engine::Texture badge(2, 2, Engine::Color32(255, 0, 0, 255));
    badge.SetPixel(1, 1, Engine::Color32(0, 0, 255, 0));
    std::vector<Engine::Color> pixels(9, Engine::Color(0, 1, 0, 1));
    ShareUtils::CopyTexture(badge, 2, 2, pixels, 3, 3);
    EXPECT_EQ(pixels[2 * 3 + 2], Engine::Color(1, 0, 0, 1));  // the badge's lower-left pixel
    EXPECT_EQ(pixels[0], Engine::Color(0, 1, 0, 1));          // untouched
    ShareUtils::CopyTexture(badge, 0, 0, pixels, 3, 3);
    EXPECT_EQ(pixels[1 * 3 + 1], Engine::Color(0, 1, 0, 1));  // a clear source pixel keeps the picture
    EXPECT_EQ(pixels[0], Engine::Color(1, 0, 0, 1));
}
