/*
 * Turns commands into text by trying one dynamic_cast after another and printing the fields of the
 * first type that fits. The overload for lists wraps these texts in brackets, and the two
 * overloads call each other because a choice command holds a command list for each choice. No
 * state is kept between calls. A type without a branch falls back to its own ToString, so giving
 * it a branch later changes its text and the expected strings in the tests that use it.
 */
#pragma once
// A short text of a parsed command and of its fields, so that tests compare whole
// command lists as tables of text.
#include <sstream>
#include <string>

#include "ScenarioPlayer/ScenarioCommand.h"

namespace ScenarioTests {

using namespace ScenarioPlayer;

// The result has the form that scripts use for a lane, so V0 in a script reads V0 in the expected
// text.
inline std::string LaneText(const GameBase::Nonogram::Lane& l) {
    return (l.IsVertical() ? "V" : "H") + std::to_string(l.Index);
}
// One letter per flag lets two flags stand side by side: Cleanup true and AutoFinish false print
// as TF.
inline const char* B(bool b) { return b ? "T" : "F"; }

// Declared ahead because the branch for choices below calls it before its body appears.
inline std::string Describe(const ScenarioCommandList& list);

// The first cast that succeeds decides the text, so a type derived from another one listed here
// has to stand before its base.
inline std::string Describe(const ScenarioCommand& c) {
    // The stream's default number format drops trailing zeros: a delay of 2.0 prints as 2 and one
    // of 0.5 as 0.5, which the expected texts rely on.
    std::ostringstream o;
    if (auto* p = dynamic_cast<const PreferenceSetScenarioCommand*>(&c)) o << "Pref(" << p->Key << "=" << p->Value << ")";
    else if (auto* p = dynamic_cast<const DelayScenarioCommand*>(&c)) o << "Delay(" << p->Delay << ")";
    else if (auto* p = dynamic_cast<const GameObjectActivateScenarioCommand*>(&c)) o << "Activate(" << p->Id << ")";
    else if (auto* p = dynamic_cast<const GameObjectDeactivateScenarioCommand*>(&c)) o << "Deactivate(" << p->Id << ")";
    else if (auto* p = dynamic_cast<const GameObjectOverrideSortingStartScenarioCommand*>(&c))
        o << "SortStart(" << p->Id << "," << p->SortingOrder << ")";
    else if (auto* p = dynamic_cast<const GameObjectOverrideSortingEndScenarioCommand*>(&c)) o << "SortEnd(" << p->Id << ")";
    else if (auto* p = dynamic_cast<const DialogShowScenarioCommand*>(&c))
        o << "Show(" << p->Address << (p->Anchor ? "@" + *p->Anchor : "") << (p->TitleRibbonContent ? ",ribbon" : "") << ")";
    else if (dynamic_cast<const DialogHideScenarioCommand*>(&c)) o << "Hide";
    else if (auto* p = dynamic_cast<const TextScenarioCommand*>(&c))
        o << "Text(" << p->TextIndex << ",ch" << int(p->Channel) << "," << B(p->Cleanup) << B(p->AutoFinish) << ")";
    else if (auto* p = dynamic_cast<const BranchChoicesScenarioCommand*>(&c)) {
        o << "Choices(" << p->AskTextIndex;
        // The two vectors run in parallel: entry i of ChoiceResults holds the commands for choice
        // i, so it must be at least as long as ChoiceTextIndices. Text 12 with choices 13 and 16
        // gives Choices(12|13:[...]|16:[...]).
        for (std::size_t i = 0; i < p->ChoiceTextIndices.size(); ++i)
            o << "|" << p->ChoiceTextIndices[i] << ":" << Describe(p->ChoiceResults[i]);
        o << ")";
    } else if (auto* p = dynamic_cast<const LabelScenarioCommand*>(&c)) o << "Label(" << p->Label << ")";
    else if (auto* p = dynamic_cast<const JumpToLabelScenarioCommand*>(&c)) o << "Jump(" << p->Label << ")";
    else if (auto* p = dynamic_cast<const FingerGuideScenarioCommand*>(&c)) o << "Finger(" << p->TransformBindingId << ")";
    else if (auto* p = dynamic_cast<const NonogramWaitLaneToBeCompleteScenarioCommand*>(&c)) o << "WaitLane(" << LaneText(p->Lane) << ")";
    else if (auto* p = dynamic_cast<const NonogramWaitCoordsToBeCompleteScenarioCommand*>(&c)) {
        o << "WaitCoords(" << LaneText(p->Lane);
        // The comma goes before each index, so an empty list leaves just the lane: indexes 0, 2, 4
        // on H1 give WaitCoords(H1,0,2,4).
        for (int i : p->Indexes) o << "," << i;
        o << ")";
    } else if (dynamic_cast<const NonogramBlinkBoardFillStartScenarioCommand*>(&c)) o << "FillBlinkStart";
    else if (dynamic_cast<const NonogramBlinkBoardFillEndScenarioCommand*>(&c)) o << "FillBlinkEnd";
    else if (dynamic_cast<const NonogramBlinkClueStartScenarioCommand*>(&c)) o << "ClueBlinkStart";
    else if (dynamic_cast<const NonogramBlinkClueEndScenarioCommand*>(&c)) o << "ClueBlinkEnd";
    else if (auto* p = dynamic_cast<const NonogramPlayLaneHighlightScenarioCommand*>(&c))
        o << "LaneHi(" << p->Token << "," << LaneText(p->Lane) << ")";
    else if (auto* p = dynamic_cast<const NonogramPlayLaneArrowScenarioCommand*>(&c)) o << "Arrow(" << LaneText(p->Lane) << ")";
    else if (auto* p = dynamic_cast<const NonogramPlayBlockHighlightScenarioCommand*>(&c))
        o << "BlockHi(" << p->Token << "," << LaneText(p->Lane) << "," << p->Block.Begin << ".." << p->Block.End << ","
          << B(p->Reverse) << "," << p->ColorIndex << ")";
    else if (auto* p = dynamic_cast<const NonogramPlayCellHighlightScenarioCommand*>(&c))
        o << "CellHi(" << p->Token << "," << p->Coord.X << "," << p->Coord.Y << ")";
    else if (auto* p = dynamic_cast<const NonogramPlayTouchGuideScenarioCommand*>(&c))
        o << "Touch(" << p->Token << "," << LaneText(p->Lane) << "," << p->FromIndex << "->" << p->ToIndex << ")";
    else if (auto* p = dynamic_cast<const NonogramStopEffectScenarioCommand*>(&c)) o << "Stop(" << p->Token.value_or("*") << ")";
    else if (auto* p = dynamic_cast<const CustomScenarioCommand*>(&c)) o << "Custom(" << p->StringArg1 << ")";
    else o << c.ToString();
    return o.str();
}

inline std::string Describe(const ScenarioCommandList& list) {
    std::string s = "[";
    // The space goes before each command but the first, so an empty list gives "[]". Entries are
    // dereferenced unchecked and must not be null pointers; a null command is an object of its
    // own.
    for (std::size_t i = 0; i < list.size(); ++i) s += (i ? " " : "") + Describe(*list[i]);
    return s + "]";
}

}  // namespace ScenarioTests
