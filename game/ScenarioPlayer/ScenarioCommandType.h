/*
 * Gives each story command a fixed number, so that the first field of a script line can be turned
 * into a typed value.
 */
#pragma once
// The numeric command codes of story scripts (the first field of a command line).
#include <cstdint>

namespace ScenarioPlayer {

// The values are script data, so renumbering one changes what existing scripts do. They have gaps
// (2 is followed by 6, 43 by 100), so a range check does not prove a number is a member.
enum class ScenarioCommandType : std::uint8_t {
    Null = 0,
    ScreenDimmedStart = 1,
    ScreenDimmedEnd = 2,
    PreferenceSet = 6,
    Delay = 7,
    GameObjectActivate = 8,
    GameObjectDeactivate = 9,
    GameObjectOverrideSortingStart = 10,
    GameObjectOverrideSortingEnd = 11,
    DialogShow = 12,
    DialogHide = 13,
    Text1 = 15,
    Text2 = 16,
    BranchChoices = 17,
    Label = 18,
    JumpToLabel = 19,
    FingerGuide = 20,
    NonogramWaitLaneToBeComplete = 32,
    NonogramWaitCoordsToBeComplete = 33,
    NonogramBlinkBoardFillStart = 34,
    NonogramBlinkBoardFillEnd = 35,
    NonogramBlinkClueStart = 36,
    NonogramBlinkClueEnd = 37,
    NonogramPlayLaneHighlight = 38,
    NonogramPlayLaneArrow = 39,
    NonogramPlayBlockHighlight = 40,
    NonogramPlayCellHighlight = 41,
    NonogramPlayTouchGuide = 42,
    NonogramStopEffect = 43,
    Custom = 100,
};

}  // namespace ScenarioPlayer
