#pragma once
// Uploads one file to the support storage as a browser-form POST signed with a policy
// (version-2 signature: HMAC-SHA1 of the Base64 policy). The policy names exactly the
// one key being uploaded, the bucket, the content type, the fixed upload identifier and
// a size limit, and expires one minute after the form is built. Nothing is logged: the
// form holds the signature and the payload.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Core/DateTime.h"
#include "GameFeature.Support/SupportSettings.h"
#include "engine/Platform/WebClient.h"
#include "engine/Tasks/Task.h"

namespace GameFeature::Support {

class FormUploader {
public:
    static constexpr long TimeoutSeconds = 20;

    // "yyyy-MM-ddTHH:mm:ss.fffZ" of a UTC moment.
    static std::string FormatExpiration(Core::DateTime utc);
    // The one-line policy document.
    static std::string CreatePolicy(const StorageCredential& credential, const std::string& key,
                                    const std::string& uploadIdentifier, std::size_t maxBytes, Core::DateTime expirationUtc);
    static std::string HmacSha1Base64(const std::string& secret, const std::string& text);
    // The form's fields in order, for a payload built at `nowUtc`.
    static std::vector<Engine::WebFormPart> CreateForm(const SupportSettingsValues& settings, const std::string& name,
                                                       std::span<const std::uint8_t> bytes, Core::DateTime nowUtc);
    // False without sending when the upload is off or the content is over the limit.
    static Engine::Task<bool> UploadAsync(const std::string& name, const std::string& content);
    static Engine::Task<bool> PostAsync(const std::string& url, std::vector<Engine::WebFormPart> form);
};

}  // namespace GameFeature::Support
