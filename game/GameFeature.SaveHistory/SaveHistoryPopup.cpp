/*
 * Lists saved records and switches the game to the one the player confirms. Setup reads the
 * archive's file names, builds the rows and starts the recovery download, which may later put one
 * more file on top and build the rows again. Each row loads its own file and ends up either
 * playable or faulted, which decides the handler its button calls. Both handlers lead to
 * RunLoadUserDataAndReloadTowerSceneAsync, which waits for the confirmation, backs up the current
 * record, stops saving and reloads. Work that continues after an await checks that the popup still
 * exists before touching it.
 */
#include "GameFeature.SaveHistory/SaveHistoryPopup.h"

#include <algorithm>

#include "Core/Chrono.h"
#include "Framework/FileUtils.h"
#include "FrameworkScene/Noticer.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameData/Texts.h"
#include "GameFeature.SaveHistory/RecoveryDataFetcher.h"
#include "GameServices/UserDataArchive.h"
#include "GameServices/UserDataIO.h"
#include "Localization/Formatter.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::SaveHistory {

namespace {
using Keys = Localization::SaveHistoryPopup;

// Unset labels are skipped, which lets the confirmation popup use the same entry without a play
// button text.
void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

int TotalInteriorCount(const GameModels::UserData& d) { return d.CatRepo->CalculateAllInteriorCount(); }
int CompletedNonogramCount(const GameModels::UserData& d) { return d.NonogramResult().CountCompletedLevel(); }
int TowerLevelOf(const GameModels::UserData& d) { return static_cast<int>(d.TowerLevel()); }
}  // namespace

// --- SaveDataEntry ---

void SaveDataEntry::LoadContents(const std::string& path, std::shared_ptr<GameModels::UserData> record, Core::DateTime now) {
    _dataPath = path;
    _userData = std::move(record);
    // The record must not be null here; rows without one go through LoadContentsAsFaulted.
    const GameModels::UserData& d = *_userData;
    // The stored timestamp is converted to local time because now is local; mixing the two would
    // shift the age by the time zone's offset.
    SetText(_saveDateTime, FormatTimeSpan(now - Core::Chrono::ToLocal(d.SaveTimestamp)));
    SetText(_towerLevel, std::to_string(TowerLevelOf(d)));
    SetText(_catCount, std::to_string(d.CatRepo->Count()));
    SetText(_totalInteriorCount, std::to_string(TotalInteriorCount(d)));
    SetText(_completedNonogramCount, std::to_string(CompletedNonogramCount(d)));
    SetText(_playButtonText, GameData::Texts::Get(Keys::Entry_Button_Play));
}

void SaveDataEntry::LoadContentsAsFaulted(const std::string& path) {
    _dataPath = path;
    // The empty record is what marks the row as faulted: HandleOnClickPlay looks at it to choose
    // the restore handler.
    _userData.reset();
    SetText(_saveDateTime, GameData::Texts::Get(Keys::Entry_Label_Faulted));
    for (const auto* t : {&_towerLevel, &_catCount, &_totalInteriorCount, &_completedNonogramCount}) SetText(*t, "?");
    SetText(_playButtonText, GameData::Texts::Get(Keys::Entry_Button_RestoreAndPlay));
}

std::string SaveDataEntry::FormatTimeSpan(Core::TimeSpan span) {
    const double s = span.TotalSeconds();
    // Whole units are cut off, not rounded: 3,599 seconds read as 59 minutes, 7,199 as 1 hour and
    // 90,000 as 1 day.
    const long long whole = static_cast<long long>(s);
    if (s < 60) return GameData::Texts::Get(Keys::Time_MomentAgo);
    if (s < 3600) return Localization::Formatter::Format(GameData::Texts::Get(Keys::Time_MinutesAgo), std::to_string(whole / 60));
    if (s < 86400) return Localization::Formatter::Format(GameData::Texts::Get(Keys::Time_HoursAgo), std::to_string(whole / 3600));
    return Localization::Formatter::Format(GameData::Texts::Get(Keys::Time_DaysAgo), std::to_string(whole / 86400));
}

