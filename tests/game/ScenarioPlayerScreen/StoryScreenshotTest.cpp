// The story screens drawn offscreen (written to the build folder for a look): the
// simple dialog, the zoom dialog with its ribbon and a choice, and the divine message.
#include "StoryFixture.h"

#include <filesystem>

#include "ScenarioPlayer.Impl/ChoiceSelector.h"
#include "ScenarioPlayer.Impl/DialogPanels.h"
#include "ScenarioPlayer.Impl/DivineMessage.h"
#include "ScenarioPlayer.Impl/TypeWriter.h"
#include "ScenarioPlayer/ScenarioCommand.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Text.h"

namespace StoryTests {
namespace {

// Draws the frame, saves it and answers the share of pixels that are not the
// backdrop's colour (a blank picture gives 0).
double Shot(Engine::Renderer& r, const char* file) {
    Engine::RenderPipeline::RenderFrame(r);
    auto shot = r.ReadPixels();
    EXPECT_TRUE(shot->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / file).string()));
    const auto first = shot->Pixels().front();
    long differ = 0;
    for (const auto& p : shot->Pixels())
        if (p.r != first.r || p.g != first.g || p.b != first.b) ++differ;
    return static_cast<double>(differ) / static_cast<double>(shot->Pixels().size());
}

TEST_F(StoryTest, DialogsChoicesAndTheDivineMessageAreDrawn) {
    auto r = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(r);
    Texts = {"Meow! Welcome to the tower. I'm Momo, and these are picture puzzles.",
             "Shall we go and listen to the tower together?", "Let's go!", "I'm a bit scared.",
             "The tower hums softly: every picture you finish makes it a little brighter."};
    MakePlayer();

    auto simple = Player->PlayAsync(Scenario{"S", Script("1\n12\tDialogSimple\n15\t0\n13\n2")});
    Frame(200);
    EXPECT_GT(Shot(*r, "screenshot_story_simple.png"), 0.1);
    Player->Skip();
    Frame(2);

    ScenarioCommandList zoom{std::make_shared<DialogShowScenarioCommand>(
        "DialogZoom", std::nullopt, DialogTitleRibbonContent::CatRibbon(GameBase::CatType::Normal))};
    for (auto& c : Script("17\t1\n\t2\n\t1\t0\n\t3\n\t1\t0\n13")) zoom.push_back(c);
    auto choice = Player->PlayAsync(Scenario{"Z", zoom});
    Frame(120);
    auto* panel = dynamic_cast<DialogPanel_Zoom*>(Player->CurrentDialogPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->_choiceSelector->IsWaiting());
    EXPECT_GT(Shot(*r, "screenshot_story_choice.png"), 0.2);
    panel->_choiceSelector->HandleChoice(0);
    Frame(240);
    EXPECT_GT(Shot(*r, "screenshot_story_zoom.png"), 0.2);
    Player->Skip();
    Frame(2);

    DivineMessagePlayer divine(System->InputLock, System->BackKeyInputManager);
    auto message = divine.PlayAsync(Texts[4], true);
    Frame(240);
    EXPECT_GT(Shot(*r, "screenshot_divine_message.png"), 0.5);
    BackKey();
    ASSERT_TRUE(RunUntilDone(message, 60));
    EXPECT_EQ(message.Status(), Engine::TaskStatus::Succeeded);
}

}  // namespace
}  // namespace StoryTests
