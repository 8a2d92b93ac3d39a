/*
 * Turns a story name into commands, metadata and dialogue texts. Load goes through TryLoad, which
 * reads the script and hands it to LoadFromText; that calls Parse, which splits the text and asks
 * the command parser for one command after another. Exceptions from reading or parsing stop in
 * TryLoad and LoadFromText and become an error beside an empty story. Parse and LoadTextArray let
 * theirs through to the caller.
 */
#include "ScenarioPlayer/ScenarioLoader.h"

#include <nlohmann/json.hpp>

#include "Localization/LangPackCache.h"
#include "Localization/ResourceProvider.h"
#include "ScenarioPlayer/ScenarioCommandParser.h"

namespace ScenarioPlayer {

namespace {

// The line of the file (counted from 1, blank lines included) that holds `view`.
int FileLineOf(std::string_view text, std::string_view view) {
    // The view must point into the text itself, not into a copy; a pointer outside it gives 0. For
    // "a", a blank line and "b", the view of "b" has two LFs before it and gives 3, though it is
    // the second non-empty line.
    if (view.data() < text.data() || view.data() > text.data() + text.size()) return 0;
    const auto offset = static_cast<std::size_t>(view.data() - text.data());
    int line = 1;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') ++line;
    return line;
}

}  // namespace

ScenarioCommandList ScenarioLoader::Parse(std::string_view text) {
    int position = 0;
    return Parse(text, position);
}

ScenarioCommandList ScenarioLoader::Parse(std::string_view text, int& position) {
    const auto lines = ScenarioCommandParser::SplitLines(text);
    ScenarioCommandList commands;
    // The line count is an upper bound: a choice block spends several lines on one command.
    commands.reserve(lines.size());
    position = 0;
    // Only a null pointer ends the loop. A line with code 0 gives a command object that does
    // nothing, so parsing goes on past it.
    while (ScenarioCommandPtr command = ScenarioCommandParser::TryParseCommand(lines, position))
        commands.push_back(std::move(command));
    return commands;
}

ScenarioLoadResult ScenarioLoader::LoadFromText(std::string_view name, std::string_view text) {
    ScenarioLoadResult result;
    result.Scenario.Name = std::string(name);
    // Declared outside the try so that the handler can still read how far the parser got.
    int position = 0;
    try {
        result.Scenario.Commands = Parse(text, position);
    } catch (const std::exception& e) {
        // The lines inside Parse are gone once it throws, so the text is split again. The new
        // views point into the same text, which FileLineOf relies on.
        const auto lines = ScenarioCommandParser::SplitLines(text);
        ScenarioLoadError error;
        error.Name = std::string(name);
        error.Line = position;
        // The position counts from 1, so position 2 means lines[1]. At 0 no line was taken yet and
        // FileLine stays 0.
        if (position >= 1 && position <= static_cast<int>(lines.size()))
            error.FileLine = FileLineOf(text, lines[static_cast<std::size_t>(position - 1)]);
        error.Message = e.what();
        _logger.Error("파싱실패: name=" + error.Name + " line=" + std::to_string(error.Line));
        _logger.Exception(e);
        // Commands read before the failing line are not kept: a story is either whole or empty,
        // never cut short.
        result.Scenario.Commands.clear();
        result.Error = std::move(error);
    }
    return result;
}

ScenarioLoadResult ScenarioLoader::TryLoad(std::string_view name) {
    std::string text;
    try {
        text = Localization::LangPackCache::Provider().LoadScenarioCommands(name);
    } catch (const std::exception& e) {
        // A story that cannot be read is skipped like one that does not parse: the
        // callers (tutorials, missions, shops) hold locks around their stories.
        ScenarioLoadResult result;
        result.Scenario.Name = std::string(name);
        // Both line numbers are 0 because no line was reached.
        result.Error = ScenarioLoadError{std::string(name), 0, 0, e.what()};
        _logger.Error("시나리오를 읽지 못했습니다: name=" + std::string(name));
        _logger.Exception(e);
        return result;
    }
    return LoadFromText(name, text);
}

Scenario ScenarioLoader::Load(std::string_view name) { return TryLoad(name).Scenario; }

bool ScenarioLoader::ParseMetadata(std::string_view json, ScenarioMetadata& metadata) {
    // Reset first, so that each way of returning false leaves the defaults and not the caller's
    // old values.
    metadata = ScenarioMetadata();
    try {
        const auto j = nlohmann::json::parse(json);
        // Filled apart and copied out only at the end. A good locator followed by a bad camera
        // size therefore leaves no half-read metadata behind.
        ScenarioMetadata m;
        if (j.contains("CatAnchorLocator")) {
            const auto& l = j.at("CatAnchorLocator");
            // A missing key means 0, the random strategy; a value of the wrong type, such as a
            // string, throws and makes the metadata malformed.
            const int strategy = l.value("Strategy", 0);
            // Checked before the cast, which would accept any integer and give a strategy with no
            // enumerator.
            if (strategy != 0 && strategy != 1) throw std::runtime_error("unknown anchor strategy");
            m.CatAnchorLocator.Strategy = static_cast<CatAnchorLocator::EStrategy>(strategy);
            m.CatAnchorLocator.Arg1 = l.value("Arg1", 0);
            m.CatAnchorLocator.Arg2 = l.value("Arg2", 0);
        }
        if (j.contains("CameraSize")) {
            const float size = j.at("CameraSize").get<float>();
            // Both ends are excluded: 0 and 100 fail, 99.5 passes. In this negated form a NaN
            // would fail too, since its comparisons are false.
            if (!(size > 0 && size < 100)) throw std::runtime_error("camera size outside (0, 100)");
            m.CameraSize_Override = true;
            m.CameraSize = size;
        }
        // A top level that is not an object, such as an array, passes both contains tests as
        // having no key and throws here.
        m.ChangeBgm = j.value("ChangeBgm", false);
        metadata = m;
        return true;
    } catch (const std::exception& e) {
        _logger.Error(std::string("시나리오 메타데이터가 잘못되었습니다: ") + e.what());
        return false;
    }
}

bool ScenarioLoader::TryLoadMetadata(std::string_view name, ScenarioMetadata& metadata) {
    metadata = ScenarioMetadata();
    const auto bytes =
        Localization::ResourceProvider::ReadBuiltInResource("LangPack/Scenarios/" + std::string(name) + ".json");
    // Metadata is optional, so its absence is not logged here, unlike malformed JSON.
    if (!bytes) return false;
    const std::string text(bytes->begin(), bytes->end());
    return ParseMetadata(Localization::SkipUtf8Bom(text), metadata);
}

Localization::TextArray ScenarioLoader::LoadTextArray(std::string_view name) {
    // Taken once, so that the failed read, the language test and the English fallback all use the
    // same pack.
    const Localization::ResourceProvider provider = Localization::LangPackCache::Provider();
    try {
        return provider.LoadTextArray(name);
    } catch (const Localization::LangPackReadError&) {
        // In English there is nothing left to fall back to, so the first error goes on to the
        // caller. Exceptions of other types skip this handler altogether.
        if (provider.Language() == Localization::GameLanguage::English) throw;
        // Same root and same source as the first provider; only the language differs.
        const Localization::ResourceProvider english(provider.Root(), Localization::GameLanguage::English,
                                                     provider.InResources());
        _logger.Warning("대사 파일이 없어 영어로 대신합니다: name=" + std::string(name));
        return english.LoadTextArray(name);
    }
}

}  // namespace ScenarioPlayer
