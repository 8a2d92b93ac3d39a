/*
 * Defines the data that passes from the script parser, or from game code, to the command players.
 * A story is a list of shared pointers to const commands, and some commands hold lists of their
 * own: a branch has one per choice and a multi command has one to run through. That makes a story
 * a tree, with the Scenario struct as its root. Ids, keys and addresses are stored as plain text
 * and are not looked up here, so a command can be built before the things it names exist.
 */
#pragma once
// The commands of a story. Scripts build the parsed ones; code builds the rest. Every
// command is plain data that never changes after it is built; players recognise a
// command by its concrete class (dynamic_cast), never by a code. ToString gives the
// class name.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "GameBase/CatType.h"
#include "GameBase/Nonogram/Coord.h"
#include "GameBase/Nonogram/Lane.h"
#include "GameBase/Nonogram/LaneSpan.h"
#include "ScenarioPlayer/DialogTitleRibbonContent.h"
#include "ScenarioPlayer/ScenarioMetadata.h"
#include "ScenarioPlayer/ScenarioVariable.h"
#include "engine/Assets/AsyncOperationHandle.h"
#include "engine/Core/Math.h"
#include "engine/Scene/Prefab.h"
#include "engine/Tasks/Task.h"
#include "engine/Tween/Ease.h"

namespace ScenarioPlayer {

// The virtual members make the class polymorphic, which dynamic_cast needs to find the concrete
// command. Since ScenarioCommandPtr points to const, one command can sit in several lists without
// one holder changing it for another.
class ScenarioCommand {
public:
    virtual ~ScenarioCommand() = default;
    virtual std::string ToString() const = 0;
};

using ScenarioCommandPtr = std::shared_ptr<const ScenarioCommand>;
using ScenarioCommandList = std::vector<ScenarioCommandPtr>;

// #T turns the argument into a string literal, so it must be the class the line stands in: a line
// copied with the old name still compiles but reports the wrong class. The macro is undefined
// after the last command, so it does not leak into files that include this header.
#define ZEL_SCENARIO_COMMAND_NAME(T) \
    std::string ToString() const override { return #T; }

// ---- commands that scripts build -------------------------------------------------

class NullScenarioCommand final : public ScenarioCommand {
public:
    // The parser returns this command after logging an error, so a line without a usable code
    // still yields a command and does not end the parse.
    ZEL_SCENARIO_COMMAND_NAME(NullScenarioCommand)
    // The one null command (immutable, so one per process is safe).
    static const ScenarioCommandPtr& Instance();
};

// Start and end carry no id, so only their class tells a player which one it has.
class ScreenDimmedStartCommand final : public ScenarioCommand {
public:
    ZEL_SCENARIO_COMMAND_NAME(ScreenDimmedStartCommand)
};

class ScreenDimmedEndCommand final : public ScenarioCommand {
public:
    ZEL_SCENARIO_COMMAND_NAME(ScreenDimmedEndCommand)
};

class PreferenceSetScenarioCommand final : public ScenarioCommand {
public:
    PreferenceSetScenarioCommand(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}
    ZEL_SCENARIO_COMMAND_NAME(PreferenceSetScenarioCommand)
    const std::string Key;
    // Raw script text: the parser neither converts nor checks it.
    const std::string Value;
};

class DelayScenarioCommand final : public ScenarioCommand {
public:
    explicit DelayScenarioCommand(float delay) : Delay(delay) {}
    ZEL_SCENARIO_COMMAND_NAME(DelayScenarioCommand)
    const float Delay;  // seconds
};

// The id is field 1 of the script line, copied as it stands. A misspelt id therefore gets through
// the parse.
class GameObjectActivateScenarioCommand final : public ScenarioCommand {
public:
    explicit GameObjectActivateScenarioCommand(std::string id) : Id(std::move(id)) {}
    ZEL_SCENARIO_COMMAND_NAME(GameObjectActivateScenarioCommand)
    const std::string Id;
};

class GameObjectDeactivateScenarioCommand final : public ScenarioCommand {
public:
    explicit GameObjectDeactivateScenarioCommand(std::string id) : Id(std::move(id)) {}
    ZEL_SCENARIO_COMMAND_NAME(GameObjectDeactivateScenarioCommand)
    const std::string Id;
};

// Paired with the end command by Id. The end command repeats only the id, so the order to return
// to is in neither command and has to be remembered by the player.
class GameObjectOverrideSortingStartScenarioCommand final : public ScenarioCommand {
public:
    GameObjectOverrideSortingStartScenarioCommand(std::string id, int sortingOrder)
        : Id(std::move(id)), SortingOrder(sortingOrder) {}
    ZEL_SCENARIO_COMMAND_NAME(GameObjectOverrideSortingStartScenarioCommand)
    const std::string Id;
    const int SortingOrder;
};

class GameObjectOverrideSortingEndScenarioCommand final : public ScenarioCommand {
public:
    explicit GameObjectOverrideSortingEndScenarioCommand(std::string id) : Id(std::move(id)) {}
    ZEL_SCENARIO_COMMAND_NAME(GameObjectOverrideSortingEndScenarioCommand)
    const std::string Id;
};

class DialogShowScenarioCommand final : public ScenarioCommand {
public:
    // ScenarioCommandParser passes an address and at most an anchor, so the commands it makes have
    // no ribbon; code that wants one supplies the third argument.
    DialogShowScenarioCommand(std::string address, std::optional<std::string> anchor = std::nullopt,
                              std::optional<DialogTitleRibbonContent> titleRibbonContent = std::nullopt)
        : Address(std::move(address)), Anchor(std::move(anchor)), TitleRibbonContent(std::move(titleRibbonContent)) {}
    ZEL_SCENARIO_COMMAND_NAME(DialogShowScenarioCommand)
    const std::string Address;
    // Unset when the script line has no second argument, which is not the same as an empty anchor
    // name.
    const std::optional<std::string> Anchor;
    const std::optional<DialogTitleRibbonContent> TitleRibbonContent;
};

// Code can use the shared Instance, but the parser allocates its own object, so recognise this
// command by class and not by comparing pointers.
class DialogHideScenarioCommand final : public ScenarioCommand {
public:
    ZEL_SCENARIO_COMMAND_NAME(DialogHideScenarioCommand)
    static const ScenarioCommandPtr& Instance();
};

// One text to show. A text line in a script gives channel 1 or 2, while a result line under a
// choice writes its channel out as a number from 0 to 255.
class TextScenarioCommand final : public ScenarioCommand {
public:
    // The defaults match what the parser uses for a line that leaves both flags out.
    TextScenarioCommand(std::uint16_t textIndex, std::uint8_t channel, bool cleanup = true, bool autoFinish = false)
        : TextIndex(textIndex), Channel(channel), Cleanup(cleanup), AutoFinish(autoFinish) {}
    ZEL_SCENARIO_COMMAND_NAME(TextScenarioCommand)
    const std::uint16_t TextIndex;
    const std::uint8_t Channel;
    const bool Cleanup;
    // In a script this flag follows Cleanup, so it can be given only when Cleanup is written too.
    const bool AutoFinish;
};

// ChoiceTextIndices[i] belongs to ChoiceResults[i]. The constructor does not compare the sizes, so
// the builder must keep them equal, as the parser does by adding to both in one step. Texts {11,
// 12} with results {[text 21], []} mean that answer 11 plays one text and answer 12 plays nothing;
// an empty list is valid, a missing one is not.
class BranchChoicesScenarioCommand final : public ScenarioCommand {
public:
    BranchChoicesScenarioCommand(std::uint16_t askTextIndex, std::vector<std::uint16_t> choiceTextIndices,
                                 std::vector<ScenarioCommandList> choiceResults)
        : AskTextIndex(askTextIndex),
          ChoiceTextIndices(std::move(choiceTextIndices)),
          ChoiceResults(std::move(choiceResults)) {}
    ZEL_SCENARIO_COMMAND_NAME(BranchChoicesScenarioCommand)
    const std::uint16_t AskTextIndex;
    const std::vector<std::uint16_t> ChoiceTextIndices;
    // Parallel to ChoiceTextIndices: the commands each answer plays.
    const std::vector<ScenarioCommandList> ChoiceResults;
};

// Holds the text that a JumpToLabelScenarioCommand names as its target. The parser does not check
// that the two match, so a jump to an unknown label is still built.
class LabelScenarioCommand final : public ScenarioCommand {
public:
    explicit LabelScenarioCommand(std::string label) : Label(std::move(label)) {}
    ZEL_SCENARIO_COMMAND_NAME(LabelScenarioCommand)
    const std::string Label;
};

class JumpToLabelScenarioCommand final : public ScenarioCommand {
public:
    explicit JumpToLabelScenarioCommand(std::string label) : Label(std::move(label)) {}
    ZEL_SCENARIO_COMMAND_NAME(JumpToLabelScenarioCommand)
    const std::string Label;
};

class FingerGuideScenarioCommand final : public ScenarioCommand {
public:
    explicit FingerGuideScenarioCommand(std::string transformBindingId)
        : TransformBindingId(std::move(transformBindingId)) {}
    ZEL_SCENARIO_COMMAND_NAME(FingerGuideScenarioCommand)
    const std::string TransformBindingId;
};

// Scripts write the lane as a letter and an index: "H3" is horizontal lane 3 and "V0" is vertical
// lane 0.
class NonogramWaitLaneToBeCompleteScenarioCommand final : public ScenarioCommand {
public:
    explicit NonogramWaitLaneToBeCompleteScenarioCommand(GameBase::Nonogram::Lane lane) : Lane(lane) {}
    ZEL_SCENARIO_COMMAND_NAME(NonogramWaitLaneToBeCompleteScenarioCommand)
    const GameBase::Nonogram::Lane Lane;
};

class NonogramWaitCoordsToBeCompleteScenarioCommand final : public ScenarioCommand {
public:
    NonogramWaitCoordsToBeCompleteScenarioCommand(GameBase::Nonogram::Lane lane, std::vector<int> indexes)
        : Lane(lane), Indexes(std::move(indexes)) {}
    ZEL_SCENARIO_COMMAND_NAME(NonogramWaitCoordsToBeCompleteScenarioCommand)
    const GameBase::Nonogram::Lane Lane;
    // From a script this holds at least one number, since ParseIntList refuses empty pieces. Order
    // and duplicates are kept: "4,1,1" gives {4, 1, 1}.
    const std::vector<int> Indexes;
};

// The four blink commands carry no token, so a start and its end can be matched only by class.
class NonogramBlinkBoardFillStartScenarioCommand final : public ScenarioCommand {
public:
    ZEL_SCENARIO_COMMAND_NAME(NonogramBlinkBoardFillStartScenarioCommand)
};
class NonogramBlinkBoardFillEndScenarioCommand final : public ScenarioCommand {
public:
    ZEL_SCENARIO_COMMAND_NAME(NonogramBlinkBoardFillEndScenarioCommand)
};
class NonogramBlinkClueStartScenarioCommand final : public ScenarioCommand {
public:
    ZEL_SCENARIO_COMMAND_NAME(NonogramBlinkClueStartScenarioCommand)
};
class NonogramBlinkClueEndScenarioCommand final : public ScenarioCommand {
public:
    ZEL_SCENARIO_COMMAND_NAME(NonogramBlinkClueEndScenarioCommand)
};

// Token names the effect, so that a later NonogramStopEffectScenarioCommand can single it out.
class NonogramPlayLaneHighlightScenarioCommand final : public ScenarioCommand {
public:
    NonogramPlayLaneHighlightScenarioCommand(std::string token, GameBase::Nonogram::Lane lane)
        : Token(std::move(token)), Lane(lane) {}
    ZEL_SCENARIO_COMMAND_NAME(NonogramPlayLaneHighlightScenarioCommand)
    const std::string Token;
    const GameBase::Nonogram::Lane Lane;
};

// Has no token, unlike the highlights and the touch guide, so a stop command has no name to pick
// it out by.
class NonogramPlayLaneArrowScenarioCommand final : public ScenarioCommand {
public:
    explicit NonogramPlayLaneArrowScenarioCommand(GameBase::Nonogram::Lane lane) : Lane(lane) {}
    ZEL_SCENARIO_COMMAND_NAME(NonogramPlayLaneArrowScenarioCommand)
    const GameBase::Nonogram::Lane Lane;
};

class NonogramPlayBlockHighlightScenarioCommand final : public ScenarioCommand {
public:
    // Code that builds this directly must pass the span in order and set Reverse itself; the
    // constructor stores both as given. The parser derives them from the two cell numbers in the
    // script.
    NonogramPlayBlockHighlightScenarioCommand(std::string token, GameBase::Nonogram::Lane lane,
                                              GameBase::Nonogram::LaneSpan block, bool reverse, int colorIndex)
        : Token(std::move(token)), Lane(lane), Block(block), Reverse(reverse), ColorIndex(colorIndex) {}
    ZEL_SCENARIO_COMMAND_NAME(NonogramPlayBlockHighlightScenarioCommand)
    const std::string Token;
    const GameBase::Nonogram::Lane Lane;
    const GameBase::Nonogram::LaneSpan Block;  // end exclusive
    // Depends on the axis as well as the order in the script: "5,2" is reversed on a horizontal
    // lane but not on a vertical one, and "2,5" the other way round.
    const bool Reverse;
    // 0 when the script leaves the field out.
    const int ColorIndex;
};

class NonogramPlayCellHighlightScenarioCommand final : public ScenarioCommand {
public:
    NonogramPlayCellHighlightScenarioCommand(std::string token, GameBase::Nonogram::Coord coord)
        : Token(std::move(token)), Coord(coord) {}
    ZEL_SCENARIO_COMMAND_NAME(NonogramPlayCellHighlightScenarioCommand)
    const std::string Token;
    // The script's "3,1" becomes Coord(3, 1), in the order written.
    const GameBase::Nonogram::Coord Coord;
};

class NonogramPlayTouchGuideScenarioCommand final : public ScenarioCommand {
public:
    NonogramPlayTouchGuideScenarioCommand(std::string token, GameBase::Nonogram::Lane lane, int fromIndex, int toIndex)
        : Token(std::move(token)), Lane(lane), FromIndex(fromIndex), ToIndex(toIndex) {}
    ZEL_SCENARIO_COMMAND_NAME(NonogramPlayTouchGuideScenarioCommand)
    const std::string Token;
    const GameBase::Nonogram::Lane Lane;
    // May be larger than ToIndex. The parser keeps the order as written, so the direction lies in
    // the two numbers themselves, whereas the block highlight sorts its ends and keeps the
    // direction in a flag.
    const int FromIndex;
    const int ToIndex;
};

class NonogramStopEffectScenarioCommand final : public ScenarioCommand {
public:
    // A script line with nothing after its code gives no token. An empty string passed by code is
    // still a token, not the same as none.
    explicit NonogramStopEffectScenarioCommand(std::optional<std::string> token) : Token(std::move(token)) {}
    ZEL_SCENARIO_COMMAND_NAME(NonogramStopEffectScenarioCommand)
    const std::optional<std::string> Token;  // none: every effect
};

// The parser requires the argument but does not look inside it, so its format is a matter between
// the script and the player that takes the command.
class CustomScenarioCommand final : public ScenarioCommand {
public:
    explicit CustomScenarioCommand(std::string stringArg1) : StringArg1(std::move(stringArg1)) {}
    ZEL_SCENARIO_COMMAND_NAME(CustomScenarioCommand)
    const std::string StringArg1;
};

// ---- commands that only code builds -----------------------------------------------

// Plays its commands one after another as one command; their flow results are dropped.
class MultiScenarioCommand final : public ScenarioCommand {
public:
    // Since flow results are dropped, a command that answers with a skip or a nested list loses
    // that effect in here; put such a command directly in the story's list.
    explicit MultiScenarioCommand(ScenarioCommandList commands) : Commands(std::move(commands)) {}
    ZEL_SCENARIO_COMMAND_NAME(MultiScenarioCommand)
    const ScenarioCommandList Commands;
};

class ActionScenarioCommand final : public ScenarioCommand {
public:
    using Callback = std::function<void()>;
    using AsyncCallback = std::function<Engine::Task<void>()>;
    // Empty (monostate) is refused by the player.
    using ActionVariant = std::variant<std::monostate, Callback, AsyncCallback>;

    // Pass an object of one of the three parameter types. A bare lambda converts to more than one
    // of them, which makes the call ambiguous, and a lambda that returns a task also fits
    // Callback, which would throw the task away.
    explicit ActionScenarioCommand(Callback action) : Action(std::move(action)) {}
    explicit ActionScenarioCommand(AsyncCallback action) : Action(std::move(action)) {}
    // Takes a variant that was filled elsewhere, and so is the one constructor that can leave the
    // action as monostate. A Callback holding an empty std::function is not monostate: the variant
    // still reports a Callback.
    explicit ActionScenarioCommand(ActionVariant action) : Action(std::move(action)) {}
    ZEL_SCENARIO_COMMAND_NAME(ActionScenarioCommand)
    const ActionVariant Action;
};

class BgmPlayTowerScenarioCommand final : public ScenarioCommand {
public:
    ZEL_SCENARIO_COMMAND_NAME(BgmPlayTowerScenarioCommand)
    static const ScenarioCommandPtr& Instance();
};

class BgmPlayCatThemeScenarioCommand final : public ScenarioCommand {
public:
    // The field hides the type of the same name inside the class, so the type is written with its
    // namespace.
    explicit BgmPlayCatThemeScenarioCommand(GameBase::CatType catType) : CatType(catType) {}
    ZEL_SCENARIO_COMMAND_NAME(BgmPlayCatThemeScenarioCommand)
    const GameBase::CatType CatType;
};

class BgmFadeOutAndStopAllScenarioCommand final : public ScenarioCommand {
public:
    ZEL_SCENARIO_COMMAND_NAME(BgmFadeOutAndStopAllScenarioCommand)
    static const ScenarioCommandPtr& Instance();
};

// Key is the handle for letting the camera go again: a CameraReleaseScenarioCommand carries the
// same text.
class CameraAcquireForFocusScenarioCommand final : public ScenarioCommand {
public:
    CameraAcquireForFocusScenarioCommand(std::string key, float duration, Engine::Vector2 position, float cameraSize,
                                         Engine::Ease easeFunc)
        : Key(std::move(key)), Duration(duration), Position(position), CameraSize(cameraSize), EaseFunc(easeFunc) {}
    ZEL_SCENARIO_COMMAND_NAME(CameraAcquireForFocusScenarioCommand)
    const std::string Key;
    const float Duration;
    const Engine::Vector2 Position;
    const float CameraSize;
    const Engine::Ease EaseFunc;
};

// Differs from the focus command in its target: a cat and an offset instead of a fixed position,
// and no ease to choose.
class CameraAcquireForCatScenarioCommand final : public ScenarioCommand {
public:
    CameraAcquireForCatScenarioCommand(std::string key, float duration, ScenarioVariable<GameBase::CatType> catType,
                                       Engine::Vector2 offset, float cameraSize)
        : Key(std::move(key)), Duration(duration), CatType(std::move(catType)), Offset(offset), CameraSize(cameraSize) {}
    ZEL_SCENARIO_COMMAND_NAME(CameraAcquireForCatScenarioCommand)
    const std::string Key;
    const float Duration;
    // Either a known cat or the id of a variable, as ScenarioVariableFactory::CreateCatType makes
    // them, so whoever reads it must handle both.
    const ScenarioVariable<GameBase::CatType> CatType;
    const Engine::Vector2 Offset;
    const float CameraSize;
};

// Carries only the key, so duration and size for the way back are not part of the command.
class CameraReleaseScenarioCommand final : public ScenarioCommand {
public:
    explicit CameraReleaseScenarioCommand(std::string key) : Key(std::move(key)) {}
    ZEL_SCENARIO_COMMAND_NAME(CameraReleaseScenarioCommand)
    const std::string Key;
};

class CatActorAttachToAnchorScenarioCommand final : public ScenarioCommand {
public:
    // The leading :: is needed because the field CatAnchorLocator hides the type of that name
    // within the class.
    CatActorAttachToAnchorScenarioCommand(GameBase::CatType catType, ::ScenarioPlayer::CatAnchorLocator locator)
        : CatType(catType), CatAnchorLocator(locator) {}
    ZEL_SCENARIO_COMMAND_NAME(CatActorAttachToAnchorScenarioCommand)
    const GameBase::CatType CatType;
    const ::ScenarioPlayer::CatAnchorLocator CatAnchorLocator;
};

// A character figure enters the current dialog panel: LoadHandle is a started load of
// its template.
class DialogCharEnterCommand final : public ScenarioCommand {
public:
    // The builder starts the load, so it can be under way before the command's turn comes. The
    // handle is the one field that can change after the build: playing the same command twice
    // works on the same handle.
    DialogCharEnterCommand(std::string key, std::string anchor, Engine::Vector2 offset,
                           Engine::AsyncOperationHandle<Engine::Prefab> loadHandle)
        : Key(std::move(key)), Anchor(std::move(anchor)), Offset(offset), LoadHandle(std::move(loadHandle)) {}
    ZEL_SCENARIO_COMMAND_NAME(DialogCharEnterCommand)
    const std::string Key;
    const std::string Anchor;
    const Engine::Vector2 Offset;
    // Mutable: waiting for the load completes the handle's own state.
    mutable Engine::AsyncOperationHandle<Engine::Prefab> LoadHandle;
};

// Key is the one given to the DialogCharEnterCommand of the figure that should leave.
class DialogCharExitCommand final : public ScenarioCommand {
public:
    explicit DialogCharExitCommand(std::string key) : Key(std::move(key)) {}
    ZEL_SCENARIO_COMMAND_NAME(DialogCharExitCommand)
    const std::string Key;
};

#undef ZEL_SCENARIO_COMMAND_NAME

// A story: its name and its commands in script order.
struct Scenario {
    std::string Name;
    // Copying a scenario copies only the pointers, so the copies share their commands.
    ScenarioCommandList Commands;
};

}  // namespace ScenarioPlayer
