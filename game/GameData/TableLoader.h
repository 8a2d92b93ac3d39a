#pragma once
// Reads the data tables from their JSON files and checks them.
//
// The container file names the file of each of the ten tables:
//   { "TowerFloor": "TowerFloor.json", "CatColorScheme": "CatColorScheme.json", ... }
// Every table is checked against the rules of the game's data (TableValidator) before
// it is handed out; a file that cannot be read, is no valid JSON or breaks a rule
// throws TableDataException naming the table and the row.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "GameData/CatDiaryTable.h"
#include "GameData/GiftTable.h"
#include "GameData/NonogramGalleryThemeList.h"
#include "GameData/TableContainer.h"
#include "GameData/TableDataException.h"
#include "GameData/TreasureTable.h"

namespace GameData {

// The text of a table file by its name, none when there is no such file.
using TableFileReader = std::function<std::optional<std::string>(const std::string& fileName)>;

class TableLoader {
public:
    static constexpr const char* ContainerFile = "TableContainer.json";

    static std::shared_ptr<TableContainer> LoadContainer(const TableFileReader& read,
                                                         const std::string& containerFile = ContainerFile);
    static std::shared_ptr<TableContainer> LoadContainerFromFolder(const std::filesystem::path& folder);

    // The separately held tables, one file each.
    static std::shared_ptr<GiftTable> LoadGiftTable(const std::string& text, const std::string& name = "GiftTable");
    static std::shared_ptr<TreasureTable> LoadTreasureTable(const std::string& text, const std::string& name = "TreasureTable");
    static std::shared_ptr<CatDiaryTable> LoadCatDiaryTable(const std::string& text, const std::string& name = "CatDiaryTable");
    static std::shared_ptr<NonogramGalleryThemeList> LoadNonogramGalleryThemeList(
        const std::string& text, const std::string& name = "NonogramGalleryThemeList");

    // Reads files of a folder; none for a missing file or a name that leaves the folder.
    static TableFileReader FolderReader(std::filesystem::path folder);
    // Reads files below "Tables/" of the addressable folders (the assets, then the generated assets).
    static TableFileReader AddressableReader();
};

class TableValidator {
public:
    static void Validate(const TableContainer& tables);
    static void Validate(const GiftTable& table);
    static void Validate(const TreasureTable& table);
    static void Validate(const CatDiaryTable& table);
    static void Validate(const NonogramGalleryThemeList& table);
};

}  // namespace GameData
