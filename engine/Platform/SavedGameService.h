#pragma once
// The platform's cloud saved games, and the desktop stand-in: a local folder that
// plays the cloud. A saved game is opened by name, read, and committed with a
// description; answers arrive on a later frame, as a real service's would. Main
// thread only.
//
// Local layout: the content of saved game <name> is the file <folder>/<name>; its
// metadata is <folder>/<name>.meta.json ({"description": text, "modifiedUnixSeconds":
// number, "length": bytes}). Both are written atomically, content first. The folder is
// a setting of the current Engine::Runtime (SetDefaultFolder; "Cloud" in the data
// folder unless set).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Platform/GamesSignIn.h"
#include "engine/Tasks/Task.h"

namespace Engine {

// Where an open reads from.
enum class SavedGameDataSource { ReadNetworkOnly, ReadCacheOrNetwork };
// How the service settles its own conflict between versions of one saved game.
enum class SavedGameConflictPolicy { UseStoredVersion };

// The handle of an opened saved game.
struct SavedGameMetadata {
    std::string Name;
    std::string Description;  // empty: never written by the game
    bool IsOpen = false;      // a commit closes the handle it was given
};

class ISavedGameService {
public:
    virtual ~ISavedGameService() = default;
    // None when the service could not open it (signed out, unreadable, ...).
    virtual Task<std::optional<SavedGameMetadata>> OpenAsync(std::string name, SavedGameDataSource source,
                                                            SavedGameConflictPolicy policy) = 0;
    // None when the read failed.
    virtual Task<std::optional<std::vector<std::uint8_t>>> ReadAsync(SavedGameMetadata metadata) = 0;
    // The handle after the commit (closed), or none when the commit failed.
    virtual Task<std::optional<SavedGameMetadata>> CommitAsync(SavedGameMetadata metadata, std::vector<std::uint8_t> bytes,
                                                              std::string description) = 0;
};

class LocalSavedGameService final : public ISavedGameService {
public:
    // Content larger than this is refused by reads (a cloud service caps its saved
    // games; a bigger local file is not ours).
    static constexpr std::uintmax_t MaxContentSize = 8u << 20;

    LocalSavedGameService(std::filesystem::path folder, std::shared_ptr<IGamesSignIn> signIn);

    static std::filesystem::path DefaultFolder();
    static void SetDefaultFolder(std::filesystem::path folder);  // empty: back to the default

    const std::filesystem::path& Folder() const { return _folder; }

    Task<std::optional<SavedGameMetadata>> OpenAsync(std::string name, SavedGameDataSource source,
                                                    SavedGameConflictPolicy policy) override;
    Task<std::optional<std::vector<std::uint8_t>>> ReadAsync(SavedGameMetadata metadata) override;
    Task<std::optional<SavedGameMetadata>> CommitAsync(SavedGameMetadata metadata, std::vector<std::uint8_t> bytes,
                                                      std::string description) override;

    // The service stops answering (every call fails) while switched off: an outage.
    void SetAvailable(bool available) { _available = available; }

private:
    bool IsUsableName(const std::string& name) const;
    std::filesystem::path ContentPath(const std::string& name) const { return _folder / name; }
    std::filesystem::path MetadataPath(const std::string& name) const {
        std::filesystem::path path = _folder / name;
        path += ".meta.json";
        return path;
    }

    std::filesystem::path _folder;
    std::shared_ptr<IGamesSignIn> _signIn;
    bool _available = true;
};

}  // namespace Engine
