/*
 * Shows one quest state at a time on the cell, and opens its message bubble from the frame update
 * instead of at once. Each Show method sets everything that differs between states (icon, inner
 * colour, progress, highlight, badge), so they can follow one another in any order. Popping only
 * stores the text, closes the bubble and sets a reservation, which Update turns into an open
 * bubble once pops are not blocked. ShowMission also keeps the cat and the progress, and later
 * increments count on from that copy.
 */
#include "GameUIBase/QuestCell.h"

#include "GameData/Texts.h"
#include "Localization/Formatter.h"
#include "Localization/TextKeys.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Text.h"

namespace GameUIBase {

namespace {
void SetActive(Engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
std::string WithCatName(std::string templ, GameBase::CatType cat) {
    return Localization::Formatter::Format(templ, GameData::Texts::GetCatName(cat));
}
}  // namespace

// Only the bubble is closed here. A message reserved earlier stays reserved and still opens in
// Update.
void QuestCell::Awake() { SetActive(_messageBubble, false); }

void QuestCell::ShowIcon(Engine::GameObject* icon) {
    SetActive(_iconMissionAccept, icon == _iconMissionAccept);
    SetActive(_iconMission, icon == _iconMission);
    SetActive(_iconNewCat, icon == _iconNewCat);
}

void QuestCell::SetInner(int r, int g, int b) {
    if (_inner) _inner->SetColor(Engine::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f));
}

// The highlight and the badge go together here; a mission to accept sets them apart, with the
// highlight alone.
void QuestCell::SetFulfilled(bool fulfilled) {
    SetActive(_highlightEffect, fulfilled);
    SetActive(_fulfilledBadge, fulfilled);
}

void QuestCell::ShowMissionAccept() {
    ShowIcon(_iconMissionAccept);
    SetInner(255, 206, 78);
    SetActive(_progressContainer, false);
    SetActive(_highlightEffect, true);
    SetActive(_fulfilledBadge, false);
    PopMessage(GameData::Texts::Get(Localization::TowerWidget::QuestWidget_MissionAccept));
}

// A fulfilled mission pops its message whatever forcePop says; an unfinished one pops only when
// asked. So 3 of 3 always pops, and 2 of 3 is silent unless forcePop is true.
void QuestCell::ShowMission(GameBase::CatType cat, GameBase::MissionProgressSummary summary, bool forcePop) {
    _missionInProgress_CatType = cat;
    _missionInProgress_MissionProgressSummary = summary;
    ShowIcon(_iconMission);
    SetInner(255, 221, 131);
    SetActive(_progressContainer, true);
    if (_progressText) _progressText->SetText(summary.GetDisplayString());
    const bool fulfilled = summary.Current >= summary.Target;
    SetFulfilled(fulfilled);
    if (fulfilled)
        PopMessage(WithCatName(GameData::Texts::Get(Localization::TowerWidget::QuestWidget_Mission_Completable), cat));
    else if (forcePop)
        PopMessage(WithCatName(GameData::Texts::Get(Localization::TowerWidget::QuestWidget_Mission_InProgress), cat));
}

void QuestCell::ShowNewCat() {
    ShowIcon(_iconNewCat);
    SetInner(255, 221, 131);
    SetActive(_progressContainer, false);
    SetFulfilled(false);
    PopMessage(GameData::Texts::Get(Localization::TowerWidget::QuestWidget_NewCat));
}

// Works on the stored copy, so 2 of 3 becomes 3 of 3 without the caller passing anything. Without
// a stored mission it does nothing. The count is not capped at the target.
void QuestCell::IncreaseMissionProgressWithAnimation() {
    if (!_missionInProgress_MissionProgressSummary) return;
    auto& summary = *_missionInProgress_MissionProgressSummary;
    summary.Current += 1;
    if (_progressText) _progressText->SetText(summary.GetDisplayString());
    const bool fulfilled = summary.Current >= summary.Target;
    SetFulfilled(fulfilled);
    if (fulfilled)
        PopMessage(WithCatName(GameData::Texts::Get(Localization::TowerWidget::QuestWidget_Mission_Completable),
                               _missionInProgress_CatType));
}

void QuestCell::PopMessage(const std::string& text) {
    if (_messageText) _messageText->SetText(text);
    PopMessage();
}

void QuestCell::PopMessage() {
    // Closing first makes a bubble that is already open go off and on again for the new message.
    SetActive(_messageBubble, false);
    _messagePopReserved = true;
    Engine::FrameLoop::Main().RequestFrame();
}

void QuestCell::HideMessageBubble() {
    SetActive(_messageBubble, false);
    _messagePopReserved = false;
}

// Blocking does not close an open bubble; it only holds back reservations.
void QuestCell::SetMessagePopBlock(bool blocked) {
    _messagePopBlocked = blocked;
    if (!blocked && _messagePopReserved) Engine::FrameLoop::Main().RequestFrame();
}

void QuestCell::HandleOnClickCell() {
    // Hiding comes before the handlers, because it also drops the reservation: a message popped by
    // a handler would be lost the other way round.
    HideMessageBubble();
    OnClickActionButton.Invoke();
}

void QuestCell::Update() {
    if (_messagePopReserved && !_messagePopBlocked) {
        _messagePopReserved = false;
        SetActive(_messageBubble, true);
    }
}

}  // namespace GameUIBase
