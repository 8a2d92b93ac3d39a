#pragma once
// Reads story scripts: one command per line, fields separated by TABs, the command
// code first. Lines are split at LF with empty lines dropped (they do not count in
// line positions). A BranchChoices line is followed by its block of TAB-led lines.
// A script is outside input: every malformed line fails with ScenarioParseException.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Core/DebugLogger.h"
#include "Core/Exceptions.h"
#include "GameBase/Nonogram/Lane.h"
#include "ScenarioPlayer/ScenarioCommand.h"

namespace ScenarioPlayer {

class ScenarioParseException : public Core::FormatException {
public:
    explicit ScenarioParseException(const std::string& message) : Core::FormatException(message) {}
};

class ScenarioCommandParser {
public:
    static inline const Core::DebugLogger _logger{"ScenarioCommandParser"};

    // The script's lines: split at LF, empty pieces dropped, a CR before the LF kept.
    static std::vector<std::string_view> SplitLines(std::string_view text);

    // The command at `position` (advanced past it and its block), or null at the end of
    // the script or at a TAB-led line where a command is expected (position unchanged).
    // Code 0 (or a first field that is no number) logs an error and gives the null
    // command. Throws ScenarioParseException for a malformed line.
    static ScenarioCommandPtr TryParseCommand(const std::vector<std::string_view>& lines, int& position);
    // One choice of a BranchChoices block and its result lines; false when the line at
    // `position` does not begin with a TAB (or the script has ended).
    static bool TryParseChoice(const std::vector<std::string_view>& lines, int& position,
                               std::uint16_t& choiceTextIndex, ScenarioCommandList& results);
    // A result line of a block (TAB, channel, TAB, text index) as a text command; null
    // for any other line.
    static ScenarioCommandPtr TryParseChoiceLine(std::string_view line);

    static bool ParseBool(std::string_view text);
    static GameBase::Nonogram::Lane ParseLane(std::string_view text);
    static std::pair<int, int> ParseIntPair(std::string_view text);
    static std::vector<int> ParseIntList(std::string_view text);
    static std::uint16_t ParseTextIndex(std::string_view text);
    static float ParseSeconds(std::string_view text);
};

}  // namespace ScenarioPlayer
