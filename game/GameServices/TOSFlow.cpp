/*
 * Asks the player to accept the terms through a native alert and keeps the answer in the player
 * preferences. Run leaves early for exempt languages, an earlier acceptance or a first play;
 * otherwise Prompt shows the alert. Its accept button ends the flow, while its terms button opens
 * the page and comes back to Prompt, so acceptance is the only button that ends the asking.
 */
#include "GameServices/TOSFlow.h"

#include "Core/DebugLogger.h"
#include "GameData/Texts.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Core/Runtime.h"
#include "engine/Platform/LinkOpener.h"
#include "engine/Platform/NativeAlert.h"
#include "engine/Tasks/FrameWaits.h"

namespace GameServices {

namespace {
// Lives in the current runtime, so a new runtime starts with no page and no alert; the answer
// itself is in PlayerPrefs.
struct TOSFlowState {
    std::string TermsUrl;
    bool Prompting = false;
};
TOSFlowState& S() { return Engine::Runtime::Current().Get<TOSFlowState>(); }
const Core::DebugLogger Logger("TOSFlow");
}  // namespace

bool TOSFlow::IsExempt(Engine::SystemLanguage language) {
    using L = Engine::SystemLanguage;
    switch (language) {
        case L::Afrikaans:
        case L::Arabic:
        case L::Belarusian:
        case L::Hebrew:
        case L::Indonesian:
        case L::Japanese:
        case L::Korean:
        case L::Russian:
        case L::Thai:
        case L::Turkish:
        case L::Ukrainian:
        case L::Vietnamese:
        case L::ChineseSimplified:
        case L::ChineseTraditional: return true;
        default: return false;
    }
}

bool TOSFlow::NoNeedToCheckTOSConsentByLanguage() { return IsExempt(Engine::SystemLocale::Language()); }

bool TOSFlow::IsAccepted() { return NoNeedToCheckTOSConsentByLanguage() || Engine::PlayerPrefs::GetInt(_prefKey, 0) == 1; }

void TOSFlow::Run(bool isFirstPlay) {
    try {
        Internal_Run(isFirstPlay);
    } catch (const std::exception& e) {
        Logger.Exception(e);
    }
}

void TOSFlow::Internal_Run(bool isFirstPlay) {
    if (NoNeedToCheckTOSConsentByLanguage()) return;
    if (Engine::PlayerPrefs::GetInt(_prefKey, 0) == 1) return;
    // Nothing is stored here, so the stage stays 0 and a later launch that passes false gets the
    // alert.
    if (isFirstPlay) return;
    // The stage is written when the player accepts, not before the alert: a player who
    // closes the game with the alert open has not consented and is asked again.
    Prompt();
}

void TOSFlow::Accept() {
    S().Prompting = false;
    Engine::PlayerPrefs::SetInt(_prefKey, 1);
    // Writes the preferences out at once, so the consent does not depend on a later save.
    Engine::PlayerPrefs::Save();
}

void TOSFlow::Prompt() {
    using namespace Localization;
    Engine::NativeAlertRequest request;
    request.Title = GameData::Texts::Get(TOS::Title);
    request.Message = GameData::Texts::Get(TOS::Message);
    request.Neutral = Engine::NativeAlertButton{GameData::Texts::Get(TOS::Button_TermsOfUse), [] { OpenTOSAndPromptAgain(); }};
    request.Positive = Engine::NativeAlertButton{GameData::Texts::Get(TOS::Button_Accept), [] { Accept(); }};
    S().Prompting = Engine::NativeAlert::Show(std::move(request));
}

void TOSFlow::OpenTOSAndPromptAgain() {
    S().Prompting = false;
    OpenTOS();
    // The alert has gone with the button press, so it is shown anew after the delay. IsPrompting
    // reports false in between.
    Engine::Tasks::Run([]() -> Engine::Task<void> {
        co_await Engine::Delay(0.1);
        Prompt();
    }).Forget();
}

void TOSFlow::OpenTOS() {
    const std::string url = S().TermsUrl;
    if (!url.empty()) Engine::LinkOpener::Open(url);
}

void TOSFlow::SetTermsOfUseUrl(std::string url) { S().TermsUrl = std::move(url); }
std::string TOSFlow::TermsOfUseUrl() { return S().TermsUrl; }
bool TOSFlow::IsPrompting() { return S().Prompting; }

}  // namespace GameServices
