// The build check of the stories: every story that the code or the tables name is in
// the built-in language pack, parses, shows every dialogue line it has (and no line it
// lacks), and has metadata that reads; and every story source is named by the code or
// the tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameBase/CatType.h"
#include "Localization/TextArray.h"
#include "ScenarioPlayer/ScenarioCommand.h"
#include "ScenarioPlayer/ScenarioLoader.h"
#include "engine/Core/Log.h"

namespace {

namespace fs = std::filesystem;
using namespace ScenarioPlayer;

fs::path Pack() { return fs::path(ZEL_BINARY_DIR) / "assets" / "Resources" / "LangPack"; }

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every story name the code and the tables give.
std::set<std::string> NamedStories() {
    std::set<std::string> names{"NONOGRAM_INTRO_1", "NONOGRAM_INTRO_2", "NONOGRAM_INTRO_1_DONE", "NONOGRAM_INTRO_2_DONE",
                                "INTERIORSHOP_INTRO", "PENCILSTORE_INTRO"};
    for (GameBase::CatType cat : GameBase::CatTypeUtils::All) names.insert(GameBase::CatTypeUtils::GetTotemMissionScenario(cat));
    const auto missions = nlohmann::json::parse(Read(fs::path(ZEL_ASSETS_DIR) / "Addressables/Tables/Mission.json"));
    for (const auto& row : missions.at("Data")) {
        for (const char* field : {"AcceptScenarioId", "CompleteScenarioId"}) {
            const std::string id = row.value(field, "");
            if (!id.empty()) names.insert(id);
        }
    }
    return names;
}

void CollectTextIndices(const ScenarioCommandList& commands, std::vector<int>& out) {
    for (const auto& c : commands) {
        if (auto* t = dynamic_cast<const TextScenarioCommand*>(c.get())) out.push_back(t->TextIndex);
        if (auto* b = dynamic_cast<const BranchChoicesScenarioCommand*>(c.get())) {
            out.push_back(b->AskTextIndex);
            for (auto i : b->ChoiceTextIndices) out.push_back(i);
            for (const auto& r : b->ChoiceResults) CollectTextIndices(r, out);
        }
    }
}

// Empty when the story is sound; otherwise what is wrong with it.
std::string CheckStory(const std::string& name) {
    const fs::path script = Pack() / "_Scenarios" / (name + ".txt");
    const fs::path dialogue = Pack() / "English" / (name + ".txt");
    if (!fs::exists(script)) return "missing";
    if (!fs::exists(dialogue)) return "no English dialogue";
    Engine::LogCapture log;
    const auto result = ScenarioLoader::LoadFromText(name, Read(script));
    if (result.Error) return "line " + std::to_string(result.Error->FileLine) + ": " + result.Error->Message;
    const auto texts = Localization::TextArray::Parse(Read(dialogue));
    std::vector<int> indices;
    CollectTextIndices(result.Scenario.Commands, indices);
    std::vector<int> uses(texts.Count(), 0);
    for (int i : indices) {
        if (i >= static_cast<int>(texts.Count())) return "text " + std::to_string(i) + " has no dialogue line";
        ++uses[static_cast<std::size_t>(i)];
    }
    // A dialogue line that no command shows, or one shown twice, is a script whose
    // indices slipped (a choice reading its neighbour's line).
    for (std::size_t k = 0; k < uses.size(); ++k) {
        if (uses[k] == 0) return "dialogue line " + std::to_string(k) + " is never shown";
        if (uses[k] > 1) return "dialogue line " + std::to_string(k) + " is shown " + std::to_string(uses[k]) + " times";
    }
    const fs::path meta = Pack() / "Scenarios" / (name + ".json");
    ScenarioMetadata metadata;
    if (fs::exists(meta) && !ScenarioLoader::ParseMetadata(Read(meta), metadata)) return "metadata does not read";
    return {};
}

TEST(StoryCatalogue, EveryNamedStoryExistsAndParses) {
    const auto names = NamedStories();
    EXPECT_GT(names.size(), 100u);  // the tables were read
    for (const std::string& name : names) EXPECT_EQ(CheckStory(name), "") << name;
}

// The code of the game and the demonstration program, for the story names it quotes.
std::string AllSources() {
    std::string all;
    for (const char* root : {"game", "app"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(ZEL_SOURCE_DIR) / root)) {
            const auto ext = e.path().extension();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) all += Read(e.path());
        }
    return all;
}

TEST(StoryCatalogue, EveryStorySourceIsNamedByTheCodeOrTheTables) {
    const auto names = NamedStories();
    const std::string sources = AllSources();
    int count = 0;
    for (const auto& e : fs::directory_iterator(fs::path(ZEL_SOURCE_DIR) / "assets-src" / "stories")) {
        const auto ext = e.path().extension();
        const std::string file = e.path().filename().string();
        if (ext == ".md") continue;
        // N.script, N.<Language>.txt, N.meta.json: the story is N.
        const std::string name = file.substr(0, file.find('.'));
        ++count;
        if (names.count(name)) continue;
        EXPECT_NE(sources.find("\"" + name + "\""), std::string::npos)
            << file << ": no code or table names the story " << name;
    }
    EXPECT_GT(count, 0);
}

TEST(StoryCatalogue, EveryStoryOfThePackParsesAndHasItsTexts) {
    int count = 0;
    for (const auto& e : fs::directory_iterator(Pack() / "_Scenarios")) {
        const std::string name = e.path().stem().string();
        EXPECT_EQ(CheckStory(name), "") << name;
        ++count;
    }
    EXPECT_GT(count, 0);
}

}  // namespace
