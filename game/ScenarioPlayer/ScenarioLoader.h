#pragma once
// Loads stories from the current language pack: the script "_Scenarios/<name>.txt",
// the dialogue texts "<language>/<name>.txt" (English when the language has none) and
// the optional built-in metadata "LangPack/Scenarios/<name>.json".
//
// A script is outside input (packs can be downloaded): one that cannot be read or
// parsed is logged with its name and line and loads as a story without commands, so a
// caller that awaits it is never wedged. TryLoad also hands the failure to the caller.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/DebugLogger.h"
#include "Localization/TextArray.h"
#include "ScenarioPlayer/ScenarioCommand.h"
#include "ScenarioPlayer/ScenarioMetadata.h"

namespace ScenarioPlayer {

struct ScenarioLoadError {
    std::string Name;
    // The parser's position at the failure: for a failing command line its number
    // counted from 1 among the script's non-empty lines; 0 when the file was not read.
    int Line = 0;
    // The same line counted in the file (blank lines included); 0 when unknown.
    int FileLine = 0;
    std::string Message;
};

struct ScenarioLoadResult {
    ::ScenarioPlayer::Scenario Scenario;
    std::optional<ScenarioLoadError> Error;
};

class ScenarioLoader {
public:
    static inline const Core::DebugLogger _logger{"ScenarioLoader"};

    // The story of the current pack; without commands when it cannot be read or parsed.
    static Scenario Load(std::string_view name);
    static ScenarioLoadResult TryLoad(std::string_view name);
    // Parses a script from its text (failing ScenarioLoader-style into the result).
    static ScenarioLoadResult LoadFromText(std::string_view name, std::string_view text);

    // The commands of a script; throws on a malformed line.
    static ScenarioCommandList Parse(std::string_view text);
    // The same, leaving `position` at the parser's position when it stops or fails.
    static ScenarioCommandList Parse(std::string_view text, int& position);

    // True with the story's metadata when it has some; false with all-zero metadata
    // (random locator, no camera size, no music change) otherwise. Malformed metadata
    // is logged and treated as absent.
    static bool TryLoadMetadata(std::string_view name, ScenarioMetadata& metadata);
    // Reads metadata from its JSON text; false (logged) when malformed.
    static bool ParseMetadata(std::string_view json, ScenarioMetadata& metadata);

    // The dialogue texts of a story in the current language, falling back to the
    // pack's English texts. Throws Localization::LangPackReadError when neither exists.
    static Localization::TextArray LoadTextArray(std::string_view name);
};

}  // namespace ScenarioPlayer
