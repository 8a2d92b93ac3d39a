#pragma once
// The support storage account and mail address, settings of the system (none is built
// into the code). The upload is off until every value is set and the upload address is
// https (plain http only on this machine's loopback, for tests). The secret is never
// logged or shown: ToString and the logs name only whether it is set.
#include <cstddef>
#include <string>

#include "Core/DebugLogger.h"

namespace GameFeature::Support {

struct StorageCredential {
    std::string Bucket;
    std::string AccessKeyId;      // 20 upper-case letters and digits
    std::string SecretAccessKey;  // 40 characters of the Base64 alphabet
};

struct SupportSettingsValues {
    StorageCredential SupportPayloads;
    std::string PostUrl;           // the bucket's form-upload address
    std::string UploadIdentifier;  // 14 decimal digits
    std::string MailAddress;       // the support mail address
    // The largest payload the signed policy allows.
    std::size_t MaxUploadBytes = 256 * 1024;
};

class SupportSettings {
public:
    static inline const Core::DebugLogger Logger{"SupportSettings"};
    static void Set(SupportSettingsValues values);
    static const SupportSettingsValues& Get();
    // Reads a JSON object with "bucket", "accessKeyId", "secretAccessKey", "postUrl",
    // "uploadIdentifier", "mailAddress" and optionally "maxUploadBytes"; false (and the
    // settings unchanged) for a missing or bad file. Values are not logged.
    static bool LoadFromFile(const std::string& path);
    static bool IsUploadEnabled();
};

}  // namespace GameFeature::Support
