/*
 * Keeps the support settings in one slot of the current runtime, fills it from JSON and judges
 * whether an upload is possible. Set replaces all values at once, and IsUploadEnabled works from
 * the stored values on each call, so a change counts from the next check.
 */
#include "GameFeature.Support/SupportSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "GameServices/VersionConfig.h"
#include "engine/Core/Runtime.h"

namespace GameFeature::Support {

namespace {
struct SupportState {
    SupportSettingsValues Values;
};
SupportState& S() { return Engine::Runtime::Current().Get<SupportState>(); }

bool AllOf(const std::string& s, std::size_t length, const char* pattern) {
    // The length test comes first and spares the regex for wrong sizes; regex_match must then
    // cover the whole string.
    return s.size() == length && std::regex_match(s, std::regex(pattern));
}
}  // namespace

void SupportSettings::Set(SupportSettingsValues values) { S().Values = std::move(values); }
// The reference points into the stored slot, so a later Set changes what its holder sees.
const SupportSettingsValues& SupportSettings::Get() { return S().Values; }

bool SupportSettings::LoadFromFile(const std::string& path) {
    try {
        std::ifstream in(path);
        if (!in) return false;
        const nlohmann::json j = nlohmann::json::parse(in);
        // Filled locally and stored only at the end, so a throw midway leaves the current settings
        // untouched.
        SupportSettingsValues v;
        v.SupportPayloads.Bucket = j.at("bucket").get<std::string>();
        v.SupportPayloads.AccessKeyId = j.at("accessKeyId").get<std::string>();
        v.SupportPayloads.SecretAccessKey = j.at("secretAccessKey").get<std::string>();
        v.PostUrl = j.at("postUrl").get<std::string>();
        v.UploadIdentifier = j.at("uploadIdentifier").get<std::string>();
        // Unlike the keys read with at(), an absent address or size does not throw: they become
        // empty and 262144. A value of the wrong type still does.
        v.MailAddress = j.value("mailAddress", std::string());
        v.MaxUploadBytes = j.value("maxUploadBytes", v.MaxUploadBytes);
        Set(std::move(v));
        return true;
    } catch (const std::exception&) {
        // The exception's text could quote the file; only the fact is logged.
        Logger.Error("The support settings could not be read: " + path);
        return false;
    }
}

bool SupportSettings::IsUploadEnabled() {
    const SupportSettingsValues& v = Get();
    const StorageCredential& c = v.SupportPayloads;
    return !c.Bucket.empty() && AllOf(c.AccessKeyId, 20, "[A-Z0-9]+") && AllOf(c.SecretAccessKey, 40, "[A-Za-z0-9+/=]+") &&
           AllOf(v.UploadIdentifier, 14, "[0-9]+") && v.MaxUploadBytes > 0 &&
           GameServices::VersionConfigUrl::IsFetchable(v.PostUrl);
}

}  // namespace GameFeature::Support
