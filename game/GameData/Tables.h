#pragma once
// The game's fixed data, loaded once from the addressable asset "TableContainer" and
// kept for the life of the engine runtime (Engine::Runtime: the whole run).
//
// Prewarm() starts the load early (the title scene); Instance() and the accessors wait
// for it when it has not finished. A container whose data breaks a rule never becomes
// the instance: Instance() throws TableDataException naming the table and the row, so
// the game does not start on broken data.
//
// Tests install their own tables: Install() takes a container made in code, and
// LoadForTests() reads and checks the JSON tables of a folder (the folder's
// TableContainer.json names the ten files, as in assets/Addressables/Tables).
#include <filesystem>
#include <memory>

#include "GameData/TableContainer.h"

namespace GameData {

class Tables {
public:
    static constexpr const char* Address = "TableContainer";
    // Addresses of the tables that screens hold by themselves.
    static constexpr const char* GiftTableAddress = "GiftTable";
    static constexpr const char* TreasureTableAddress = "TreasureTable";
    static constexpr const char* CatDiaryTableAddress = "CatDiaryTable";
    static constexpr const char* NonogramGalleryThemeListAddress = "NonogramGalleryThemeList";

    // Starts the load unless one was requested.
    static void Prewarm();
    // The loaded container, waiting for the load when needed.
    static const TableContainer& Instance();

    static const TowerFloorTable& TowerFloor() { return Instance().TowerFloor; }
    static const CatColorSchemeTable& CatColorScheme() { return Instance().CatColorScheme; }
    static const InteriorTable& Interior() { return Instance().Interior; }
    static const MissionTable& Mission() { return Instance().Mission; }
    static const MissionOrderTable& MissionOrder() { return Instance().MissionOrder; }
    static const InteriorBatchTable& MissionRequirement() { return Instance().MissionRequirement; }
    static const ChoreTable& Chore() { return Instance().Chore; }
    static const TowerSkinTable& TowerSkin() { return Instance().TowerSkin; }
    static const NonogramSkinTable& NonogramSkin() { return Instance().NonogramSkin; }
    static const AchievementTable& Achievement() { return Instance().Achievement; }

    // Registers the addressable data of the tables (the container and the four tables
    // screens hold) unless an address is registered already; Prewarm and Instance call it.
    static void RegisterAssets();

    // Test seams.
    static void Install(std::shared_ptr<const TableContainer> tables);
    static std::shared_ptr<const TableContainer> LoadForTests(const std::filesystem::path& folder);
    // Whether a load was requested or a container installed.
    static bool IsLoadRequested();
};

}  // namespace GameData
