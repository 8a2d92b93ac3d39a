// The story script format: what scripts parse to, how malformed scripts fail (with
// their line), and the framing of stories in set-up and tear-down commands.
#include <gtest/gtest.h>

#include "ScenarioDescribe.h"
#include "ScenarioPlayer/CommandControl.h"
#include "ScenarioPlayer/ScenarioCommandParser.h"
#include "ScenarioPlayer/ScenarioCommandUtils.h"
#include "ScenarioPlayer/ScenarioLoader.h"
#include "engine/Core/Log.h"

namespace ScenarioTests {
namespace {

// Script is raw text, with TABs between fields and line feeds between commands. Expected is what
// Describe makes of the whole parsed list.
struct ParseCase {
    const char* Script;
    const char* Expected;
};

// Every command code, the optional fields and the block form.
const ParseCase kParseCases[] = {
    {"", "[]"},
    {"\n\n\n", "[]"},
    {"1\n2", "[ScreenDimmedStartCommand ScreenDimmedEndCommand]"},
    {"6\tScenario_Seen\t1", "[Pref(Scenario_Seen=1)]"},
    {"7\t0.5", "[Delay(0.5)]"},
    {"7\t 2 ", "[Delay(2)]"},
    {"8\tQuestCell\n9\tQuestCell", "[Activate(QuestCell) Deactivate(QuestCell)]"},
    {"10\tQuestCell\t-3\n11\tQuestCell", "[SortStart(QuestCell,-3) SortEnd(QuestCell)]"},
    {"12\tDialogSimple\n12\tDialogSimple\tTop\n13", "[Show(DialogSimple) Show(DialogSimple@Top) Hide]"},
    {"15\t3", "[Text(3,ch1,TF)]"},
    {"16\t3\tFALSE\tTRUE", "[Text(3,ch2,FT)]"},
    {"15\t4\tFALSE", "[Text(4,ch1,FF)]"},
    {"15\t65535", "[Text(65535,ch1,TF)]"},
    {"17\t12\n\t13\n\t1\t14\n\t2\t15\n\t16\n\t1\t17\n13",
     "[Choices(12|13:[Text(14,ch1,TF) Text(15,ch2,TF)]|16:[Text(17,ch1,TF)]) Hide]"},
    {"17\t5", "[Choices(5)]"},
    {"17\t5\n\t6\n\t\t 3 \t7", "[Choices(5|6:[Text(7,ch3,TF)])]"},
    {"18\tA\n19\tA", "[Label(A) Jump(A)]"},
    {"20\tFIRST_INTERIOR_CELL", "[Finger(FIRST_INTERIOR_CELL)]"},
    {"32\tV0\n32\tH12", "[WaitLane(V0) WaitLane(H12)]"},
    {"33\tH1\t0,2,4", "[WaitCoords(H1,0,2,4)]"},
    {"34\n35\n36\n37", "[FillBlinkStart FillBlinkEnd ClueBlinkStart ClueBlinkEnd]"},
    {"38\tt1\tV3", "[LaneHi(t1,V3)]"},
    {"39\tH2", "[Arrow(H2)]"},
    {"40\tb\tV2\t5,1", "[BlockHi(b,V2,1..6,F,0)]"},
    {"40\tb\tH2\t5,1", "[BlockHi(b,H2,1..6,T,0)]"},
    {"40\tb\tH2\t1,5\t3", "[BlockHi(b,H2,1..6,F,3)]"},
    {"40\tb\tV2\t1,5", "[BlockHi(b,V2,1..6,T,0)]"},
    {"40\tb\tV0\t2,2", "[BlockHi(b,V0,2..3,T,0)]"},
    {"41\tc\t3,7", "[CellHi(c,3,7)]"},
    {"42\tg\tH0\t0,4", "[Touch(g,H0,0->4)]"},
    {"43\n43\tt1", "[Stop(*) Stop(t1)]"},
    {"100\tSETUP", "[Custom(SETUP)]"},
    // Two TABs separate like one; fields past those a command reads are ignored.
    {"15\t\t3\t\tTRUE", "[Text(3,ch1,TF)]"},
    {"13\textra\tfields", "[Hide]"},
    // Code 0, a first field that is no number, and 256 give the null command.
    {"abc\n256\n0\n7\t1", "[NullScenarioCommand NullScenarioCommand NullScenarioCommand Delay(1)]"},
    {"257", "[ScreenDimmedStartCommand]"},
    // A TAB-led line where a command is expected ends the script silently.
    {"12\tDialogSimple\n\t15\t3\n13", "[Show(DialogSimple)]"},
    // CR LF: a final number still reads, a final name keeps the CR.
    {"7\t0.5\r\n15\t2\r\n", "[Delay(0.5) Text(2,ch1,TF)]"},
};

// The block highlights need care. The two cells may come in either order and both count, while
// Block.End is one past the greater: "5,1" gives 1..6. Reverse depends on the lane as well: 5,1 is
// reversed on H2 but not on V2, and 1,5 is reversed on V2 but not on H2.
TEST(ScenarioScript, ParsesEveryCommandCodeToItsCommand) {
    Engine::LogCapture log;
    // Codes keep only their low 8 bits, so 256 reads as 0 and gives the null command, while 257
    // reads as 1. A text command without flags gets Cleanup true and AutoFinish false, shown as
    // TF.
    for (const auto& c : kParseCases) {
        SCOPED_TRACE(c.Script);
        EXPECT_EQ(Describe(ScenarioLoader::Parse(c.Script)), c.Expected);
    }
}

// The logged lineIndex counts the non-empty lines taken so far, the bad one included: "1" and
// "abc" make 2, and the blank line between them does not count.
TEST(ScenarioScript, CodeZeroLogsItsLineAndParsingGoesOn) {
    Engine::LogCapture log;
    auto commands = ScenarioLoader::Parse("1\n\nabc\tx\n2");
    ASSERT_EQ(commands.size(), 3u);
    // This compares pointers: a failed line yields the one shared null command, which keeps its
    // place in the list.
    EXPECT_EQ(commands[1], NullScenarioCommand::Instance());
    EXPECT_TRUE(log.Contains("커맨드 파싱에 실패했습니다: lineIndex=2 line=\"abc\tx\""));
}

TEST(ScenarioScript, CrLfLineEndsKeepTheCarriageReturnInNames) {
    // Lines are split at the line feed alone, so the carriage return becomes part of the last
    // field. A label read as "End\r" is a different name from "End".
    auto commands = ScenarioLoader::Parse("18\tEnd\r\n");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(dynamic_cast<const LabelScenarioCommand&>(*commands[0]).Label, "End\r");
}

struct FailCase {
    const char* Script;
    int Line;  // the parser's position at the failure
    const char* Message;
};

// A result line inside a choice block fails before it is taken: in "17\t1\n\t2\n\t300\t5" the bad
// channel stands on the third line, yet the position is 2. Message is just a part of the full
// text, so the wording around it may change.
const FailCase kFailCases[] = {
    {"7", 1, "Missing argument"},
    {"1\n7\tsoon", 2, "not in a correct format"},
    {"15\t3\tYES", 1, "Undefined token value: YES"},
    {"15\t3\tTRUE\r\n", 1, "Undefined token value: TRUE\r"},
    {"15\t70000", 1, "outside 0 to 65535"},
    {"32\tX3", 1, "Unhandled lane direction: X"},
    {"32\tVa", 1, "not in a correct format"},
    {"33\tH1\t0,,2", 1, "empty number"},
    {"33\tH1\t0,2,", 1, "empty number"},
    {"40\tb\tV2\t1,2,3", 1, "not in a correct format"},
    {"41\tc\t3", 1, "comma"},
    {"1\n\n300", 2, "code"},
    {"44", 1, "code"},
    {"14\tx", 1, "code"},
    // Code 17: its ask index is read after its block has been consumed.
    {"17\n\t1\n\t1\t2\n13", 3, "ask text index"},
    {"17\t1\n\t2\t3\t4", 2, "more than its text index"},
    {"17\t1\n\t2\n\t\t5", 2, "not in a correct format"},
    {"17\t1\n\t2\n\t300\t5", 2, "channel outside"},
    {"12", 1, "Missing argument"},
};

TEST(ScenarioScript, MalformedScriptsFailAtTheirLineAndLoadWithoutCommands) {
    for (const auto& c : kFailCases) {
        SCOPED_TRACE(c.Script);
        // A new capture for each case, so the message of an earlier case cannot satisfy the check
        // below.
        Engine::LogCapture log;
        // LoadFromText catches the parse error and hands it back in the result. Commands read
        // before the bad line are dropped too: "1\n7\tsoon" keeps nothing of its valid first line,
        // but the story's name survives.
        const auto result = ScenarioLoader::LoadFromText("BROKEN", c.Script);
        EXPECT_TRUE(result.Scenario.Commands.empty());
        EXPECT_EQ(result.Scenario.Name, "BROKEN");
        ASSERT_TRUE(result.Error.has_value());
        EXPECT_EQ(result.Error->Line, c.Line);
        EXPECT_NE(result.Error->Message.find(c.Message), std::string::npos) << result.Error->Message;
        EXPECT_TRUE(log.Contains("파싱실패: name=BROKEN line=" + std::to_string(c.Line)));
    }
}

TEST(ScenarioScript, TheErrorAlsoNamesTheLineOfTheFile) {
    Engine::LogCapture log;
    // The bad line is the second non-empty line but the fourth of the text, since two blank lines
    // stand before it. Line follows the parser and FileLine follows the text as an editor shows
    // it.
    const auto result = ScenarioLoader::LoadFromText("S", "1\n\n\n7\tnope\n2");
    ASSERT_TRUE(result.Error);
    EXPECT_EQ(result.Error->Line, 2);
    EXPECT_EQ(result.Error->FileLine, 4);
}

// A result line starts with a TAB and has two fields, the channel and then the text index. "\t4"
// has one field and "1\t4" has no leading TAB, so both give null, which here means another kind of
// line and not an error.
TEST(ScenarioScript, ChoiceLinesAndResultLinesAreToldApart) {
    EXPECT_EQ(ScenarioCommandParser::TryParseChoiceLine("\t4"), nullptr);
    EXPECT_EQ(ScenarioCommandParser::TryParseChoiceLine("1\t4"), nullptr);
    auto r = ScenarioCommandParser::TryParseChoiceLine("\t 2 \t9");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Describe(*r), "Text(9,ch2,TF)");
}

TEST(ScenarioScript, UnreadableStoriesLoadEmptyAndReportTheirName) {
    Engine::LogCapture log;
    // A story that cannot be read does not throw: the caller gets an empty command list and an
    // error that carries the name asked for.
    auto result = ScenarioLoader::TryLoad("NO_SUCH_STORY_ANYWHERE");
    EXPECT_TRUE(result.Scenario.Commands.empty());
    ASSERT_TRUE(result.Error);
    EXPECT_EQ(result.Error->Name, "NO_SUCH_STORY_ANYWHERE");
    EXPECT_EQ(ScenarioLoader::TryLoad("../../etc/passwd").Scenario.Commands.size(), 0u);
}

TEST(ScenarioMetadataFile, ReadsLocatorCameraSizeAndMusicAndRefusesNonsense) {
    ScenarioMetadata m;
    ASSERT_TRUE(ScenarioLoader::ParseMetadata(
        R"({"CatAnchorLocator":{"Strategy":1,"Arg1":4,"Arg2":258},"CameraSize":4.5,"ChangeBgm":true})", m));
    EXPECT_EQ(m.CatAnchorLocator.Strategy, CatAnchorLocator::EStrategy::Fixed);
    int anchor = 0;
    GameBase::CatPoseType pose{};
    // For the Fixed strategy Arg1 is the anchor and Arg2 the pose. The pose is cut to one byte:
    // 258 is 256 + 2, so pose 2 remains.
    m.CatAnchorLocator.DeconstructFixed(anchor, pose);
    EXPECT_EQ(anchor, 4);
    EXPECT_EQ(static_cast<int>(pose), 2);  // the low 8 bits
    EXPECT_FLOAT_EQ(m.GetCameraSizeOrDefault(), 4.5f);
    EXPECT_TRUE(m.ChangeBgm);

    Engine::LogCapture log;
    for (const char* bad : {"{", R"({"CameraSize":-1})", R"({"CatAnchorLocator":{"Strategy":7}})"}) {
        EXPECT_FALSE(ScenarioLoader::ParseMetadata(bad, m)) << bad;
        // In the first round m still holds the values of the good file above, so this shows that a
        // refused file resets the output and leaves no mix of old and new fields.
        EXPECT_EQ(m, ScenarioMetadata());
    }
    // Missing metadata gives the same defaults as refused metadata, so a caller may go on with m
    // after false.
    EXPECT_FALSE(ScenarioLoader::TryLoadMetadata("NO_SUCH_STORY_ANYWHERE", m));
    EXPECT_FLOAT_EQ(m.GetCameraSizeOrDefault(), 5.4f);
    EXPECT_FALSE(m.ChangeBgm);
}

TEST(ScenarioCommandUtilsTest, FramesCatStoriesAndTutorials) {
    ScenarioCommandList commands = ScenarioLoader::Parse("15\t0");
    // The list is changed in place: one command goes before the story and one after it, so a
    // single text becomes three entries.
    ScenarioCommandUtils::DecorateCatZoom(commands, GameBase::CatType::Rock, ScenarioMetadata::CreateDefaultForCatMission());
    ASSERT_EQ(commands.size(), 3u);
    const auto& head = dynamic_cast<const MultiScenarioCommand&>(*commands.front()).Commands;
    // The head bundles its steps in a fixed order: music, cat actor, camera, dialog. The checks
    // below go by position, so a new step inside the head shifts them.
    ASSERT_EQ(head.size(), 4u);
    EXPECT_EQ(dynamic_cast<const BgmPlayCatThemeScenarioCommand&>(*head[0]).CatType, GameBase::CatType::Rock);
    EXPECT_NE(dynamic_cast<const CatActorAttachToAnchorScenarioCommand*>(head[1].get()), nullptr);
    const auto& camera = dynamic_cast<const CameraAcquireForCatScenarioCommand&>(*head[2]);
    EXPECT_EQ(camera.Key, "FOCUS_CAT");
    EXPECT_FLOAT_EQ(camera.Duration, 0.6f);
    EXPECT_FLOAT_EQ(camera.CameraSize, 5.4f);
    EXPECT_EQ(camera.Offset.y, 1);
    const auto& show = dynamic_cast<const DialogShowScenarioCommand&>(*head[3]);
    EXPECT_EQ(show.Address, "DialogZoom");
    ASSERT_TRUE(show.TitleRibbonContent);
    EXPECT_EQ(show.TitleRibbonContent->CatTypeForRibbonColor, GameBase::CatType::Rock);
    const auto& tail = dynamic_cast<const MultiScenarioCommand&>(*commands.back()).Commands;
    ASSERT_EQ(tail.size(), 3u);
    EXPECT_EQ(tail[0], DialogHideScenarioCommand::Instance());
    // The camera is released under the key it was acquired with in the head; the two have to
    // change together.
    EXPECT_EQ(dynamic_cast<const CameraReleaseScenarioCommand&>(*tail[1]).Key, "FOCUS_CAT");
    EXPECT_EQ(tail[2], BgmPlayTowerScenarioCommand::Instance());

    ScenarioCommandList totem;
    ScenarioCommandUtils::DecorateCatZoom(totem, GameBase::CatType::Nerd, ScenarioMetadata::CreateDefaultForTotemMission());
    // Without a change of music the slot is filled with the null command instead of being left
    // out, so the other steps keep their positions in head and tail. An empty story is framed as
    // well.
    EXPECT_EQ(dynamic_cast<const MultiScenarioCommand&>(*totem.front()).Commands[0], NullScenarioCommand::Instance());
    EXPECT_EQ(dynamic_cast<const MultiScenarioCommand&>(*totem.back()).Commands[2], NullScenarioCommand::Instance());

    ScenarioCommandList tutorial = ScenarioLoader::Parse("15\t0");
    // A tutorial is framed with plain commands instead of a bundle, so Describe can show the whole
    // list.
    ScenarioCommandUtils::DecorateNonogramTutorial(tutorial);
    EXPECT_EQ(Describe(tutorial), "[Show(DialogSimple) Text(0,ch1,TF) Hide]");
}

TEST(ScenarioVariableTest, ResolvesValuesAndDollarIds) {
    auto value = ScenarioVariableFactory::CreateCatType("Dino");
    auto container = std::make_shared<Engine::DiContainer>();
    // The container is still empty here, so a plain name has to resolve without a binding.
    EXPECT_EQ(value.Resolve(*container), GameBase::CatType::Dino);
    auto bound = ScenarioVariableFactory::CreateCatType("$Requester");
    EXPECT_EQ(bound.Id().value_or(""), "$Requester");
    // The dollar sign is part of the id and has to be in the binding too. The binding is made
    // after the variable, which works because the lookup waits until Resolve.
    container->Bind<GameBase::CatType>().WithId("$Requester").FromInstance(
        std::make_shared<GameBase::CatType>(GameBase::CatType::Boss));
    EXPECT_EQ(bound.Resolve(*container), GameBase::CatType::Boss);
}

TEST(CommandControlTest, EqualityFollowsTheHeldObjects) {
    EXPECT_EQ(CommandControl(), CommandControl());
    EXPECT_TRUE(CommandControl().IsDefault());
    auto list = std::make_shared<const ScenarioCommandList>();
    auto a = CommandControl::CreateForceExecuteNext(list);
    EXPECT_EQ(a, CommandControl::CreateForceExecuteNext(list));
    // Both lists are empty, yet the controls differ: this overload takes a list by value and so
    // cannot hold the same object as a. Equality goes by the object held, not by its contents.
    EXPECT_NE(a, CommandControl::CreateForceExecuteNext(ScenarioCommandList{}));
    auto skip = CommandControl::CreateSkipUtil([](const ScenarioCommand&) { return true; });
    // Two callables cannot be compared by what they do, so the check sets the control against
    // itself.
    EXPECT_EQ(skip, skip);
    EXPECT_NE(skip, CommandControl());
    EXPECT_EQ(CommandControl().GetHashCode(), 0u);
}

}  // namespace
}  // namespace ScenarioTests
