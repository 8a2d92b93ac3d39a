/*
 * Keeps each saved game as content and JSON metadata under a local folder. Every operation first
 * waits a frame and then checks availability, sign-in and name, so the state after the wait is
 * what counts. OpenAsync hands out metadata marked open, which ReadAsync and CommitAsync require;
 * a commit returns it closed, so the game must be opened again before further use.
 */
#include "engine/Platform/SavedGameService.h"

#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Core/Files.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/WallClock.h"
#include "engine/Tasks/FrameWaits.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {
// The folder set for one runtime (by the app's flags or a test).
struct FolderState {
    static constexpr int RuntimeRank = 100;
    std::optional<fs::path> Folder;
};
std::optional<fs::path>& FolderSetting() { return Runtime::Current().Get<FolderState>().Folder; }
}  // namespace

fs::path LocalSavedGameService::DefaultFolder() {
    return FolderSetting() ? *FolderSetting() : Paths::DataFolder() / "Cloud";
}

// An empty path clears the setting, which brings back "Cloud" in the data folder.
void LocalSavedGameService::SetDefaultFolder(fs::path folder) {
    if (folder.empty()) FolderSetting().reset();
    else FolderSetting() = std::move(folder);
}

LocalSavedGameService::LocalSavedGameService(fs::path folder, std::shared_ptr<IGamesSignIn> signIn)
    : _folder(std::move(folder)), _signIn(std::move(signIn)) {}

// The name goes into file paths, so separators are excluded by the character list and "." and ".."
// by name: "slot-1" passes, "a/b" does not.
bool LocalSavedGameService::IsUsableName(const std::string& name) const {
    if (name.empty() || name.size() > 100 || name == "." || name == "..") return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

Task<std::optional<SavedGameMetadata>> LocalSavedGameService::OpenAsync(std::string name, SavedGameDataSource,
                                                                       SavedGameConflictPolicy) {
    // Members are used after this wait, so the service must outlive the task.
    co_await NextFrame();
    if (!_available || !_signIn || !_signIn->IsSignedIn() || !IsUsableName(name)) co_return std::nullopt;
    // A name without content or metadata comes back open with an empty description, which marks it
    // as new.
    SavedGameMetadata metadata{name, std::string(), true};
    std::error_code ec;
    const bool hasContent = fs::exists(ContentPath(name), ec);
    if (auto text = Files::ReadAllText(MetadataPath(name))) {
        const auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_object()) {
            if (auto it = json.find("description"); it != json.end() && it->is_string())
                metadata.Description = it->get<std::string>();
        }
    }
    // Content without readable metadata is still a saved game that was written: it is
    // never reported as new, so that nobody writes over it unseen.
    if (hasContent && metadata.Description.empty()) metadata.Description.push_back('?');
    co_return metadata;
}

Task<std::optional<std::vector<std::uint8_t>>> LocalSavedGameService::ReadAsync(SavedGameMetadata metadata) {
    co_await NextFrame();
    if (!_available || !_signIn || !_signIn->IsSignedIn() || !metadata.IsOpen || !IsUsableName(metadata.Name))
        co_return std::nullopt;
    const fs::path path = ContentPath(metadata.Name);
    std::error_code ec;
    // No content yet is an empty result, unlike nullopt, which means refused or failed.
    if (!fs::exists(path, ec)) co_return std::vector<std::uint8_t>{};
    const auto size = fs::file_size(path, ec);
    // Checked before reading, so an oversized file is never loaded into memory.
    if (ec || size > MaxContentSize) {
        std::string message = "the local cloud's saved game ";
        message += metadata.Name;
        message += " is too large to be read";
        Log::Warning(message);
        co_return std::nullopt;
    }
    co_return Files::ReadAllBytes(path);
}

Task<std::optional<SavedGameMetadata>> LocalSavedGameService::CommitAsync(SavedGameMetadata metadata,
                                                                         std::vector<std::uint8_t> bytes,
                                                                         std::string description) {
    co_await NextFrame();
    if (!_available || !_signIn || !_signIn->IsSignedIn() || !metadata.IsOpen || !IsUsableName(metadata.Name))
        co_return std::nullopt;
    // Content goes first. If the metadata write then fails, the caller gets nullopt although the
    // new content stays, and OpenAsync still reports the game as already written.
    if (!Files::WriteAtomic(ContentPath(metadata.Name), bytes)) co_return std::nullopt;
    // The time is cut to whole seconds, and the length is that of the content in bytes.
    const nlohmann::json json = {
        {"description", description},
        {"modifiedUnixSeconds", static_cast<std::int64_t>(WallClock::Current().UtcNowSeconds())},
        {"length", bytes.size()},
    };
    if (!Files::WriteAtomic(MetadataPath(metadata.Name), json.dump(2))) co_return std::nullopt;
    co_return SavedGameMetadata{metadata.Name, description, false};
}

}  // namespace Engine
