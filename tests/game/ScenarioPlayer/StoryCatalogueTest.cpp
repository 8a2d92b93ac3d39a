// The build check of the stories: every story that the code or the tables name is in
// the built-in language pack, parses, and has a dialogue text for every text it shows.
// The test prints the full list of named stories that are missing; it fails for the
// missing ones among those already written (kWritten), and for all of them once
// ZEL_STORIES_ENFORCE_ALL=1 is set (the later content issue turns that on).
#include <gtest/gtest.h>

#include <cstdlib>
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

// The stories written so far: the tutorials, the shops, the first two cats' missions
// and every totem story.
bool IsWritten(const std::string& name) {
    return name.rfind("NONOGRAM_INTRO_", 0) == 0 || name == "INTERIORSHOP_INTRO" || name == "PENCILSTORE_INTRO" ||
           name.rfind("TotemMission_", 0) == 0 || name.rfind("Mission_Normal_", 0) == 0 ||
           name.rfind("Mission_Rock_", 0) == 0;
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
    for (int i : indices)
        if (i >= static_cast<int>(texts.Count())) return "text " + std::to_string(i) + " has no dialogue line";
    return {};
}

TEST(StoryCatalogue, EveryNamedStoryExistsAndParses) {
    const bool enforceAll = std::getenv("ZEL_STORIES_ENFORCE_ALL") && std::string(std::getenv("ZEL_STORIES_ENFORCE_ALL")) == "1";
    std::vector<std::string> missing;
    for (const std::string& name : NamedStories()) {
        const std::string problem = CheckStory(name);
        if (problem.empty()) continue;
        if (problem == "missing") missing.push_back(name);
        if (problem != "missing" || IsWritten(name) || enforceAll) ADD_FAILURE() << name << ": " << problem;
    }
    std::cout << "[ stories  ] " << missing.size() << " named stories are not written yet";
    for (const auto& m : missing) std::cout << "\n             " << m;
    std::cout << std::endl;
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
