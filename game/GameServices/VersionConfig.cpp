/*
 * Turns a remote JSON document into two start-up actions: an authorisation request and a
 * language-pack update. RunAsync starts RunTask, which awaits FetchAsync; that hands back the kept
 * configuration or builds the URL, checks it, downloads on a worker and parses the body. The
 * endpoint, the kept configuration and the app version share one state object of the current
 * runtime, so a fetch made before SetEndpoint yields nothing. Without a configuration the flow
 * ends and takes neither action.
 */
#include "GameServices/VersionConfig.h"

#include <nlohmann/json.hpp>

#include "Core/DebugLogger.h"
#include "GameServices/ATTSupport.h"
#include "Localization/LanguageDeferredUpdater.h"
#include "engine/Core/Runtime.h"
#include "engine/Platform/WebClient.h"
#include "engine/Tasks/FrameWaits.h"

namespace GameServices {

namespace {
struct VersionConfigState {
    std::string Endpoint;
    std::optional<VersionConfig> _cache;
    std::string AppVersion = "1.0.0";
};
VersionConfigState& S() { return Engine::Runtime::Current().Get<VersionConfigState>(); }
const Core::DebugLogger FetcherLogger("VersionConfigFetcher");

// substr shortens the count to what the text holds, so a text shorter than the prefix compares
// unequal instead of throwing.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
}  // namespace

bool VersionConfig::TryGetValue(const std::vector<std::string>* array, std::string_view key, std::string& value) {
    value.clear();
    if (!array) return false;
    // Only even positions are compared, so a pack name is never taken for a key. With {"1.0", "a",
    // "1.1", "b"} the key "1.1" matches at i = 2 and gives "b". The bound i + 1 skips a last entry
    // that has no partner and keeps an empty array from being read.
    for (std::size_t i = 0; i + 1 < array->size(); i += 2) {
        if ((*array)[i] == key) {
            value = (*array)[i + 1];
            return true;
        }
    }
    return false;
}

VersionConfig VersionConfig::FromJson(std::string_view text) {
    const auto json = nlohmann::json::parse(text);  // throws on text that is not JSON
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "the configuration is not a JSON object", &json);
    VersionConfig config;
    // An explicit null counts as a missing member; a value of another wrong type throws and the
    // whole document is rejected.
    if (auto it = json.find("ReviewingVersion"); it != json.end() && !it->is_null()) {
        config.ReviewingVersion = it->get<std::string>();  // throws when not a string
    }
    if (auto it = json.find("LangPackMap"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) throw nlohmann::json::type_error::create(302, "LangPackMap is not an array", &*it);
        std::vector<std::string> map;
        for (const auto& entry : *it) map.push_back(entry.get<std::string>());
        config.LangPackMap = std::move(map);
    }
    return config;
}

void VersionConfigUrl::SetEndpoint(std::string baseUrl) { S().Endpoint = std::move(baseUrl); }
std::string VersionConfigUrl::Endpoint() { return S().Endpoint; }

std::string VersionConfigUrl::GetAndroidUrl() {
    const auto& base = S().Endpoint;
    // An empty result, rather than the bare document name, is what lets FetchAsync stop early. The
    // parts are simply joined, so the base must bring its own final slash.
    return base.empty() ? std::string() : base + AndroidDocument;
}

std::string VersionConfigUrl::GetIOSUrl() {
    const auto& base = S().Endpoint;
    return base.empty() ? std::string() : base + IOSDocument;
}

bool VersionConfigUrl::IsFetchable(std::string_view url) {
    if (StartsWith(url, "https://")) return url.size() > 8;
    // Each prefix includes the character that ends the host, so a longer name such as
    // "localhostess" does not match.
    for (std::string_view local : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/",
                                   "http://[::1]:", "http://[::1]/"}) {
        if (StartsWith(url, local)) return true;
    }
    return false;
}

bool VersionConfigFetcher::HasCache() { return S()._cache.has_value(); }

Engine::Task<std::optional<VersionConfig>> VersionConfigFetcher::FetchAsync() {
    if (auto& cache = S()._cache) co_return *cache;
    const std::string url = VersionConfigUrl::Get();
    if (url.empty() || !VersionConfigUrl::IsFetchable(url)) co_return std::nullopt;

    struct Response {
        Engine::WebResult Result;
        std::string Body;
    };
    // The request runs on a worker; it owns everything it touches.
    std::function<Response()> get = [url] {
        Response r;
        Engine::WebRequestOptions options;
        options.ConnectTimeoutSeconds = TimeoutSeconds;
        options.TotalTimeoutSeconds = TimeoutSeconds;
        r.Result = Engine::WebClient::Get(url, r.Body, options);
        return r;
    };
    Response response = co_await Engine::RunOnThreadPool(get);
    if (!response.Result.Ok) co_return std::nullopt;  // silent: a later call tries again

    try {
        VersionConfig config = VersionConfig::FromJson(response.Body);
        // Stored only after parsing succeeded: a body that throws leaves the cache empty, and the
        // next call downloads again.
        S()._cache = config;
        co_return config;
    } catch (const std::exception& e) {
        FetcherLogger.Exception(e);
        co_return std::nullopt;
    }
}

void VersionConfigInitializationFlow::RunAsync() { RunTask().Forget(); }

Engine::Task<void> VersionConfigInitializationFlow::RunTask() {
    const std::optional<VersionConfig> config = co_await VersionConfigFetcher::FetchAsync();
    if (!config) co_return;
    const std::string version = AppVersion::Current();
    // The request is not awaited, so the language pack below does not wait for the user's answer.
    if (config->ReviewingVersion == version) ATTSupport::TryAuthorize().Forget();
    std::string langPack;
    if (config->LangPackMap && config->TryGetLangPack(version, langPack)) {
        Localization::LanguageDeferredUpdater::UpdateAsync(langPack);
    }
}

std::string AppVersion::Current() { return S().AppVersion; }
void AppVersion::SetForTests(std::string version) { S().AppVersion = std::move(version); }

}  // namespace GameServices
