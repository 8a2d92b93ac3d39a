#pragma once
// The remote version configuration "config_android_v2.json": which app version is
// under review (that version asks for the tracking authorisation) and which
// downloadable language pack each app version uses.
//
// The document is a JSON object; `ReviewingVersion` is a string, `LangPackMap` an
// array of strings read as pairs (app version, pack name, ...). Missing members stay
// empty, other members are ignored; a member of the wrong type makes the document
// unreadable.
//
// It is fetched over HTTPS from the endpoint in the settings (none by default: then
// nothing is fetched). Plain HTTP is accepted only from this machine (127.0.0.1,
// localhost, [::1]), for tests. A failure, time-out or error status gives no
// configuration, logs nothing and caches nothing; a body that cannot be read as the
// record is logged and gives none. One successful fetch per run is kept.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Tasks/Task.h"

namespace GameServices {

struct VersionConfig {
    std::string ReviewingVersion;
    std::optional<std::vector<std::string>> LangPackMap;

    bool TryGetLangPack(std::string_view version, std::string& langPack) const {
        return TryGetValue(LangPackMap ? &*LangPackMap : nullptr, version, langPack);
    }
    // Pairs of the array: the entry after the first even-position entry equal to key.
    static bool TryGetValue(const std::vector<std::string>* array, std::string_view key, std::string& value);
    // Reads the record from the document's text; throws on text that is not the record.
    static VersionConfig FromJson(std::string_view text);
};

class VersionConfigUrl {
public:
    static constexpr const char* AndroidDocument = "config_android_v2.json";
    static constexpr const char* IOSDocument = "config_ios_v2.json";
    // The endpoint's base address, ending in "/" (empty: not configured).
    static void SetEndpoint(std::string baseUrl);
    static std::string Endpoint();
    // Empty while no endpoint is configured.
    static std::string Get() { return GetAndroidUrl(); }
    static std::string GetAndroidUrl();
    static std::string GetIOSUrl();
    // Whether a URL may be fetched: https anywhere, http only on this machine.
    static bool IsFetchable(std::string_view url);
};

class VersionConfigFetcher {
public:
    static constexpr long TimeoutSeconds = 5;
    static Engine::Task<std::optional<VersionConfig>> FetchAsync();
    // Whether a configuration is kept for this run.
    static bool HasCache();
};

class VersionConfigInitializationFlow {
public:
    static void RunAsync();
    static Engine::Task<void> RunTask();
};

// The running app's version as the platform reports it.
class AppVersion {
public:
    static std::string Current();
    static void SetForTests(std::string version);
};

}  // namespace GameServices
