/*
 * Turns the text of a story script into commands. SplitLines cuts the text into lines, and
 * TryParseCommand then reads one command at a given position; for a branch it also takes the
 * indented lines beneath through TryParseChoice and TryParseChoiceLine. The position is passed by
 * reference and moves past each line used, so the next call goes on from there. A leading TAB
 * marks a line as part of a branch. Bad arguments throw, whereas a command code that is not a
 * number is read as 0.
 */
#include "ScenarioPlayer/ScenarioCommandParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Core/MathHelper.h"
#include "Core/ParseHelper.h"
#include "ScenarioPlayer/ScenarioCommandType.h"

namespace ScenarioPlayer {

using GameBase::Nonogram::Lane;
using GameBase::Nonogram::LaneAxis;
using GameBase::Nonogram::LaneSpan;

namespace {

// A fixed set, so the result does not depend on the C locale as std::isspace does. TAB belongs to
// it, which lets Trim take the indent off a choice line.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view t) {
    while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
    return t;
}

// Fields of a command line: split at TABs, empty pieces dropped.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) tab = line.size();
        // Dropping empty pieces means that "a\t\tb" gives {"a", "b"}: an empty field cannot hold
        // the place of a skipped argument, and the later ones move up.
        if (tab > start) fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    return fields;
}

int ParseNumber(std::string_view text) {
    try {
        return Core::ParseHelper::ParseInt(text);
    } catch (const std::exception&) {
        // Turns whatever ParseInt throws into the parser's own exception, with the offending text
        // quoted.
        throw ScenarioParseException("Input string was not in a correct format: \"" + std::string(text) + "\"");
    }
}

// Field `index` of the line; a missing field fails the parse.
std::string_view Arg(const std::vector<std::string_view>& fields, std::size_t index, const char* what) {
    // Field 0 is the command code, so a command's arguments count from 1.
    if (index >= fields.size())
        throw ScenarioParseException(std::string("Missing argument: ") + what + " (field " + std::to_string(index) + ")");
    return fields[index];
}

bool HasArg(const std::vector<std::string_view>& fields, std::size_t index) { return index < fields.size(); }

std::string Str(std::string_view s) { return std::string(s); }

}  // namespace

std::vector<std::string_view> ScenarioCommandParser::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // The <= lets the loop end by itself: the last piece sets lf to the size, and start then goes
    // one past it. Empty lines are dropped, so "a\n\nb" gives two lines and a position is not a
    // line number of the source text. The views point into the text, which must outlive them.
    while (start <= text.size()) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) lf = text.size();
        if (lf > start) lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    return lines;
}

// Only the exact upper-case words pass; "true" or "1" throws.
bool ScenarioCommandParser::ParseBool(std::string_view text) {
    if (text == "TRUE") return true;
    if (text == "FALSE") return false;
    throw ScenarioParseException("Undefined token value: " + Str(text));
}

// "V4" gives vertical lane 4 and "H0" horizontal lane 0; a lower-case letter throws. Empty text
// goes to ParseNumber as it is, because substr(1) on an empty view would throw std::out_of_range
// instead of a parse error.
Lane ScenarioCommandParser::ParseLane(std::string_view text) {
    // The index first (a bad number is a number error), then the direction letter.
    const int index = ParseNumber(text.empty() ? text : text.substr(1));
    const char letter = text.empty() ? '\0' : text.front();
    if (letter == 'V') return Lane(LaneAxis::Vertical, index);
    if (letter == 'H') return Lane(LaneAxis::Horizontal, index);
    throw ScenarioParseException("Unhandled lane direction: " + std::string(text.empty() ? "" : text.substr(0, 1)));
}

// Splits at the first comma, so "3,1" gives {3, 1}. Anything after a second comma is handed to
// ParseNumber as part of the second number.
std::pair<int, int> ScenarioCommandParser::ParseIntPair(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) throw ScenarioParseException("A pair needs a comma: \"" + Str(text) + "\"");
    return {ParseNumber(text.substr(0, comma)), ParseNumber(text.substr(comma + 1))};
}

