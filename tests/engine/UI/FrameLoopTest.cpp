#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/Render/Renderer.h"
#include "engine/UI/Selectable.h"

namespace UiTest {

using PresentationLoopTest = UiFixture;

// Installed in a frame loop, input is handled in the Input phase and the main renderer
// draws in the Render phase.
TEST_F(PresentationLoopTest, AClickQueuedBeforeAFrameIsHandledAndTheFrameDrawn) {
    FrameLoop loop;
    Presentation::Install(loop);
    auto renderer = Renderer::CreateOffscreen(1080, 1920);
    Renderer::SetMain(renderer.get());
    auto* go = Box("Button", canvasObject->transform(), {0, 0, 200, 200});
    go->AddComponent<Image>()->SetColor(Color(0, 1, 0));
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Input::QueueMouseButton(0, true, {100, 100});
    Input::QueueMouseButton(0, false, {100, 100});
    Input::QueueKey(KeyCode::Escape, true);
    loop.Step(1.0 / 60);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Input::BackKeyDown());
    EXPECT_EQ(renderer->ReadPixels()->PixelFromTop(100, 1819), Color32(0, 255, 0));
    EXPECT_GT(renderer->Stats().DrawCalls, 0);
    loop.Step(1.0 / 60);
    EXPECT_FALSE(Input::BackKeyDown());
    Renderer::SetMain(nullptr);
}

}  // namespace UiTest
