#pragma once
// The terms-of-service consent. On a launch after the one that created the player
// record the player is shown the terms once, in the platform's alert (in game, a
// modal): a button opens the licence agreement page and shows the alert again 0.1 s
// later, the other accepts. The answer is stored in the global preference
// "TOSFlow_Stage" (1 = accepted) when the player accepts, and it is the consent the
// advertising service is given. Players whose device language is exempt are never
// asked and count as having accepted.
#include <string>

#include "engine/Platform/SystemLanguage.h"
#include "engine/Tasks/Task.h"

namespace GameServices {

class TOSFlow {
public:
    static constexpr const char* _prefKey = "TOSFlow_Stage";

    // Runs the flow; any exception is logged and swallowed.
    static void Run(bool isFirstPlay);
    static bool IsAccepted();
    static bool NoNeedToCheckTOSConsentByLanguage();
    static bool IsExempt(Engine::SystemLanguage language);

    static void Internal_Run(bool isFirstPlay);
    static void Prompt();
    static void OpenTOSAndPromptAgain();
    static void OpenTOS();

    // The licence agreement page (a setting of the build; none by default, and then
    // the button only shows the alert again).
    static void SetTermsOfUseUrl(std::string url);
    static std::string TermsOfUseUrl();
    // Whether the alert is up now (the in-game modal answers; tests).
    static bool IsPrompting();

private:
    static void Accept();
};

}  // namespace GameServices
