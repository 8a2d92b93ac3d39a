#pragma once
// Helpers for the table tests: the shipped table files as JSON, changed in memory and
// read back through the loader.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "GameData/TableLoader.h"

namespace TableTest {

inline std::string ShippedFolder() { return std::string(ZEL_SOURCE_DIR) + "/assets/Addressables/Tables"; }

// The shipped files by name, parsed.
inline std::map<std::string, nlohmann::json> ShippedFiles() {
    std::map<std::string, nlohmann::json> files;
    auto read = GameData::TableLoader::FolderReader(ShippedFolder());
    for (const char* name : {"TableContainer.json", "TowerFloor.json", "CatColorScheme.json", "Interior.json", "Mission.json",
                             "MissionOrder.json", "MissionRequirement.json", "Chore.json", "TowerSkin.json",
                             "NonogramSkin.json", "Achievement.json", "Gift.json", "Treasure.json", "CatDiary.json",
                             "NonogramGalleryThemeList.json"})
        files[name] = nlohmann::json::parse(*read(name));
    return files;
}

inline GameData::TableFileReader MemoryReader(const std::map<std::string, nlohmann::json>& files) {
    return [files](const std::string& name) -> std::optional<std::string> {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second.dump();
    };
}

inline std::shared_ptr<GameData::TableContainer> Load(const std::map<std::string, nlohmann::json>& files) {
    return GameData::TableLoader::LoadContainer(MemoryReader(files));
}

}  // namespace TableTest
