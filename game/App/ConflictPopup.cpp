/*
 * Shows two records side by side and turns the player's choice into a task result. LoadContents
 * fills both cells and puts the popup in its unselected state; a select handler marks one cell
 * kept and the other discarded and brings up the button group; reselect goes back, and confirm
 * completes the task. No separate variable holds the choice: it is read back from which keep layer
 * is active.
 */
#include "App/ConflictPopup.h"

#include "Core/Chrono.h"
#include "Core/DateTimeFormatter.h"
#include "Core/SmallNumberUtils.h"
#include "GameData/Texts.h"
#include "engine/Scene/GameObject.h"

namespace App {

namespace {
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void ConflictCell::LoadCounts(const GameModels::UserData& userData) {
    if (CollectedCatCount) CollectedCatCount->SetText(Core::SmallNumberUtils::ToStringSmallNumber(userData.CatRepo->Count()));
    if (CompletedMissionCount)
        CompletedMissionCount->SetText(
            Core::SmallNumberUtils::ToStringSmallNumber(userData.MissionResult->TotalCompletedMissionCount()));
}

void ConflictCell::LoadContentsAsLocalUserData(const GameModels::UserData& userData) {
    LoadCounts(userData);
    HideLayers();
}

void ConflictCell::LoadContentsAsRemoteUserData(const GameModels::UserData& userData) {
    LoadCounts(userData);
    // Converted to local time before formatting, as the calendar day can differ from the stamp's.
    if (LastSaveTime) LastSaveTime->SetText(Core::DateTimeFormatter::FormatShortDate(Core::Chrono::ToLocal(userData.SaveTimestamp)));
    HideLayers();
}

// Each of the cell's three states leaves one of keep layer, discard layer and select button
// active, so a switch from any state needs no reset first.
void ConflictCell::HideLayers() {
    SetActive(KeepLayer, false);
    SetActive(DiscardLayer, false);
    SetActive(SelectButton, true);
}

void ConflictCell::ShowKeepLayer() {
    SetActive(KeepLayer, true);
    SetActive(DiscardLayer, false);
    SetActive(SelectButton, false);
}

void ConflictCell::ShowDiscardLayer() {
    SetActive(KeepLayer, false);
    SetActive(DiscardLayer, true);
    SetActive(SelectButton, false);
}

bool ConflictCell::IsShowingKeepLayer() const { return KeepLayer && KeepLayer->activeSelf(); }

void ConflictPopup::ShowDescription(bool afterSelect) {
    if (!_descText) return;
    _descText->SetText(GameData::Texts::Get(afterSelect ? Localization::ConflictPopup::Desc_AfterSelect
                                                        : Localization::ConflictPopup::Desc_BeforeSelect));
}

void ConflictPopup::LoadContents(const GameModels::UserData& local, const GameModels::UserData& remote) {
    ShowDescription(false);
    if (_localUserDataCell) _localUserDataCell->LoadContentsAsLocalUserData(local);
    if (_remoteUserDataCell) _remoteUserDataCell->LoadContentsAsRemoteUserData(remote);
    SetActive(_buttonGroup, false);
}

void ConflictPopup::HandleOnSelectLocalUserData() {
    ShowDescription(true);
    if (_localUserDataCell) _localUserDataCell->ShowKeepLayer();
    if (_remoteUserDataCell) _remoteUserDataCell->ShowDiscardLayer();
    SetActive(_buttonGroup, true);
}

void ConflictPopup::HandleOnSelectRemoteUserData() {
    ShowDescription(true);
    if (_localUserDataCell) _localUserDataCell->ShowDiscardLayer();
    if (_remoteUserDataCell) _remoteUserDataCell->ShowKeepLayer();
    SetActive(_buttonGroup, true);
}

void ConflictPopup::HandleOnClickReselect() {
    ShowDescription(false);
    if (_localUserDataCell) _localUserDataCell->HideLayers();
    if (_remoteUserDataCell) _remoteUserDataCell->HideLayers();
    SetActive(_buttonGroup, false);
}

void ConflictPopup::HandleOnClickConfirm() {
    // Selecting the cloud record gives keepLocal false but selected true, so the task yields
    // false. With neither keep layer active both are false and the popup stays open.
    const bool keepLocal = _localUserDataCell && _localUserDataCell->IsShowingKeepLayer();
    // Confirm is only shown after a selection; a confirm without one is ignored.
    const bool selected = keepLocal || (_remoteUserDataCell && _remoteUserDataCell->IsShowingKeepLayer());
    if (!selected) return;
    // The result must be set before closing: closing can destroy the popup, and OnDestroy would
    // then cancel the task first.
    _tcs.TrySetResult(keepLocal);
    if (_closer) _closer();
    else Engine::Destroy(gameObject());
}

// After a confirm the task is already complete and this changes nothing; otherwise it releases
// whoever awaits the choice.
void ConflictPopup::OnDestroy() { _tcs.TrySetCanceled(); }

}  // namespace App
