// Typewriter text: what is revealed per grapheme, the delays, the sounds and the
// continue step.
#include "StoryFixture.h"

#include "ScenarioPlayer.Impl/TextTyper.h"
#include "ScenarioPlayer.Impl/TypeWriter.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Text/TextLayout.h"
#include "engine/UI/Text.h"

namespace StoryTests {
namespace {

struct Counter : ITextTyperEventListener {
    int Printed = 0;
    void OnPrintCharacter() override { ++Printed; }
};

struct Typer {
    Engine::Text* Text;
    TextTyper* Typer;
};

Typer MakeTyper() {
    auto* canvas = Engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    auto* go = Engine::GameObject::CreateUI("Text", canvas->transform());
    go->rectTransform()->SetSizeDelta({900, 400});
    auto* text = go->AddComponent<Engine::Text>();
    auto* typer = go->AddComponent<TextTyper>();
    typer->_textComp = text;
    return {text, typer};
}

TEST_F(StoryTest, GraphemesCountWhatIsDrawnInEveryScript) {
    struct Case {
        const char* Text;
        std::size_t Graphemes;
    };
    const Case cases[] = {
        {"Hi, you.", 8},
        {"한글", 2},
        {"\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", 1},  // 한 written as three conjoining jamo
        {"ねこ", 2},
        {"\xE3\x81\x8B\xE3\x82\x99", 1},  // か with a combining voicing mark
        {"猫が好き。", 5},
        {"e\xCC\x81t\xC3\xA9", 3},  // é as e + acute, then t and é
        {"<b>Bold</b> <color=#FF0000>red</color>", 8},
    };
    auto t = MakeTyper();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        t.Text->SetText(c.Text);
        const auto& layout = t.Text->GetTextInfo();
        const auto graphemes = TextTyper::Graphemes(layout);
        EXPECT_EQ(graphemes.size(), c.Graphemes);
        ASSERT_FALSE(graphemes.empty());
        EXPECT_EQ(graphemes.back().QuadsThrough, static_cast<int>(layout.quads.size()));
    }
}

TEST_F(StoryTest, TypingWaitsLongerAfterPunctuationAndSoundsOnlyForDrawnGraphemes) {
    auto t = MakeTyper();
    Counter counter;
    t.Typer->EventListener = &counter;
    auto typing = t.Typer->TypeTextAsync("Hi, you.", 0);
    // H i , (space) y o u . : 0.018 each, the comma 0.144, the final full stop 0.018.
    const double expected = 0.018 * 7 + 0.144;
    double elapsed = 0;
    while (!typing.IsCompleted() && elapsed < 1) {
        Frame(1, 0.001);
        elapsed += 0.001;
    }
    ASSERT_TRUE(typing.IsCompleted());
    EXPECT_NEAR(elapsed, expected, 0.012);
    EXPECT_EQ(counter.Printed, 7);
    EXPECT_EQ(t.Typer->VisibleGlyphCount(), -1);
    EXPECT_FALSE(t.Typer->IsTyping());

    // Tags take no time and make no sound; Skip shows all at once.
    counter.Printed = 0;
    auto tagged = t.Typer->TypeTextAsync("<b>a</b><i>b</i>", 0);
    Frame(1, 0.001);
    EXPECT_TRUE(t.Typer->IsTyping());
    EXPECT_EQ(t.Typer->VisibleGlyphCount(), 1);
    t.Typer->Skip();
    Frame(30, 0.001);
    EXPECT_TRUE(tagged.IsCompleted());
    EXPECT_EQ(t.Typer->VisibleGlyphCount(), -1);
    EXPECT_EQ(counter.Printed, 1);
}

TEST_F(StoryTest, TheTypeWriterCompletesThenWaitsAndAStaleStepLeavesTheNewOneAlone) {
    auto t = MakeTyper();
    auto* writerGo = t.Text->gameObject();
    auto* arrow = Engine::GameObject::CreateUI("Arrow");
    auto* button = Engine::GameObject::CreateUI("Continue");
    writerGo->SetActive(false);
    auto* writer = writerGo->AddComponent<TypeWriter>();
    writer->_textTyper = t.Typer;
    writer->_completeArrow = arrow;
    writer->_continueButton = button;
    writerGo->SetActive(true);
    EXPECT_FALSE(button->activeSelf());

    auto step = writer->TypeTextAsync("Hello there.", false);
    EXPECT_TRUE(button->activeSelf());
    Frame(2);
    writer->Proceed();  // completes the typing
    EXPECT_FALSE(t.Typer->IsTyping());
    Frame(1, 0.03);
    writer->Proceed();  // inside the 0.06 s pause: nothing
    EXPECT_FALSE(step.IsCompleted());
    Frame(3, 0.03);
    EXPECT_TRUE(arrow->activeSelf());
    writer->Proceed();
    Frame(1);
    EXPECT_TRUE(step.IsCompleted());
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_FALSE(button->activeSelf());

    auto first = writer->TypeTextAsync("One.", true);
    auto second = writer->TypeTextAsync("Two, and more.", false);
    Frame(60);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_TRUE(button->activeSelf());  // still the second step's
    EXPECT_TRUE(arrow->activeSelf());
    writer->Cleanup();
    Frame(1);
    EXPECT_EQ(second.Status(), Engine::TaskStatus::Canceled);
    EXPECT_FALSE(button->activeSelf());
}

}  // namespace
}  // namespace StoryTests