void SaveDataEntry::HandleOnClickPlay() {
    if (_userData) {
        if (OnClickPlay) OnClickPlay(_dataPath, _userData);
    } else if (OnClickRestoreAndPlay) {
        OnClickRestoreAndPlay(_dataPath);
    }
}

// --- CurrentDataEntry ---

void CurrentDataEntry::LoadContents(const GameModels::UserData& d) {
    SetText(_towerLevel, std::to_string(TowerLevelOf(d)));
    SetText(_catCount, std::to_string(d.CatRepo->Count()));
    SetText(_totalInteriorCount, std::to_string(TotalInteriorCount(d)));
    SetText(_completedNonogramCount, std::to_string(CompletedNonogramCount(d)));
}

// --- SaveDataConfirmPopup ---

void SaveDataConfirmPopup::LoadContents(const std::string& path, std::shared_ptr<GameModels::UserData> record,
                                        Core::DateTime now) {
    if (_entry) _entry->LoadContents(path, std::move(record), now);
}

void SaveDataConfirmPopup::HandleOnClickYes() {
    // The answer is set before closing. Closing disables the popup, and OnDisable tries to set
    // false; the first result wins, so the reverse order would turn a yes into a no.
    _tcs.TrySetResult(true);
    if (_closer) _closer();
    else Framework::PopupExitUtils::ExitNearestPopup(gameObject());
}

// --- SaveHistoryPopup ---

void SaveHistoryPopup::Setup(std::shared_ptr<ISaveHistoryServant> servant, std::shared_ptr<Framework::SystemContainer> system,
                             std::string archiveDir) {
    _servant = std::move(servant);
    _system = std::move(system);
    _fileList = GameServices::UserDataArchive::GetArchiveFileList(archiveDir);
    // Archive names carry their UTC time (yyMMdd_HHmmss): descending order is newest first.
    std::sort(_fileList.begin(), _fileList.end(), std::greater<>());
    // One time is taken for the whole list, so rows built again after the recovery download still
    // count their ages from the opening.
    _now = Core::Chrono::LocalNow();
    if (_currentDataEntry && _servant && _servant->CurrentUserData()) _currentDataEntry->LoadContents(*_servant->CurrentUserData());
    RebuildList();
    // Started last and not awaited: the archive list is usable at once, and a failed download
    // changes nothing in it.
    if (_servant && _servant->CurrentUserData()) RecoverAsync(_servant->CurrentUserData()->SaveId).Forget();
}

