#pragma once
// The save history: the archived copies of the player record, newest first, each with
// its age and four progress figures (tower level, cats, interiors, solved levels), and
// the recovery copy first when the recovery storage holds one for this save. Choosing
// one asks in the confirmation popup ("SaveDataConfirmPopup"); yes saves the record in
// play into the save file and the archive (so the progress being left stays in the
// history), stops the outgoing save system and reloads the tower scene with the chosen
// record. Nothing replaces the record in play without that yes. After one restore,
// every further choice in the same popup is refused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/DateTime.h"
#include "Core/DebugLogger.h"
#include "GameFeature.SaveHistory/ISaveHistoryServant.h"
#include "GameModels/UserData.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"
#include "engine/Tasks/TaskCompletionSource.h"

namespace Engine {
class Button;
class RectTransform;
class Text;
}  // namespace Engine

namespace Framework {
class SystemContainer;
}

namespace GameFeature::SaveHistory {

// One listed save (also the single entry of the confirmation popup).
class SaveDataEntry final : public Engine::Component {
public:
    static constexpr const char* TypeName = "SaveDataEntry";

    // Set on the template; the play button and its text are absent in the confirmation popup.
    Engine::Ref<Engine::Text> _saveDateTime, _towerLevel, _catCount, _totalInteriorCount, _completedNonogramCount;
    Engine::Ref<Engine::Button> _playButton;
    Engine::Ref<Engine::Text> _playButtonText;

    std::function<void(const std::string& path, std::shared_ptr<GameModels::UserData> record)> OnClickPlay;
    std::function<void(const std::string& path)> OnClickRestoreAndPlay;

    void LoadContents(const std::string& path, std::shared_ptr<GameModels::UserData> record, Core::DateTime now);
    void LoadContentsAsFaulted(const std::string& path);
    // "a moment ago", "n minutes ago", "n hours ago", "n days ago" (a span in the future
    // reads as a moment ago).
    static std::string FormatTimeSpan(Core::TimeSpan span);
    void HandleOnClickPlay();

    const std::string& DataPath() const { return _dataPath; }
    const std::shared_ptr<GameModels::UserData>& UserData() const { return _userData; }
    bool _handlersBound = false;

private:
    std::string _dataPath;
    std::shared_ptr<GameModels::UserData> _userData;
};

// The figures of the record in play.
class CurrentDataEntry final : public Engine::Component {
public:
    static constexpr const char* TypeName = "CurrentDataEntry";
    Engine::Ref<Engine::Text> _towerLevel, _catCount, _totalInteriorCount, _completedNonogramCount;
    void LoadContents(const GameModels::UserData& userData);
};

// Asks whether to play on with the chosen save. Task gives true for the yes button;
// every other end of the popup (closed, back key, destroyed) gives false.
class SaveDataConfirmPopup final : public Engine::Component {
public:
    static constexpr const char* TypeName = "SaveDataConfirmPopup";
    Engine::Ref<SaveDataEntry> _entry;

    void LoadContents(const std::string& path, std::shared_ptr<GameModels::UserData> record, Core::DateTime now);
    Engine::Task<bool> Task() const { return _tcs.Task(); }
    void HandleOnClickYes();
    void SetCloser(std::function<void()> closer) { _closer = std::move(closer); }

protected:
    void OnDisable() override { _tcs.TrySetResult(false); }
    void OnDestroy() override { _tcs.TrySetResult(false); }

private:
    Engine::TaskCompletionSource<bool> _tcs;
    std::function<void()> _closer;
};

class SaveHistoryPopup final : public Engine::Component {
public:
    static constexpr const char* TypeName = "SaveHistoryPopup";
    static inline const Core::DebugLogger _logger{"SaveHistoryPopup"};
    static constexpr const char* ConfirmPopupAddress = "SaveDataConfirmPopup";

    // Set on the template: the list's content (items stacked from its top), the item
    // templates "SaveDataEntry_LoopItem" and "Padding", the current-record panel.
    Engine::Ref<Engine::RectTransform> _content;
    std::shared_ptr<Engine::Prefab> _entryTemplate, _paddingTemplate;
    float _entryHeight = 300, _paddingHeight = 24, _space = 18;
    Engine::Ref<CurrentDataEntry> _currentDataEntry;

    // The opening: reads the archive folder once, lists it and starts the recovery
    // download for the record in play.
    void Setup(std::shared_ptr<ISaveHistoryServant> servant, std::shared_ptr<Framework::SystemContainer> system,
               std::string archiveDir);

    // N + 2 with N listed files: a spacer at each end.
    int ItemCount() const { return static_cast<int>(_fileList.size()) + 2; }
    Engine::GameObject* GetItemByIndex(int index);
    const std::vector<std::string>& FileList() const { return _fileList; }
    const std::string& RecoveryDataSavePath() const { return _recoveryDataSavePath; }
    bool ActionTaken() const { return _actionTaken; }

    void HandleOnClickPlay(const std::string& path, std::shared_ptr<GameModels::UserData> record);
    void HandleOnClickRestoreAndPlay(const std::string& path);
    bool TryLoadIfNotFaulted(const std::string& path, std::shared_ptr<GameModels::UserData>& userData) const;
    static bool TryLoadUserData(const std::string& path, std::shared_ptr<GameModels::UserData>& userData);
    Engine::Task<void> RunLoadUserDataAndReloadTowerSceneAsync(std::string path, std::shared_ptr<GameModels::UserData> record);
    Engine::Task<void> RecoverAsync(std::uint32_t saveId);

private:
    void RebuildList();

    std::shared_ptr<ISaveHistoryServant> _servant;
    std::shared_ptr<Framework::SystemContainer> _system;
    std::vector<std::string> _fileList;
    std::string _recoveryDataSavePath;
    bool _actionTaken = false;
    Core::DateTime _now;
};

}  // namespace GameFeature::SaveHistory
