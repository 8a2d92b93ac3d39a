/*
 * Keeps the table container's load as a small state per engine runtime: not requested, requested
 * with an operation running, or finished. Prewarm starts the load, Instance blocks until it has a
 * container, and Install puts a ready container in place or, given null, goes back to the start.
 * The builders registered here read JSON text through the addressable reader and pass it to
 * TableLoader; a failed load reaches the caller as a TableDataException from Instance.
 */
#include "GameData/Tables.h"

#include "Core/DebugLogger.h"
#include "GameData/TableLoader.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/Runtime.h"

namespace GameData {

namespace {

// The handle of the container's load in the current runtime: the running operation
// until it completes, then the container.
struct InstanceHandle {
    Engine::AsyncOperationHandle<TableContainer> Operation;
    std::shared_ptr<const TableContainer> Result;
    // Stays true after a failed load, so later calls go back to the same operation instead of
    // starting another.
    bool Requested = false;
};

InstanceHandle& Handle() { return Engine::Runtime::Current().Get<InstanceHandle>(); }

const Core::DebugLogger& Logger() {
    static const Core::DebugLogger logger("Tables");
    return logger;
}

std::shared_ptr<std::string> ReadText(const std::string& file) {
    auto text = TableLoader::AddressableReader()(file);
    if (!text) throw TableDataException(file + ": the table file is missing");
    return std::make_shared<std::string>(std::move(*text));
}

template <class T>
void RegisterOnce(const char* address, std::function<std::shared_ptr<T>()> builder) {
    // An address that already has a builder keeps it, so RegisterAssets can run repeatedly and an
    // earlier registration wins.
    if (!Engine::Addressables::IsRegistered(address)) Engine::Addressables::RegisterBuilder<T>(address, std::move(builder));
}

}  // namespace

void Tables::RegisterAssets() {
    RegisterOnce<TableContainer>(Address, [] { return TableLoader::LoadContainer(TableLoader::AddressableReader()); });
    RegisterOnce<GiftTable>(GiftTableAddress, [] { return TableLoader::LoadGiftTable(*ReadText("Gift.json")); });
    RegisterOnce<TreasureTable>(TreasureTableAddress, [] { return TableLoader::LoadTreasureTable(*ReadText("Treasure.json")); });
    RegisterOnce<CatDiaryTable>(CatDiaryTableAddress, [] { return TableLoader::LoadCatDiaryTable(*ReadText("CatDiary.json")); });
    RegisterOnce<NonogramGalleryThemeList>(NonogramGalleryThemeListAddress, [] {
        return TableLoader::LoadNonogramGalleryThemeList(*ReadText("NonogramGalleryThemeList.json"));
    });
}

void Tables::Prewarm() {
    InstanceHandle& h = Handle();
    if (h.Requested) return;
    // The builders must be registered before the load below asks for the address.
    RegisterAssets();
    h.Requested = true;
    h.Operation = Engine::Addressables::LoadAssetAsync<TableContainer>(Address);
}

const TableContainer& Tables::Instance() {
    InstanceHandle& h = Handle();
    if (h.Result) return *h.Result;
    Prewarm();
    auto result = h.Operation.WaitForCompletion();
    if (!result) {
        // A handle that is no longer valid has no error to report, so a fixed text takes its
        // place.
        const std::string error = h.Operation.IsValid() ? h.Operation.Error() : std::string("the load was released");
        Logger().Error("테이블을 불러오지 못했습니다: " + error);
        throw TableDataException(error);
    }
    h.Result = std::move(result);
    // Result now owns the container, so the operation handle can be dropped.
    h.Operation = {};
    return *h.Result;
}

void Tables::Install(std::shared_ptr<const TableContainer> tables) {
    InstanceHandle& h = Handle();
    h.Operation = {};
    h.Result = std::move(tables);
    // Null clears the request, so the next Instance loads from the addressable asset; a container
    // makes Prewarm do nothing.
    h.Requested = h.Result != nullptr;
}

std::shared_ptr<const TableContainer> Tables::LoadForTests(const std::filesystem::path& folder) {
    // The folder is loaded before Install runs, so an exception here leaves the current container
    // in place.
    std::shared_ptr<const TableContainer> tables = TableLoader::LoadContainerFromFolder(folder);
    Install(tables);
    return tables;
}

bool Tables::IsLoadRequested() { return Handle().Requested; }

}  // namespace GameData
