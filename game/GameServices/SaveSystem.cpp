#include "GameServices/SaveSystem.h"

#include <algorithm>
#include <utility>

#include "Core/Chrono.h"
#include "Core/Exceptions.h"
#include "GameServices/ConflictResolver.h"
#include "GameServices/ICloudSaveManager.h"
#include "GameServices/SaveJournal.h"
#include "GameServices/UserDataArchive.h"
#include "GameServices/UserDataIO.h"
#include "engine/Core/Application.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"
#include "engine/Tasks/OperationCanceledException.h"

namespace GameServices {

using GameModels::UserData;

SaveSystem::SaveSystem(std::shared_ptr<GameModels::UserData> userData, std::string savePath,
                       std::shared_ptr<GameBase::SaveFlag> flag, std::shared_ptr<ICloudSaveManager> cloudSaveManager,
                       ResolveUserData resolveUserData, TakeUserData takeUserData)
    : UserData(std::move(userData)),
      SavePath(std::move(savePath)),
      ArchiveDir(UserDataIO::GetDefaultArchiveDir()),
      _flag(std::move(flag)),
      _cloudSaveManager(std::move(cloudSaveManager)),
      _resolveUserData(std::move(resolveUserData)),
      _takeUserData(std::move(takeUserData)) {
    if (!UserData || !_flag || !_cloudSaveManager || !_resolveUserData)
        throw Core::ArgumentException("SaveSystem needs a record, a save flag, a cloud save manager and a resolver");
    _token = ++_flag->Token;
    _wasCloudSaveEnabled = _cloudSaveManager->Enabled();
}

SaveSystem::~SaveSystem() {
    // Nothing to take out while the runtime itself goes (its loop and listeners go too).
    if (const Engine::Runtime* runtime = Engine::Runtime::TryCurrent(); runtime && !runtime->TearingDown()) Unwatch();
}

void SaveSystem::Dispose() {
    _token = -1;
    Unwatch();
}

void SaveSystem::Watch() {
    if (_frameHandler) return;
    const std::weak_ptr<SaveSystem> weak = weak_from_this();
    _frameHandler = Engine::FrameLoop::Main().Add(Engine::FramePhase::EndOfFrame, [weak] {
        if (auto self = weak.lock()) self->RequestFrameWhileDirty();
    });
    _quitListener = Engine::Application::AddQuittingListener([weak] {
        if (auto self = weak.lock()) self->OnQuitting();
    });
}

void SaveSystem::Unwatch() {
    if (_frameHandler) Engine::FrameLoop::Main().Remove(std::exchange(_frameHandler, 0));
    if (_quitListener) Engine::Application::RemoveQuittingListener(std::exchange(_quitListener, 0));
}

void SaveSystem::RequestFrameWhileDirty() {
    if (!StillOwnsToken() || !_flag->IsDirty) return;
    // A conflict being settled saves nothing; its own flow asks for what it needs.
    if (_isResolvingConflict) return;
    const double wait = _failedWriteCount > 0 ? _retryAtUnscaledTime - Engine::Time::unscaledTime() : 0;
    if (wait > 0) Engine::FrameLoop::Main().RequestFrameAfter(wait, false);
    else Engine::FrameLoop::Main().RequestFrame();
}

void SaveSystem::OnQuitting() {
    if (!StillOwnsToken()) return;
    // The frame that would have written the last change never comes.
    if (_flag->IsDirty && !_isResolvingConflict && !_flag->IsConflicted) Save(false, false);
    if (SaveJournal::IsOpen())
        SaveJournal::Write("quit frame=" + std::to_string(Engine::Time::frameCount()) +
                           " digest=" + SaveJournal::Digest(UserData->Flat()) + " dirty=" + (_flag->IsDirty ? "1" : "0"));
}

void SaveSystem::Tick() {
    if (_token != _flag->Token || _isResolvingConflict) return;
    Watch();
    if (!_cloudSaveManager->Enabled()) {
        _wasCloudSaveEnabled = false;
    } else if (!_wasCloudSaveEnabled) {
        // Cloud saving has just become available: the cloud copy is checked before the
        // next save.
        _isResolvingConflict = true;
        _wasCloudSaveEnabled = true;
        _flag->IsConflicted = true;
        ResolveConflictAsync();
        return;
    }
    if (_flag->IsConflicted) {
        _isResolvingConflict = true;
        ResolveConflictAsync();
    } else if (_flag->IsDirty) {
        if (_failedWriteCount > 0 && Engine::Time::unscaledTime() < _retryAtUnscaledTime) return;
        Save(false, true);
    }
}

bool SaveSystem::Save(bool forceArchive, bool reserveCloudSave) {
    _flag->IsDirty = false;  // a change made during the write marks it again
    std::vector<std::uint8_t> bytes;
    try {
        bytes = UserDataIO::Save(SavePath, ArchiveDir, *UserData);
    } catch (const std::exception& e) {
        _flag->IsDirty = true;
        ++_failedWriteCount;
        const double wait = std::min(LongestRetrySeconds, FirstRetrySeconds * double(1 << std::min(_failedWriteCount - 1, 4)));
        _retryAtUnscaledTime = Engine::Time::unscaledTime() + wait;
        Logger.Error(std::string("세이브 파일을 쓰지 못했습니다. 나중에 다시 시도합니다: ") + e.what());
        return false;
    }
    _failedWriteCount = 0;

    if (reserveCloudSave && TryArchivePendingCloudRecord())
        _cloudSaveManager->SetUserDataAsync(UserData->SaveId, std::move(bytes)).Forget();

    const Core::DateTime now = Core::Chrono::UtcNow();
    bool copy = false;
    if (forceArchive) {
        copy = true;
    } else if (_lastArchiveTime == Core::DateTime()) {
        _lastArchiveTime = now;  // the first write of this instance only starts the clock
    } else if ((now - _lastArchiveTime).TotalSeconds() / 60.0 > ArchiveIntervalMinutes) {
        copy = true;
    }
    if (copy) {
        _lastArchiveTime = now;
        try {
            UserDataArchive::Archive(SavePath, ArchiveDir, UserDataArchiveMode::Copy, false);
        } catch (const std::exception& e) {
            // The record itself is written; only the dated copy is missing.
            Logger.Exception(e);
        }
    }
    return true;
}

bool SaveSystem::SaveImmediateIfPossible(bool forceArchive, bool reserveCloudSave) {
    if (!StillOwnsToken() || _isResolvingConflict || _flag->IsConflicted) return false;
    return Save(forceArchive, reserveCloudSave);
}

void SaveSystem::ResolveConflictAsync() { ResolveConflictFlow().Forget(); }

void SaveSystem::KeepCloudRecord(std::shared_ptr<GameModels::UserData> record) {
    _cloudRecordToKeep = std::move(record);
    TryArchivePendingCloudRecord();
}

bool SaveSystem::TryArchivePendingCloudRecord() {
    if (!_cloudRecordToKeep) return true;
    try {
        UserDataIO::ArchiveAsIs(*_cloudRecordToKeep, ArchiveDir);
        _cloudRecordToKeep.reset();
        return true;
    } catch (const std::exception& e) {
        Logger.Exception(e);
        return false;
    }
}

Engine::Task<void> SaveSystem::ResolveConflictFlow() {
    auto self = shared_from_this();
    std::shared_ptr<GameModels::UserData> conflicted;
    try {
        const auto local = UserData;
        std::shared_ptr<GameModels::UserData> superseded;
        std::optional<std::vector<std::uint8_t>> faulted;
        const auto resolved = ConflictResolver::Resolve(local, *_cloudSaveManager, conflicted, faulted, &superseded);
        if (faulted) UserDataArchive::Archive(*faulted, UserDataIO::GetDefaultArchiveDir(), true);
        // A record never saved takes the cloud record silently at start-up; during play
        // the player always chooses.
        if (resolved != local) conflicted = resolved;
        if (!conflicted) {
            if (superseded) KeepCloudRecord(superseded);
            _isResolvingConflict = false;
            _flag->IsConflicted = false;
            co_return;
        }

        std::optional<bool> keepLocal;
        try {
            keepLocal = co_await _resolveUserData(local, conflicted);
        } catch (const Engine::OperationCanceledException&) {
            keepLocal.reset();  // the popup went without a choice
        }
        if (!StillOwnsToken()) {
            Logger.Error("유저가 데이터를 선택했으나 이미 토큰이 만료된 상태라서 무시합니다.");
            co_return;
        }
        if (!keepLocal.has_value() || *keepLocal) {
            // The device record goes on; the cloud record is kept before the next upload
            // overwrites it.
            KeepCloudRecord(conflicted);
            _isResolvingConflict = false;
            _flag->IsConflicted = false;
            co_return;
        }
        _flag->IsDirty = false;
        _flag->IsConflicted = false;
        try {
            UserDataIO::ArchiveAsIs(*local, ArchiveDir);
        } catch (const std::exception& e) {
            // The save file still holds the device record (nothing is written before the
            // next change).
            Logger.Exception(e);
        }
        if (_takeUserData) {
            // The cloud record is not in the save file yet: the reloaded tower's save
            // system writes it on its first frame (this one never writes again), so
            // that a restart goes on with it rather than with the record left behind.
            _flag->IsDirty = true;
            _takeUserData(conflicted);  // this instance waits, resolving, to be disposed
        } else {
            Logger.Error("클라우드 데이터를 적용할 수 없습니다. 기기 데이터를 유지합니다.");
            KeepCloudRecord(conflicted);
            _isResolvingConflict = false;
        }
    } catch (...) {
        Engine::Tasks::ReportUnhandledException(std::current_exception());
        // Saving must go on: the device record stays and the cloud record, when it was
        // read, is kept in the archive before any upload.
        if (StillOwnsToken()) {
            if (conflicted) KeepCloudRecord(conflicted);
            _isResolvingConflict = false;
            _flag->IsConflicted = false;
        }
    }
}

}  // namespace GameServices
