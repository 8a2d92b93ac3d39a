/*
 * Fills and answers the two reusable popups. The opener creates each popup's handle on first use,
 * ends any question still pending on it, opens it if it is not on the stack and then sets its
 * texts; the caller adds callbacks or waits on the returned reference. An answer takes callbacks
 * and waiters out of the popup, closes it, completes the waiters and last runs the matching
 * callback. Because the instance is shared between questions, callbacks and waits must be attached
 * after the opener returns, or they are dropped with the previous question.
 */
#include "FrameworkScene/GlobalPopups.h"

#include "Core/Exceptions.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupStack.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "GameData/Texts.h"
#include "Localization/TextKeys.h"
#include "engine/UI/Text.h"

namespace Framework {

namespace {
// A label that is not set reads as empty and ignores writes, so a popup template may leave some
// out.
std::string TextOf(const Engine::Text* t) { return t ? t->text() : std::string(); }
void SetTextOf(Engine::Text* t, const std::string& s) {
    if (t) t->SetText(s);
}
std::string CommonText(Localization::Common key) { return GameData::Texts::Get(key); }
}  // namespace

// --- OkPopup ------------------------------------------------------------------------

std::string OkPopup::Title() const { return TextOf(TitleText); }
void OkPopup::SetTitle(const std::string& text) { SetTextOf(TitleText, text); }
std::string OkPopup::Content() const { return TextOf(ContentText); }
void OkPopup::SetContent(const std::string& text) { SetTextOf(ContentText, text); }
std::string OkPopup::OkText() const { return TextOf(OkTextUI); }
void OkPopup::SetOkText(const std::string& text) { SetTextOf(OkTextUI, text); }

// --- YesNoPopup ---------------------------------------------------------------------

std::string YesNoPopup::Title() const { return TextOf(TitleText); }
void YesNoPopup::SetTitle(const std::string& text) { SetTextOf(TitleText, text); }
std::string YesNoPopup::Content() const { return TextOf(ContentText); }
void YesNoPopup::SetContent(const std::string& text) { SetTextOf(ContentText, text); }
std::string YesNoPopup::YesText() const { return TextOf(YesTextUI); }
std::string YesNoPopup::NoText() const { return TextOf(NoTextUI); }

// Returns the popup itself so that label changes chain onto the opener's call.
YesNoPopup& YesNoPopup::SetYesText(const std::string& text) {
    SetTextOf(YesTextUI, text);
    return *this;
}
YesNoPopup& YesNoPopup::SetNoText(const std::string& text) {
    SetTextOf(NoTextUI, text);
    return *this;
}
YesNoPopup& YesNoPopup::SetYesTextAsDefault() { return SetYesText(CommonText(Localization::Common::Button_Confirm)); }
YesNoPopup& YesNoPopup::SetNoTextAsDefault() { return SetNoText(CommonText(Localization::Common::Button_Cancel)); }

void YesNoPopup::HandleClickYes() { Answer(true); }
void YesNoPopup::HandleClickNo() { Answer(false); }

void YesNoPopup::Answer(bool yes) {
    // Only the chosen callback is kept; clearing both members drops the other. Holding it in a
    // local also lets the callback set new one-shots on the popup while it runs.
    std::function<void()> callback = yes ? std::move(OnYesOneshot) : std::move(OnNoOneshot);
    OnYesOneshot = nullptr;
    OnNoOneshot = nullptr;
    // Taken out of the member first, so a wait begun while these complete joins a fresh list and
    // is not given this answer.
    auto waiters = std::move(_waiters);
    _waiters.clear();
    // The popup begins to close before anyone hears the answer.
    _answering = true;
    // While _answering is set, OnDisable leaves the question alone, so callbacks or waits attached
    // during the exit are not abandoned by it.
    try {
        PopupExitUtils::ExitNearestPopup(gameObject());
    } catch (...) {
        _answering = false;
        // A failed exit still gives the waiters the real answer, but the exception leaves before
        // the one-shot callback would run.
        for (auto& w : waiters) w.TrySetResult(yes);
        throw;
    }
    _answering = false;
    for (auto& w : waiters) w.TrySetResult(yes);
    if (callback) callback();
}

Engine::Task<bool> YesNoPopup::WaitForInputAsync() {
    Engine::TaskCompletionSource<bool> source;
    // The list holds a copy of the source, and completing that copy is what finishes the returned
    // task. Several waits on one question all get the same answer.
    _waiters.push_back(source);
    return source.Task();
}

bool YesNoPopup::Invoke() {
    HandleClickNo();
    return true;
}

// Clears the members before completing anyone, so a resumed waiter may ask again without its new
// callbacks being lost. With nothing pending it does nothing, so repeated calls are harmless.
void YesNoPopup::AbandonQuestion() {
    OnYesOneshot = nullptr;
    OnNoOneshot = nullptr;
    auto waiters = std::move(_waiters);
    _waiters.clear();
    for (auto& w : waiters) w.TrySetResult(false);
}

void YesNoPopup::OnDisable() {
    // Closed (back to the stage, or its scene going away) without an answer.
    if (!_answering) AbandonQuestion();
}

// Unlike OnDisable this ignores _answering: after destruction nothing could complete a remaining
// waiter.
void YesNoPopup::OnDestroy() { AbandonQuestion(); }

// --- GlobalPopupOpener --------------------------------------------------------------

Engine::GameObject* GlobalPopupOpener::Show(std::optional<PopupSingletonHandle>& handle, const char* address) {
    // The address counts only on the first call; later calls reuse the handle.
    if (!handle) handle.emplace(address);
    Engine::GameObject* popup = handle->Get();
    // A popup still animating its last exit finishes it now, so it opens afresh.
    if (auto* exit = popup->GetComponent<PopupTweenExit>()) exit->FinishNow();
    // Example: question A is open with one waiter when B is asked. A's waiter gets false here,
    // IsOpen is then true so Open is skipped, and the caller overwrites A's title and content with
    // B's.
    if (auto* yesNo = popup->GetComponent<YesNoPopup>()) yesNo->AbandonQuestion();
    // A question asked while the same popup is still open replaces the open one in
    // place: the popup is never stacked twice.
    if (!_popupStack->IsOpen(popup)) _popupStack->Open(popup);
    return popup;
}

OkPopup& GlobalPopupOpener::Ok(const std::string& title, const std::string& content) {
    Engine::GameObject* popup = Show(_okPopupHandle, "OkPopup");
    auto* ok = popup->GetComponent<OkPopup>();
    if (!ok) throw Core::InvalidOperationException("The \"OkPopup\" template has no OkPopup component.");
    // Only title and content are set. The button label keeps whatever an earlier caller gave it,
    // so a caller needing a particular label sets it each time; the same holds for YesNo.
    ok->SetTitle(title);
    ok->SetContent(content);
    return *ok;
}

YesNoPopup& GlobalPopupOpener::YesNo(const std::string& title, const std::string& content) {
    Engine::GameObject* popup = Show(_yesNoPopupHandle, "YesNoPopup");
    auto* yesNo = popup->GetComponent<YesNoPopup>();
    if (!yesNo) throw Core::InvalidOperationException("The \"YesNoPopup\" template has no YesNoPopup component.");
    yesNo->SetTitle(title);
    yesNo->SetContent(content);
    return *yesNo;
}

// --- utilities ----------------------------------------------------------------------

std::string GlobalPopupOpenerUtils::GetText(std::uint32_t commonKey) {
    return GameData::Texts::Get(Localization::TextSetType::Common, commonKey);
}
// The four shortcuts differ only in the title key and the popup they open. The title is looked up
// on each call, and the returned popup still takes labels, callbacks or waits.
OkPopup& GlobalPopupOpenerUtils::Notice_Ok(GlobalPopupOpener& opener, const std::string& content) {
    return opener.Ok(CommonText(Localization::Common::GlobalPopupTitle_Notice), content);
}
YesNoPopup& GlobalPopupOpenerUtils::Notice_YesNo(GlobalPopupOpener& opener, const std::string& content) {
    return opener.YesNo(CommonText(Localization::Common::GlobalPopupTitle_Notice), content);
}
OkPopup& GlobalPopupOpenerUtils::Alert_Ok(GlobalPopupOpener& opener, const std::string& content) {
    return opener.Ok(CommonText(Localization::Common::GlobalPopupTitle_Alert), content);
}
YesNoPopup& GlobalPopupOpenerUtils::Alert_YesNo(GlobalPopupOpener& opener, const std::string& content) {
    return opener.YesNo(CommonText(Localization::Common::GlobalPopupTitle_Alert), content);
}

}  // namespace Framework