std::vector<int> ScenarioCommandParser::ParseIntList(std::string_view text) {
    std::vector<int> values;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        const std::string_view piece = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // Catches "1,,2", a trailing comma and empty text alike, so a returned list has at least
        // one value.
        if (Trim(piece).empty()) throw ScenarioParseException("An empty number in the list \"" + Str(text) + "\"");
        values.push_back(ParseNumber(piece));
        if (comma == std::string_view::npos) return values;
        start = comma + 1;
    }
}

std::uint16_t ScenarioCommandParser::ParseTextIndex(std::string_view text) {
    const int value = ParseNumber(text);
    // Must come before the cast, which would turn 65536 into 0.
    if (value < 0 || value > 65535) throw ScenarioParseException("A text index outside 0 to 65535: " + Str(text));
    return static_cast<std::uint16_t>(value);
}

float ScenarioCommandParser::ParseSeconds(std::string_view text) {
    try {
        return Core::MathHelper::ParseFloatInvariant(text);
    } catch (const std::exception&) {
        throw ScenarioParseException("Input string was not in a correct format: \"" + Str(text) + "\"");
    }
}

// Reads a result line of a choice: TAB, channel, TAB, text index. "\t1\t205" gives text 205 on
// channel 1. A null return means that the line has another shape, while a bad number in the right
// shape throws.
ScenarioCommandPtr ScenarioCommandParser::TryParseChoiceLine(std::string_view line) {
    if (line.empty() || line.front() != '\t') return nullptr;
    const std::size_t lastTab = line.rfind('\t');
    // The indent is the only TAB, so this is the text line of the next choice; that is how
    // TryParseChoice knows where the results end.
    if (lastTab == 0) return nullptr;
    const std::uint16_t textIndex = ParseTextIndex(line.substr(lastTab + 1));
    const int channel = ParseNumber(line.substr(1, lastTab - 1));
    if (channel < 0 || channel > 255) throw ScenarioParseException("A channel outside 0 to 255: " + std::to_string(channel));
    return std::make_shared<TextScenarioCommand>(textIndex, static_cast<std::uint8_t>(channel), true, false);
}

// Reads one choice line and the result lines after it. For "\t11", "\t1\t21", "\t12" the first
// call gives text 11 with one result and stops at the third line; the second gives text 12 with an
// empty list. At the end of the lines, or at a line without indent, it returns false and leaves
// position alone.
bool ScenarioCommandParser::TryParseChoice(const std::vector<std::string_view>& lines, int& position,
                                           std::uint16_t& choiceTextIndex, ScenarioCommandList& results) {
    choiceTextIndex = 0;
    results.clear();
    if (position >= static_cast<int>(lines.size()) || lines[position].empty() || lines[position].front() != '\t')
        return false;
    const std::string_view choiceLine = lines[position];
    ++position;
    const std::string_view trimmed = Trim(choiceLine);
    // Happens, for example, when a result line directly follows the branch command with no choice
    // line above it.
    if (trimmed.find('\t') != std::string_view::npos)
        throw ScenarioParseException("A choice line holds more than its text index: \"" + Str(trimmed) + "\"");
    choiceTextIndex = ParseTextIndex(trimmed);
    while (position < static_cast<int>(lines.size())) {
        ScenarioCommandPtr result = TryParseChoiceLine(lines[position]);
        if (!result) break;
        results.push_back(std::move(result));
        ++position;
    }
    return true;
}

