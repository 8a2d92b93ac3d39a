#pragma once
// Turns the save flag's dirty mark into a write of the player record: on the frame
// after a change, once, through the save file store; each written copy is uploaded to
// the cloud and an archive copy is kept at most every 10 minutes. When cloud saving
// becomes available, or a conflict is flagged, the record is first checked against the
// cloud copy and a real conflict is put to the player. One instance per load of the
// tower scene; the save flag's token lets only the newest instance act.
//
// A record marked dirty is never left waiting: while the mark is set, each frame asks
// for the next one (the loop would otherwise sleep until the player's next input, and a
// kill or a power loss meanwhile would lose the change), and when the game quits with
// the mark set the record is written at once.
//
// Failures: a write that fails (a full disk, a folder that cannot be written) leaves
// the dirty mark set and is tried again on a later frame (after 1 s, then 2, 4, 8 and
// at most 16 s), each failure logged. A cloud record about to be overwritten by the
// device's record is kept in the archive first; until that has worked, nothing is
// uploaded. A conflict choice that ends without an answer (the popup closed, a
// failure) keeps the device record, keeps the cloud record in the archive and clears
// the conflict, so that saving goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Core/DateTime.h"
#include "Core/DebugLogger.h"
#include "GameBase/SaveFlag.h"
#include "GameModels/UserData.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Tasks/Task.h"

namespace GameServices {

class ICloudSaveManager;

// The player's choice between the device record and the cloud record: true keeps the
// device record. A cancelled task means no choice was made.
using ResolveUserData = std::function<Engine::Task<bool>(std::shared_ptr<GameModels::UserData> local,
                                                         std::shared_ptr<GameModels::UserData> remote)>;
// Goes on with the cloud record the player chose: sets the analytics user id to its
// save id and reloads the tower scene with it (whose new save system takes over).
using TakeUserData = std::function<void(std::shared_ptr<GameModels::UserData> remote)>;

class SaveSystem final : public Engine::ITickable, public Engine::IDisposable, public std::enable_shared_from_this<SaveSystem> {
public:
    static inline const Core::DebugLogger Logger{"SaveSystem"};
    static constexpr double ArchiveIntervalMinutes = 10.0;
    static constexpr double FirstRetrySeconds = 1.0;
    static constexpr double LongestRetrySeconds = 16.0;

    SaveSystem(std::shared_ptr<GameModels::UserData> userData, std::string savePath, std::shared_ptr<GameBase::SaveFlag> flag,
               std::shared_ptr<ICloudSaveManager> cloudSaveManager, ResolveUserData resolveUserData,
               TakeUserData takeUserData);

    ~SaveSystem() override;
    void Tick() override;
    // The instance never acts again.
    void Dispose() override;

    // Writes now; true when the write went through (the dirty mark is cleared only then).
    bool Save(bool forceArchive, bool reserveCloudSave);
    // False without writing while this instance's token is stale, a resolution runs or
    // a conflict is flagged; otherwise Save's result.
    bool SaveImmediateIfPossible(bool forceArchive, bool reserveCloudSave);
    // Starts the check against the cloud copy (not awaited).
    void ResolveConflictAsync();

    const std::shared_ptr<GameModels::UserData> UserData;
    const std::string SavePath;
    const std::string ArchiveDir;
    bool IsResolvingConflict() const { return _isResolvingConflict; }
    int FailedWriteCount() const { return _failedWriteCount; }

private:
    Engine::Task<void> ResolveConflictFlow();
    // Keeps the record in the archive; on failure it is kept for a later try and
    // uploads wait for it.
    void KeepCloudRecord(std::shared_ptr<GameModels::UserData> record);
    bool TryArchivePendingCloudRecord();
    bool StillOwnsToken() const { return _token == _flag->Token; }
    // The frame request and the quit listener, added on the first tick.
    void Watch();
    void Unwatch();
    void RequestFrameWhileDirty();
    void OnQuitting();

    std::shared_ptr<GameBase::SaveFlag> _flag;
    std::shared_ptr<ICloudSaveManager> _cloudSaveManager;
    ResolveUserData _resolveUserData;
    TakeUserData _takeUserData;
    std::int32_t _token = 0;
    bool _isResolvingConflict = false;
    bool _wasCloudSaveEnabled = false;
    Core::DateTime _lastArchiveTime;
    int _failedWriteCount = 0;
    double _retryAtUnscaledTime = 0;
    std::shared_ptr<GameModels::UserData> _cloudRecordToKeep;
    std::uint64_t _frameHandler = 0;
    std::uint64_t _quitListener = 0;
};

}  // namespace GameServices
