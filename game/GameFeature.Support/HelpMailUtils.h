#pragma once
// The help button's mail to support: a prepared mail (the version, a support code and
// the compressed save in its body) opened with the desktop's mail handler, and, only
// when the support upload is configured and the player agreed, the same save with a
// few device facts uploaded under a name that carries the support code.
#include <cstdint>
#include <string>

#include "GameModels/UserData.h"
#include "engine/Tasks/Task.h"

namespace Framework {
class GlobalPopupOpener;
}

namespace GameFeature::Support {

class HelpMailUtils {
public:
    // Asks for consent (when the upload is on), uploads on yes, and opens the mail either
    // way. Not awaited by the button; the task ends when the mail was handed over.
    static Engine::Task<void> SendAsync(std::shared_ptr<GameModels::UserData> userData, Framework::GlobalPopupOpener& opener);
    // The mail and, when `uploadConsented` and the upload is on, the upload (detached).
    static void Send(const GameModels::UserData& userData, bool uploadConsented);

    // Unix seconds now, in decimal.
    static std::string SupportCode();
    static std::string UploadFileName(std::uint32_t saveId, const std::string& supportCode);
    static std::string CreatePayload(const GameModels::UserData& userData);
    static std::string GetBody(const GameModels::UserData& userData, const std::string& supportCode);
    static std::string MyEscapeURL(const std::string& text);
    static std::string BuildMailLink(const GameModels::UserData& userData, const std::string& supportCode);
};

}  // namespace GameFeature::Support
