#pragma once
// The conflict popup ("ConflictPopup"): the device's record and the cloud's side by
// side, each in a cell with its cat count, completed missions and (for the cloud) the
// last save date. The player selects one (the other shows as discarded), may reselect,
// and confirms; Task then gives true when the device record was kept. A popup that
// goes without a confirmation ends Task cancelled. The cells' fields, the description
// text and the button group are set on the template.
#include <functional>
#include <memory>

#include "GameModels/UserData.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/TaskCompletionSource.h"
#include "engine/UI/Text.h"

namespace App {

class ConflictCell final : public Engine::Component {
public:
    static constexpr const char* TypeName = "ConflictCell";

    // Set on the template.
    Engine::Ref<Engine::Text> CollectedCatCount;
    Engine::Ref<Engine::Text> CompletedMissionCount;
    Engine::Ref<Engine::Text> LastSaveTime;
    Engine::Ref<Engine::GameObject> SelectButton;
    Engine::Ref<Engine::GameObject> KeepLayer;
    Engine::Ref<Engine::GameObject> DiscardLayer;

    // The last save time keeps the template's label.
    void LoadContentsAsLocalUserData(const GameModels::UserData& userData);
    // The last save time is the record's stamp in local time, as a short date.
    void LoadContentsAsRemoteUserData(const GameModels::UserData& userData);
    void HideLayers();
    void ShowKeepLayer();
    void ShowDiscardLayer();
    bool IsShowingKeepLayer() const;

private:
    void LoadCounts(const GameModels::UserData& userData);
};

class ConflictPopup final : public Engine::Component {
public:
    static constexpr const char* TypeName = "ConflictPopup";

    // Set on the template.
    Engine::Ref<Engine::Text> _descText;
    Engine::Ref<ConflictCell> _localUserDataCell;
    Engine::Ref<ConflictCell> _remoteUserDataCell;
    Engine::Ref<Engine::GameObject> _buttonGroup;

    Engine::Task<bool> Task() const { return _tcs.Task(); }

    void LoadContents(const GameModels::UserData& local, const GameModels::UserData& remote);
    void HandleOnSelectLocalUserData();
    void HandleOnSelectRemoteUserData();
    void HandleOnClickReselect();
    // Completes Task with whether the device record was kept, then closes the popup.
    void HandleOnClickConfirm();

    // How the confirmed popup is closed (the nearest popup exit, wired by the popup
    // stack); without one the popup object is destroyed.
    void SetCloser(std::function<void()> closer) { _closer = std::move(closer); }

protected:
    void OnDestroy() override;

private:
    void ShowDescription(bool afterSelect);
    Engine::TaskCompletionSource<bool> _tcs;
    std::function<void()> _closer;
};

}  // namespace App