// Returns null both at the end of the lines and at an indented line, and position stays put in
// both cases, so a caller must compare it with the line count to tell them apart. Any other line
// is passed before it is parsed, so position has moved even if an argument then throws.
ScenarioCommandPtr ScenarioCommandParser::TryParseCommand(const std::vector<std::string_view>& lines, int& position) {
    if (position >= static_cast<int>(lines.size())) return nullptr;
    const std::string_view line = lines[position];
    if (!line.empty() && line.front() == '\t') return nullptr;
    ++position;
    const std::vector<std::string_view> f = SplitFields(line);
    int rawCode = 0;
    if (!f.empty()) {
        try {
            rawCode = Core::ParseHelper::ParseInt(f[0]);
        } catch (const std::exception&) {
            rawCode = 0;
        }
    }
    // Keeps only the low byte, so 271 acts as 15 and -1 as 255. The cast to unsigned comes first
    // to give negative numbers a defined bit pattern.
    const auto code = static_cast<std::uint8_t>(static_cast<unsigned>(rawCode) & 0xFFu);
    using T = ScenarioCommandType;
    switch (static_cast<T>(code)) {
    case T::Null:
        // Position is already past the line, so the logged number counts from 1 within the lines
        // passed in.
        _logger.Error("커맨드 파싱에 실패했습니다: lineIndex=" + std::to_string(position) + " line=\"" + Str(line) + "\"");
        return NullScenarioCommand::Instance();
    case T::ScreenDimmedStart:
        return std::make_shared<ScreenDimmedStartCommand>();
    case T::ScreenDimmedEnd:
        return std::make_shared<ScreenDimmedEndCommand>();
    case T::PreferenceSet:
        return std::make_shared<PreferenceSetScenarioCommand>(Str(Arg(f, 1, "key")), Str(Arg(f, 2, "value")));
    case T::Delay:
        return std::make_shared<DelayScenarioCommand>(ParseSeconds(Arg(f, 1, "seconds")));
    case T::GameObjectActivate:
        return std::make_shared<GameObjectActivateScenarioCommand>(Str(Arg(f, 1, "id")));
    case T::GameObjectDeactivate:
        return std::make_shared<GameObjectDeactivateScenarioCommand>(Str(Arg(f, 1, "id")));
    case T::GameObjectOverrideSortingStart:
        return std::make_shared<GameObjectOverrideSortingStartScenarioCommand>(
            Str(Arg(f, 1, "id")), ParseNumber(Arg(f, 2, "sorting order")));
    case T::GameObjectOverrideSortingEnd:
        return std::make_shared<GameObjectOverrideSortingEndScenarioCommand>(Str(Arg(f, 1, "id")));
    case T::DialogShow: {
        std::optional<std::string> anchor;
        if (HasArg(f, 2)) anchor = Str(f[2]);
        return std::make_shared<DialogShowScenarioCommand>(Str(Arg(f, 1, "address")), std::move(anchor));
    }
    case T::DialogHide:
        return std::make_shared<DialogHideScenarioCommand>();
    case T::Text1:
    case T::Text2: {
        const std::uint16_t index = ParseTextIndex(Arg(f, 1, "text index"));
        const bool cleanup = HasArg(f, 2) ? ParseBool(f[2]) : true;
        const bool autoFinish = HasArg(f, 2) && HasArg(f, 3) ? ParseBool(f[3]) : false;
        // The two text codes differ only in the channel. The comparison uses the bare number, so
        // it has to change too if ScenarioCommandType is renumbered.
        return std::make_shared<TextScenarioCommand>(index, code == 15 ? 1 : 2, cleanup, autoFinish);
    }
    case T::BranchChoices: {
        std::vector<std::uint16_t> choiceTexts;
        std::vector<ScenarioCommandList> choiceResults;
        std::uint16_t choiceText = 0;
        ScenarioCommandList results;
        // Takes every choice under the branch and stops at the first line without indent. With no
        // choices both lists stay empty.
        while (TryParseChoice(lines, position, choiceText, results)) {
            choiceTexts.push_back(choiceText);
            choiceResults.push_back(std::move(results));
            // A moved-from vector has unspecified contents, so it is reset before it is used
            // again.
            results = {};
        }
        // Read after the choices, so a bad choice line is reported before a bad ask index, and
        // position is past the whole branch if this throws.
        const std::uint16_t ask = ParseTextIndex(Arg(f, 1, "ask text index"));
        return std::make_shared<BranchChoicesScenarioCommand>(ask, std::move(choiceTexts), std::move(choiceResults));
    }
    case T::Label:
        return std::make_shared<LabelScenarioCommand>(Str(Arg(f, 1, "label")));
    case T::JumpToLabel:
        return std::make_shared<JumpToLabelScenarioCommand>(Str(Arg(f, 1, "label")));
    case T::FingerGuide:
        return std::make_shared<FingerGuideScenarioCommand>(Str(Arg(f, 1, "binding id")));
    case T::NonogramWaitLaneToBeComplete:
        return std::make_shared<NonogramWaitLaneToBeCompleteScenarioCommand>(ParseLane(Arg(f, 1, "lane")));
    case T::NonogramWaitCoordsToBeComplete: {
        // Parsed in its own statement because the order in which function arguments are evaluated
        // is not fixed; this way a bad lane is reported before a bad index list. The cases below
        // with a token do the same.
        const Lane lane = ParseLane(Arg(f, 1, "lane"));
        return std::make_shared<NonogramWaitCoordsToBeCompleteScenarioCommand>(lane, ParseIntList(Arg(f, 2, "indexes")));
    }
    case T::NonogramBlinkBoardFillStart:
        return std::make_shared<NonogramBlinkBoardFillStartScenarioCommand>();
    case T::NonogramBlinkBoardFillEnd:
        return std::make_shared<NonogramBlinkBoardFillEndScenarioCommand>();
    case T::NonogramBlinkClueStart:
        return std::make_shared<NonogramBlinkClueStartScenarioCommand>();
    case T::NonogramBlinkClueEnd:
        return std::make_shared<NonogramBlinkClueEndScenarioCommand>();
    case T::NonogramPlayLaneHighlight: {
        std::string token = Str(Arg(f, 1, "token"));
        return std::make_shared<NonogramPlayLaneHighlightScenarioCommand>(std::move(token), ParseLane(Arg(f, 2, "lane")));
    }
    case T::NonogramPlayLaneArrow:
        return std::make_shared<NonogramPlayLaneArrowScenarioCommand>(ParseLane(Arg(f, 1, "lane")));
    case T::NonogramPlayBlockHighlight: {
        std::string token = Str(Arg(f, 1, "token"));
        const Lane lane = ParseLane(Arg(f, 2, "lane"));
        const auto [a, b] = ParseIntPair(Arg(f, 3, "block"));
        const int colorIndex = HasArg(f, 4) ? ParseNumber(f[4]) : 0;
        // The block holds both cells a and b: its end is exclusive.
        const LaneSpan block(std::min(a, b), std::max(a, b) + 1);
        // On a horizontal lane "5,2" gives the span 2 to 6 reversed, and "2,5" the same span not
        // reversed; a vertical lane swaps the two. For a single cell such as "3,3" the span is 3
        // to 4, reversed only on a vertical lane. The test needs a and b as written, since the
        // span has lost their order.
        const bool reverse = (a > b && lane.IsHorizontal()) || (a <= b && lane.IsVertical());
        return std::make_shared<NonogramPlayBlockHighlightScenarioCommand>(std::move(token), lane, block, reverse,
                                                                           colorIndex);
    }
    case T::NonogramPlayCellHighlight: {
        std::string token = Str(Arg(f, 1, "token"));
        const auto [x, y] = ParseIntPair(Arg(f, 2, "cell"));
        return std::make_shared<NonogramPlayCellHighlightScenarioCommand>(std::move(token),
                                                                          GameBase::Nonogram::Coord(x, y));
    }
    case T::NonogramPlayTouchGuide: {
        std::string token = Str(Arg(f, 1, "token"));
        const Lane lane = ParseLane(Arg(f, 2, "lane"));
        const auto [from, to] = ParseIntPair(Arg(f, 3, "from,to"));
        return std::make_shared<NonogramPlayTouchGuideScenarioCommand>(std::move(token), lane, from, to);
    }
    case T::NonogramStopEffect: {
        std::optional<std::string> token;
        // Leaving token unset is what asks for every effect to stop.
        if (HasArg(f, 1) && !f[1].empty()) token = Str(f[1]);
        return std::make_shared<NonogramStopEffectScenarioCommand>(std::move(token));
    }
    case T::Custom:
        return std::make_shared<CustomScenarioCommand>(Str(Arg(f, 1, "argument")));
    }
    // Reached by a code that no case names. With no default label, a compiler can warn when an
    // enum value lacks its case. The type thrown is not ScenarioParseException, which matters to
    // callers that catch by type.
    throw Core::ArgumentOutOfRangeException("code", static_cast<int>(code));
}

}  // namespace ScenarioPlayer
