// The currency widgets drawn offscreen, written as a PNG to look at: the gold widget,
// the pencil widget below the maximum (count and timer) and at it, and the fallback
// widget held visible.
#include "CurrencyFixture.h"

#include <filesystem>

#include "GameUIBase/MoneyWidgetTemplates.h"
#include "GameUIBase/MoneyWidgets.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Texture.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Text.h"

using namespace GameUIBase;

namespace CurrencyTest {
namespace {

class WidgetPictureTest : public CurrencyFixture {};

TEST_F(WidgetPictureTest, TheWidgetsAsDrawn) {
    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(renderer);
    Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
    auto spent = std::make_shared<GameModels::PencilState>(std::uint16_t(5), Now() + Core::Second(754));
    auto values = std::make_shared<GameModels::DisplayValues>(Wallet, spent);
    MoneyWidgetTemplates::CreateGoldWidget(Canvas, {0.5f, 1}, {0, -200}, values);
    PencilWidget* low = MoneyWidgetTemplates::CreatePencilWidget(Canvas, {0.5f, 1}, {0, -340}, values, spent);
    PencilWidget* full = MoneyWidgetTemplates::CreatePencilWidget(Canvas, {0.5f, 1}, {0, -480}, Values, Pencils);
    MoneyWidgetTemplates::CreateFallbackWidgets(Canvas, Values, Pencils);
    MoneyWidgetRegistry::FallbackGoldWidgetController()->SetVisible();
    Frames(30);
    EXPECT_EQ(low->Count->text(), "5/8");
    EXPECT_EQ(low->Timer->text(), "12:34");
    EXPECT_EQ(full->Count->text(), "8");
    Engine::RenderPipeline::RenderFrame(*renderer);
    auto shot = renderer->ReadPixels();
    const auto out = std::filesystem::path(ZEL_BINARY_DIR) / "screenshot_currency_widgets.png";
    ASSERT_TRUE(shot->SavePng(out.string()));
    // The gold widget's pill is cream where it is drawn (x 540 + 100, y 200 from the top).
    const Engine::Color32 pill = shot->GetPixel(640, 1920 - 200);
    EXPECT_GT(pill.r, 230);
    EXPECT_GT(pill.g, 220);
    EXPECT_GT(pill.b, 190);
}

}  // namespace
}  // namespace CurrencyTest
