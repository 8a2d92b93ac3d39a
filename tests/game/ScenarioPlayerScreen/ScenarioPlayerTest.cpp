// The story player: flow control, skipping every waiting command, plug-ins, the back
// key, registered objects and the preference allow-list.
#include "StoryFixture.h"

#include "ScenarioPlayer.Impl/ChoiceSelector.h"
#include "ScenarioPlayer.Impl/DialogPanels.h"
#include "engine/UI/Text.h"
#include "ScenarioPlayer.Impl/TypeWriter.h"
#include "engine/Core/Log.h"
#include "engine/Scene/RectTransform.h"

namespace StoryTests {
namespace {

using Engine::TaskStatus;

// Records which marked actions ran.
struct Trace {
    std::vector<std::string> Ran;
    ScenarioCommandPtr Mark(std::string name) {
        return std::make_shared<ActionScenarioCommand>(ActionScenarioCommand::Callback([this, name] { Ran.push_back(name); }));
    }
};

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}

ScenarioCommandPtr Label(const char* l) { return std::make_shared<LabelScenarioCommand>(l); }
ScenarioCommandPtr Jump(const char* l) { return std::make_shared<JumpToLabelScenarioCommand>(l); }

TEST_F(StoryTest, JumpsGoForwardToTheFirstLabelOfTheirNameAndNeverBack) {
    MakePlayer();
    struct Case {
        const char* Name;
        std::function<ScenarioCommandList(Trace&)> Build;
        const char* Expected;
        bool SkipsToTheEnd;
    };
    const Case cases[] = {
        {"forward", [](Trace& t) { return ScenarioCommandList{t.Mark("a"), Jump("L"), t.Mark("b"), Label("L"), t.Mark("c")}; },
         "a c", false},
        {"backward", [](Trace& t) { return ScenarioCommandList{Label("L"), t.Mark("a"), Jump("L"), t.Mark("b")}; }, "a", true},
        {"first of two", [](Trace& t) {
             return ScenarioCommandList{Jump("L"), t.Mark("a"), Label("L"), t.Mark("b"), Label("L"), t.Mark("c")};
         }, "b c", false},
        {"inside a multi command", [](Trace& t) {
             return ScenarioCommandList{std::make_shared<MultiScenarioCommand>(ScenarioCommandList{Jump("L"), t.Mark("a")}),
                                        t.Mark("b"), Label("L"), t.Mark("c")};
         }, "a b c", false},
        {"label last in the list", [](Trace& t) { return ScenarioCommandList{Jump("L"), t.Mark("a"), Label("L")}; }, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Trace trace;
        Engine::LogCapture log;
        auto play = Player->PlayAsync(Scenario{"S", c.Build(trace)});
        ASSERT_TRUE(RunUntilDone(play));
        EXPECT_EQ(play.Status(), TaskStatus::Succeeded);
        EXPECT_EQ(Join(trace.Ran), c.Expected);
        EXPECT_EQ(log.Contains("Skip to the end."), c.SkipsToTheEnd);
    }
}

// A plug-in that returns a code-built list holding a jump, as the pencil-store flow does.
class ListPlayer final : public IScenarioCommandPlayer {
public:
    ScenarioCommandList List;
    int Cleanups = 0;
    bool CanPlayCommand(const ScenarioCommand& c) override { return dynamic_cast<const CustomScenarioCommand*>(&c); }
    Engine::Task<CommandControl> PlayCommandAsync(ScenarioCommandPtr, Engine::DiContainer&, Engine::CancellationToken) override {
        co_return CommandControl::CreateForceExecuteNext(List);
    }
    void Cleanup() override { ++Cleanups; }
};

TEST_F(StoryTest, AnUnfinishedJumpInANestedListGoesOnSkippingInTheStory) {
    auto plugin = std::make_shared<ListPlayer>();
    MakePlayer({plugin});
    Trace trace;
    plugin->List = {trace.Mark("n1"), Jump("L"), trace.Mark("n2")};
    auto play = Player->PlayAsync(Scenario{"S", {std::make_shared<CustomScenarioCommand>("GO"), trace.Mark("a"), Label("L"),
                                                 trace.Mark("b")}});
    ASSERT_TRUE(RunUntilDone(play));
    EXPECT_EQ(Join(trace.Ran), "n1 b");
    EXPECT_EQ(plugin->Cleanups, 1);
}

// A plug-in that claims everything and records what it was asked.
class ClaimAll final : public IScenarioCommandPlayer {
public:
    explicit ClaimAll(std::string name, std::vector<std::string>* log) : _name(std::move(name)), _log(log) {}
    int Cleanups = 0;
    bool CanPlayCommand(const ScenarioCommand&) override { return true; }
    Engine::Task<CommandControl> PlayCommandAsync(ScenarioCommandPtr c, Engine::DiContainer&, Engine::CancellationToken token) override {
        _log->push_back(_name + ":" + c->ToString());
        co_await Engine::Delay(0.5, Engine::DelayType::Scaled, token);
        co_return CommandControl();
    }
    void Cleanup() override { ++Cleanups; }

private:
    std::string _name;
    std::vector<std::string>* _log;
};

TEST_F(StoryTest, PluginsAreAskedInOrderAndAllCleanedUpAfterEveryPlay) {
    std::vector<std::string> asked;
    auto first = std::make_shared<ClaimAll>("first", &asked);
    auto second = std::make_shared<ClaimAll>("second", &asked);
    MakePlayer({first});
    Player->RegisterCustomCommandPlayer(second);
    auto play = Player->PlayAsync(Scenario{"S", Script("100\tA\n34")});
    EXPECT_TRUE(Player->IsPlaying());
    // A second story while one plays is refused; the first goes on.
    auto refused = Player->PlayAsync(Scenario{"T", {}});
    EXPECT_EQ(refused.Status(), TaskStatus::Faulted);
    ASSERT_TRUE(RunUntilDone(play));
    EXPECT_EQ(play.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(Join(asked), "first:CustomScenarioCommand first:NonogramBlinkBoardFillStartScenarioCommand");
    EXPECT_EQ(first->Cleanups, 1);
    EXPECT_EQ(second->Cleanups, 1);
    EXPECT_FALSE(Player->IsPlaying());

    Engine::LogCapture log;
    Player->UnregisterCustomCommandPlayer(first);
    Player->UnregisterCustomCommandPlayer(second);
    auto unclaimed = Player->PlayAsync(Scenario{"S", Script("100\tA")});
    ASSERT_TRUE(RunUntilDone(unclaimed));
    EXPECT_EQ(unclaimed.Status(), TaskStatus::Faulted);
    EXPECT_FALSE(Player->IsPlaying());
    EXPECT_EQ(System->BackKeyInputManager->Count(), 0);
}

TEST_F(StoryTest, RegisteredObjectsOnlyAndAllowedPreferenceKeysOnly) {
    MakePlayer();
    Engine::LogCapture log;
    auto* cell = Engine::GameObject::CreateUI("Cell");
    cell->SetActive(false);
    Registry->Register("QuestCell", cell);
    auto play = Player->PlayAsync(Scenario{"S", Script("8\tQuestCell\n6\tScenario_Seen\tyes\n6\tTOSFlow_Stage\t9\n"
                                                       "6\tLangPackRoot_1\t/tmp/evil")});
    ASSERT_TRUE(RunUntilDone(play));
    EXPECT_EQ(play.Status(), TaskStatus::Succeeded);
    EXPECT_TRUE(cell->activeSelf());
    EXPECT_EQ(Engine::PlayerPrefs::GetString("Scenario_Seen"), "yes");
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("TOSFlow_Stage"));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("LangPackRoot_1"));
    EXPECT_TRUE(log.Contains("TOSFlow_Stage"));

    // An object nobody registered (even one that exists by that name) is never touched.
    Engine::GameObject::CreateUI("Secret")->SetActive(true);
    for (const char* script : {"9\tSecret", "20\tSecret", "10\tSecret\t5"}) {
        SCOPED_TRACE(script);
        Engine::LogCapture quiet;
        auto refused = Player->PlayAsync(Scenario{"S", Script(script)});
        ASSERT_TRUE(RunUntilDone(refused));
        EXPECT_EQ(refused.Status(), TaskStatus::Faulted);
    }
    EXPECT_TRUE(Engine::GameObject::Find("Secret")->activeSelf());
}

// What a test skips during: the script that reaches the waiting command, and frames
// to step before the skip.
struct SkipCase {
    const char* Name;
    const char* Script;
    int FramesBefore;
};

TEST_F(StoryTest, SkipEndsThePlayDuringEveryWaitingCommandAndLeavesNothingHeld) {
    std::vector<std::string> asked;
    auto plugin = std::make_shared<ClaimAll>("p", &asked);
    auto* target = Engine::GameObject::CreateUI("Target");
    Registry->Register("Target", target);
    const SkipCase cases[] = {
        {"delay", "1\n7\t30", 5},
        {"typing", "1\n12\tDialogSimple\n15\t0", 3},
        {"waiting for the tap", "12\tDialogSimple\n15\t0", 120},
        {"zoom text", "12\tDialogZoom\n16\t1", 60},
        {"choice reveal", "12\tDialogZoom\n17\t2\n\t3\n\t1\t5\n\t4\n\t1\t6", 30},
        {"choice wait", "12\tDialogZoom\n17\t2\n\t3\n\t1\t5\n\t4\n\t1\t6", 120},
        {"finger guide", "1\n20\tTarget", 10},
        {"plug-in", "1\n34", 5},
        {"after a non-waiting show", "12\tDialogSimple\n13\n7\t30", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        MakePlayer({plugin});
        const int cleanups = plugin->Cleanups;
        ScenarioCommandList commands = Script(c.Script);
        commands.push_back(std::make_shared<ActionScenarioCommand>(ActionScenarioCommand::Callback([] {
            ADD_FAILURE() << "a command after the skip ran";
        })));
        auto play = Player->PlayAsync(Scenario{"S", commands});
        Frame(c.FramesBefore);
        ASSERT_TRUE(Player->IsPlaying());
        Player->Skip();
        EXPECT_FALSE(Stage.DimmedLayer->gameObject()->activeSelf());
        EXPECT_EQ(Player->CurrentDialogPanel(), nullptr);
        ASSERT_TRUE(RunUntilDone(play, 30));
        EXPECT_EQ(play.Status(), TaskStatus::Canceled);
        EXPECT_FALSE(Player->IsPlaying());
        EXPECT_EQ(plugin->Cleanups, cleanups + 1);
        EXPECT_EQ(System->BackKeyInputManager->Count(), 0);
        EXPECT_FALSE(System->BackKeyLock->IsLocked());
    }
}

TEST_F(StoryTest, TheBackKeyFinishesTypingThenContinuesAndIsSwallowedWithoutAPanel) {
    MakePlayer();
    auto play = Player->PlayAsync(Scenario{"S", Script("7\t0.2\n12\tDialogSimple\n15\t0\n13")});
    Frame(3);
    BackKey();  // no panel yet: the story swallows it, nothing else happens
    EXPECT_TRUE(Player->IsPlaying());
    Frame(20);
    auto* panel = dynamic_cast<DialogPanel_Simple*>(Player->CurrentDialogPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->_typeWriter->_textTyper->IsTyping());
    BackKey();
    EXPECT_FALSE(panel->_typeWriter->_textTyper->IsTyping());
    Frame(10);
    EXPECT_TRUE(panel->_typeWriter->IsWaitingForPlayer());
    BackKey();
    ASSERT_TRUE(RunUntilDone(play, 30));
    EXPECT_EQ(play.Status(), TaskStatus::Succeeded);
}

TEST_F(StoryTest, AChoicePlaysTheResultOfTheTappedAnswer) {
    MakePlayer();
    auto play = Player->PlayAsync(Scenario{"S", Script("12\tDialogZoom\n17\t2\n\t3\n\t1\t5\n\t4\n\t1\t6\n13")});
    for (int i = 0; i < 200; ++i) {
        Frame();
        auto* zoom = dynamic_cast<DialogPanel_Zoom*>(Player->CurrentDialogPanel());
        if (zoom && zoom->_choiceSelector->IsWaiting()) break;
    }
    auto* zoom = dynamic_cast<DialogPanel_Zoom*>(Player->CurrentDialogPanel());
    ASSERT_NE(zoom, nullptr);
    ASSERT_TRUE(zoom->_choiceSelector->IsWaiting());
    zoom->_choiceSelector->HandleChoice(1);
    Frame(120);
    auto* channel = zoom->_channels[0];
    EXPECT_EQ(channel->_typeWriter->_textTyper->_textComp->text(), "You said no.");
    zoom->Proceed();
    ASSERT_TRUE(RunUntilDone(play));
    EXPECT_EQ(play.Status(), TaskStatus::Succeeded);
}

TEST_F(StoryTest, PanelsAreMadeOncePerAddressAndScaleCharactersToTallScreens) {
    auto first = DialogPanelFactory::GetAsync("DialogZoom", Stage.DialogRoot);
    auto second = DialogPanelFactory::GetAsync("DialogZoom", Stage.DialogRoot);
    Frame(3);
    ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
    EXPECT_EQ(first.Result(), second.Result());
    auto third = DialogPanelFactory::GetAsync("DialogZoom", Stage.DialogRoot);
    ASSERT_TRUE(third.IsCompleted());
    EXPECT_EQ(third.Result(), first.Result());
    EXPECT_FLOAT_EQ(DialogPanel_Zoom::CharacterScale({1080, 2340}), 1.21875f);
    EXPECT_FLOAT_EQ(DialogPanel_Zoom::CharacterScale({1080, 1920}), 1.0f);
    EXPECT_FLOAT_EQ(DialogPanel_Zoom::CharacterScale({1080, 1000}), 1.0f);
    EXPECT_FLOAT_EQ(DialogPanel_Zoom::CharacterScale({1000, 4000}), 1.3f);
}

}  // namespace
}  // namespace StoryTests