void SaveHistoryPopup::RebuildList() {
    if (!_content) return;
    // Children are removed from the last to the first, so the indices still to be visited stay
    // valid while the list shrinks.
    for (int i = _content->childCount() - 1; i >= 0; --i) Engine::DestroyImmediate(_content->GetChild(i)->gameObject());
    float y = 0;
    for (int i = 0; i < ItemCount(); ++i) {
        Engine::GameObject* item = GetItemByIndex(i);
        // An item whose template is missing takes up no height.
        if (!item) continue;
        const bool padding = i == 0 || i == ItemCount() - 1;
        const float h = padding ? _paddingHeight : _entryHeight;
        auto* rt = item->rectTransform();
        // Items hang from the top centre of the content, so going down the list means a negative
        // y.
        rt->SetAnchorMin({0.5f, 1});
        rt->SetAnchorMax({0.5f, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetAnchoredPosition({0, -y});
        // Spacers add no gap after them. With two files and the default sizes the items start at
        // 0, 24, 342 and 660, and the content becomes 684 high.
        y += h + (padding ? 0 : _space);
    }
    _content->SetSizeDelta({_content->sizeDelta().x, y});
}

// Makes a new item on each call. With three files, indices 0 and 4 are spacers, 1 to 3 are files 0
// to 2, and anything else gives null.
Engine::GameObject* SaveHistoryPopup::GetItemByIndex(int index) {
    const int n = static_cast<int>(_fileList.size());
    if (index < 0 || index > n + 1) return nullptr;
    Engine::Transform* parent = _content ? static_cast<Engine::Transform*>(_content.get()) : transform();
    if (index == 0 || index == n + 1) return _paddingTemplate ? Engine::Instantiate(*_paddingTemplate, parent) : nullptr;
    if (!_entryTemplate) return nullptr;
    Engine::GameObject* item = Engine::Instantiate(*_entryTemplate, parent);
    auto* entry = item->GetComponent<SaveDataEntry>();
    if (!entry) return item;
    // Handlers are bound once per entry. They hold a checked reference to the popup, so a row's
    // click after the popup is gone does nothing.
    if (!entry->_handlersBound) {
        const Engine::Ref<SaveHistoryPopup> self(this);
        entry->OnClickPlay = [self](const std::string& path, std::shared_ptr<GameModels::UserData> record) {
            if (self) self->HandleOnClickPlay(path, std::move(record));
        };
        entry->OnClickRestoreAndPlay = [self](const std::string& path) {
            if (self) self->HandleOnClickRestoreAndPlay(path);
        };
        entry->_handlersBound = true;
    }
    const std::string& path = _fileList[static_cast<size_t>(index - 1)];
    std::shared_ptr<GameModels::UserData> record;
    // Loading happens while the row is built, so a file that fails to load still gets a row, with
    // the restore button instead of play.
    if (TryLoadIfNotFaulted(path, record)) entry->LoadContents(path, std::move(record), _now);
    else entry->LoadContentsAsFaulted(path);
    return item;
}

bool SaveHistoryPopup::TryLoadIfNotFaulted(const std::string& path, std::shared_ptr<GameModels::UserData>& userData) const {
    userData.reset();
    if (!Framework::FileUtils::FileExists(path)) {
        _logger.Error("주어진 경로에 데이터가 존재하지 않습니다: " + path);
        return false;
    }
    // The recovery copy skips the archive's fault check, since it is a temporary file that
    // RecoverAsync has already verified. It is still read through TryLoadUserData like the others.
    if (path == _recoveryDataSavePath || GameServices::UserDataArchive::IsNotFaulted(path)) return TryLoadUserData(path, userData);
    return false;
}

// Ignores the archive's fault check and goes by the content alone, which is why the restore button
// uses it directly. On failure the output is null, never a leftover from the caller.
bool SaveHistoryPopup::TryLoadUserData(const std::string& path, std::shared_ptr<GameModels::UserData>& userData) {
    userData.reset();
    try {
        // The size limit, the save verifier and the range checks of a record file.
        userData = GameServices::UserDataIO::ReadRecordFile(path);
        return userData != nullptr;
    } catch (const std::exception& e) {
        _logger.Exception(e);
        _logger.Error("주어진 경로에 있는 데이터가 손상된 상태입니다: " + path);
        userData.reset();
        return false;
    }
}

void SaveHistoryPopup::HandleOnClickPlay(const std::string& path, std::shared_ptr<GameModels::UserData> record) {
    // The flag is set only after a confirmed choice and a successful backup, so declining leaves
    // the other rows usable.
    if (_actionTaken) {
        _logger.Error("이미 액션이 취해진 상태입니다.");
        return;
    }
    RunLoadUserDataAndReloadTowerSceneAsync(path, std::move(record)).Forget();
}

void SaveHistoryPopup::HandleOnClickRestoreAndPlay(const std::string& path) {
    if (_actionTaken) {
        _logger.Error("이미 액션이 취해진 상태입니다.");
        return;
    }
    std::shared_ptr<GameModels::UserData> record;
    // A row shown as faulted gets a second chance here: if its content reads as a valid record, it
    // continues exactly like a normal choice. Otherwise the player is told and the list stays
    // open.
    if (TryLoadUserData(path, record)) RunLoadUserDataAndReloadTowerSceneAsync(path, std::move(record)).Forget();
    else Framework::Noticer::Show(GameData::Texts::Get(Keys::Alert_CannotRestoreFaultedData), 0);
}

// The path and record are taken by value because the coroutine outlives the click; a reference
// into a row would dangle if the list were built again meanwhile.
Engine::Task<void> SaveHistoryPopup::RunLoadUserDataAndReloadTowerSceneAsync(std::string path,
                                                                             std::shared_ptr<GameModels::UserData> record) {
    if (!_system || !_servant) co_return;
    const Engine::Ref<SaveHistoryPopup> self(this);
    // A copy of its own keeps the servant alive across the awaits, even when the popup is
    // destroyed in between.
    std::shared_ptr<ISaveHistoryServant> servant = _servant;
    Engine::GameObject* popupObject = co_await _system->PopupOpener->OpenAsync(ConfirmPopupAddress);
    SaveDataConfirmPopup* confirm = popupObject ? popupObject->GetComponent<SaveDataConfirmPopup>() : nullptr;
    if (!confirm) {
        // A popup without the expected component could never answer, so it is closed again instead
        // of being left on screen.
        if (popupObject) Framework::PopupExitUtils::ExitNearestPopup(popupObject);
        _logger.Error("The template \"SaveDataConfirmPopup\" has no SaveDataConfirmPopup on its root.");
        co_return;
    }
    confirm->LoadContents(path, record, Core::Chrono::LocalNow());
    const bool yes = co_await confirm->Task();
    // The flag is tested again because the wait may be long: another confirmation could have been
    // accepted since the click.
    if (!yes || !self || self->_actionTaken) co_return;
    // The record in play goes to the save file and the archive before anything else
    // happens: the progress being left stays in the history.
    if (!servant->SaveImmediateWithArchive()) {
        Framework::Noticer::Show(GameData::Texts::Get(Keys::Alert_BackupFailed), 0);
        co_return;
    }
    self->_actionTaken = true;
    Framework::PopupSfxPlayBehaviour::SuppressPlayCloseForTime(0.2f);
    // The outgoing save system must not write the old record over the chosen one.
    servant->StopSaving();
    servant->ReloadTowerScene(std::move(record));
}

Engine::Task<void> SaveHistoryPopup::RecoverAsync(std::uint32_t saveId) {
    const Engine::Ref<SaveHistoryPopup> self(this);
    std::shared_ptr<ISaveHistoryServant> servant = _servant;
    if (!servant) co_return;
    std::optional<std::vector<std::uint8_t>> bytes = co_await servant->FetchRecoveryDataAsync(saveId);
    // The popup may have been closed or hidden during the download; the bytes are then dropped
    // without being checked or stored.
    if (!bytes || !self || !self->gameObject()->activeInHierarchy()) co_return;
    // Outside input: shown only when it is a whole, valid record of this very save.
    std::shared_ptr<GameModels::UserData> record = RecoveryDataVerifier::TryVerify(*bytes);
    if (!record) co_return;
    // A record can be valid and still belong to another game. If save 42 was asked for and the
    // record says 43, it is not listed.
    if (record->SaveId != saveId) {
        RecoveryDataVerifier::Logger.Warning("The recovery copy was refused: it belongs to another save.");
        co_return;
    }
    // Rows work with file paths, so the bytes are written to a temporary file. The path must be
    // stored before RebuildList, because TryLoadIfNotFaulted compares against it.
    self->_recoveryDataSavePath = Framework::FileUtils::WriteToTemp(*bytes);
    // Inserted at the front after sorting, so the recovery copy stays first whatever its name; the
    // list is not sorted again.
    self->_fileList.insert(self->_fileList.begin(), self->_recoveryDataSavePath);
    self->RebuildList();
}

}  // namespace GameFeature::SaveHistory
